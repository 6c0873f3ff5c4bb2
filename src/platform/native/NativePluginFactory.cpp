// The one place that picks the plug-in back end of this build: the Java plug-in through the JNI bridge
// on Android, the desktop plug-in everywhere else.
#include "platform/native/INativePlugin.h"

#ifdef __ANDROID__
#include <SDL_system.h>

#include "engine/log/Log.h"
#include "platform/native/jni/JniPlugin.h"
#else
#include "platform/native/desktop/DesktopPlugin.h"
#endif

namespace GameClient {

#ifdef __ANDROID__
// Made on SDL's main thread, a Java thread whose class loader sees the app's classes.
std::unique_ptr<INativePlugin> MakeDefaultNativePlugin() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK) eng::Log::Error("[Native] no Java VM to reach the plug-in");
    // Without a VM or the plug-in's classes the bridge logs it and answers every call as a failure.
    return std::make_unique<Jni::JniPlugin>(vm);
}
#else
std::unique_ptr<INativePlugin> MakeDefaultNativePlugin() {
    return std::make_unique<DesktopPlugin>();
}
#endif

}  // namespace GameClient
