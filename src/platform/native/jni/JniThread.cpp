/*
 * Finds the JNIEnv of the calling thread, attaching the thread if the VM reports it detached. A
 * successful attach is noted in a thread-local guard, whose destructor undoes it at thread exit.
 */
#include "platform/native/jni/JniThread.h"

#include "engine/log/Log.h"

namespace GameClient::Jni {

namespace {

// Detaches at thread exit the thread this guard attached (and only that one).
struct AttachGuard {
    JavaVM* vm = nullptr;
    ~AttachGuard() {
        if (vm) vm->DetachCurrentThread();
    }
};

thread_local AttachGuard attached;

}  // namespace

JNIEnv* EnvForThisThread(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    const jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) {
        eng::Log::Error("[Native] the Java VM gives this thread no environment");
        return nullptr;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("gaprush-native"), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        eng::Log::Error("[Native] this thread could not be attached to the Java VM");
        return nullptr;
    }
    // Set only after our own attach; a thread that already had an env returned above, so its guard
    // stays null and detaches nothing.
    attached.vm = vm;
    return env;
}

}  // namespace GameClient::Jni
