// The plug-in back end of the Android build: calls the Java plug-in object (com.brenmor.NativePluginBase,
// reached through its static "ins") by method name, each argument mapped to its Java type (String, int,
// long, boolean) and the answer mapped back; hands Java a com.gaprush.bridge.NativeDelegateProxy whose
// native methods queue the plug-in's callbacks and events, which Poll() then delivers on the game's main
// thread in the order they arrived, whatever thread Java raised them on.
//
// What it cannot do: a Java exception, an unknown method or a wrong argument list answers as a failure
// (nothing, false or "") with one log line naming the method; the exception is never left pending. A
// null Java string arrives as "". Answers raised for a receiver that SetCallback has since replaced are
// dropped. The Java classes are looked up on the constructing thread: on Android construct it on SDL's
// main thread (a Java thread, whose class loader sees the app's classes), never on a native thread.
#pragma once

#include <jni.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/native/INativePlugin.h"

namespace GameClient::Jni {

class Inbox;

class JniPlugin : public INativePlugin {
  public:
    static constexpr const char* kPluginClass = "com/brenmor/NativePluginBase";
    static constexpr const char* kProxyClass = "com/gaprush/bridge/NativeDelegateProxy";

    explicit JniPlugin(JavaVM* vm);
    ~JniPlugin() override;
    JniPlugin(const JniPlugin&) = delete;
    JniPlugin& operator=(const JniPlugin&) = delete;

    // Both classes found, the proxy's natives registered and the plug-in object obtained.
    bool Connected() const { return plugin_ != nullptr; }

    void SetCallback(std::shared_ptr<INativeCallbacks> callbacks) override;
    NativeValue Call(std::string_view method, NativeArgs args, NativeReturn returns) override;
    void Poll() override;

  private:
    bool Connect(JNIEnv* env);
    jmethodID MethodFor(JNIEnv* env, std::string_view method, const std::string& signature);
    NativeValue Invoke(JNIEnv* env, jmethodID id, const NativeArgs& args, NativeReturn returns);
    void DropReceiver();

    JavaVM* vm_;
    jclass pluginClass_ = nullptr;  // global references
    jclass proxyClass_ = nullptr;
    jobject plugin_ = nullptr;
    jmethodID proxyConstructor_ = nullptr;
    std::unordered_map<std::string, jmethodID> methods_;  // by name and signature
    std::shared_ptr<Inbox> inbox_;
    int64_t receiverToken_ = 0;  // the token of the proxy Java holds now; 0 before SetCallback
    std::shared_ptr<INativeCallbacks> callbacks_;
    bool reportedDropped_ = false;
};

// The JNI signature of a plug-in method taking `args` and returning `returns`, e.g.
// "(Ljava/lang/String;II)V".
std::string SignatureOf(const NativeArgs& args, NativeReturn returns);

}  // namespace GameClient::Jni
