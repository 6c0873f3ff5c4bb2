#include "platform/native/NativePluginFactory.h"

#ifdef __ANDROID__
#include <SDL_system.h>

#include "engine/log/Log.h"
#include "platform/native/jni/JniPlugin.h"
#endif

namespace GameClient {

#ifdef __ANDROID__
// Made on SDL's main thread, a Java thread whose class loader sees the app's classes.
std::unique_ptr<INativePlugin> MakeNativePlugin(DesktopPluginSeams) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK) eng::Log::Error("[Native] no Java VM to reach the plug-in");
    // Without a VM or the plug-in's classes the bridge logs it and answers every call as a failure.
    return std::make_unique<Jni::JniPlugin>(vm);
}
#else
std::unique_ptr<INativePlugin> MakeNativePlugin(DesktopPluginSeams desktop) {
    return std::make_unique<DesktopPlugin>(std::move(desktop));
}
#endif

}  // namespace GameClient
