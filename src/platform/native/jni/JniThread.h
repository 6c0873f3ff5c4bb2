// The JNIEnv of the calling thread. A thread the Java VM does not know yet is attached on first use and
// detached when it ends (a thread-local guard), so a native thread never leaves a stale Java thread
// behind and a thread Java attached itself (SDL's main thread on Android) is never detached by us.
#pragma once

#include <jni.h>

namespace GameClient::Jni {

// The env of this thread in `vm`, attaching the thread when needed; null when the VM refuses.
JNIEnv* EnvForThisThread(JavaVM* vm);

// Keeps `capacity` local references for one call and releases every one made inside on leaving, so a
// long-lived native thread's local-reference table never grows with the number of calls.
class LocalFrame {
  public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == JNI_OK) {}
    ~LocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool Ok() const { return pushed_; }

  private:
    JNIEnv* env_;
    bool pushed_;
};

}  // namespace GameClient::Jni
