/*
 * Carries plug-in calls from C++ to a Java object over JNI and brings its answers back to the
 * thread that polls. The constructor looks up the classes, binds the native entry points and
 * fetches the plug-in instance; Call then derives a signature from the arguments, finds the method
 * and invokes it. Answers enter through two native functions on whatever thread Java uses, go by
 * token through the registry into an Inbox, and wait there for Poll. A call that fails gives the
 * empty answer for its return type.
 */
#include "platform/native/jni/JniPlugin.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "platform/native/jni/JniText.h"
#include "platform/native/jni/JniThread.h"

namespace GameClient::Jni {

namespace {

// `receiver` is the token the answer was addressed to; successive receivers of one plug-in share
// an inbox, so Poll needs it to tell old answers from current ones. `id` counts only for callbacks
// and `evt` only for events.
struct Answer {
    int64_t receiver;
    bool isEvent;
    int id;
    std::string evt;
    std::string content;
};

}  // namespace

// Answers Java raised, waiting for the main thread. Java calls the proxy on any thread, so this is the
// one place of the game that takes a lock; the main thread holds it only to swap the queue out.
class Inbox {
  public:
    void Post(Answer answer) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(answer));
    }
    std::deque<Answer> TakeAll() {
        std::lock_guard lock(mutex_);
        // The lock ends with this return, before the answers are handled, so a handler that makes
        // Java post again does not block on the mutex.
        return std::exchange(queue_, {});
    }

  private:
    std::mutex mutex_;
    std::deque<Answer> queue_;
};

namespace {

// Receiver tokens → inboxes. A proxy carries its token into every native call; a token whose plug-in is
// gone (or was replaced) finds nothing here and its answer is dropped at once.
std::mutex registryMutex;
// Weak pointers keep the registry from prolonging an inbox's life; the plug-in owns it. Access
// needs registryMutex.
std::unordered_map<int64_t, std::weak_ptr<Inbox>> registry;
// Counting starts at 1 because a receiverToken_ of 0 means that no receiver is registered.
std::atomic<int64_t> nextToken{1};

int64_t Register(const std::shared_ptr<Inbox>& inbox) {
    const int64_t token = nextToken++;
    std::lock_guard lock(registryMutex);
    registry[token] = inbox;
    return token;
}

void Unregister(int64_t token) {
    std::lock_guard lock(registryMutex);
    registry.erase(token);
}

void PostTo(int64_t token, Answer answer) {
    std::shared_ptr<Inbox> inbox;
    {
        std::lock_guard lock(registryMutex);
        auto it = registry.find(token);
        // lock() takes a share of the inbox, which therefore survives until Post is done even if
        // the plug-in is destroyed meanwhile. Posting happens after the registry lock is released,
        // so the two mutexes are not held together.
        if (it != registry.end()) inbox = it->second.lock();
    }
    if (inbox) inbox->Post(std::move(answer));
}

std::string FromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    // UTF-16 units are copied because JNI's UTF functions use modified UTF-8, which writes U+0000
    // and characters beyond U+FFFF differently from standard UTF-8.
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf16ToUtf8(units);
}

jstring ToJava(JNIEnv* env, std::string_view text) {
    // The length handed to NewString counts UTF-16 units, not characters or bytes: U+1F600 is four
    // bytes in UTF-8 and two units here.
    const std::u16string units = Utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

void JNICALL OnCallbackNative(JNIEnv* env, jclass, jlong receiver, jint id, jstring content) {
    // The text is converted at once, since the jstring is a local reference that ends with this
    // native call.
    PostTo(receiver, {receiver, false, id, {}, FromJava(env, content)});
}

void JNICALL OnEventNative(JNIEnv* env, jclass, jlong receiver, jstring evt, jstring content) {
    PostTo(receiver, {receiver, true, 0, FromJava(env, evt), FromJava(env, content)});
}

// Logs and clears a pending Java exception; true when there was one.
bool TakeException(JNIEnv* env, std::string_view what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the lookups below, because JNI does not allow FindClass or method calls while
    // an exception is pending.
    env->ExceptionClear();
    std::string text = "(no description)";
    if (thrown) {
        jclass objectClass = env->FindClass("java/lang/Object");
        jmethodID toString =
            objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            auto description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString is Java code and can throw as well; the placeholder text is logged then.
            if (env->ExceptionCheck())
                env->ExceptionClear();
            else
                text = FromJava(env, description);
            env->DeleteLocalRef(description);
        } else {
            env->ExceptionClear();
        }
        env->DeleteLocalRef(objectClass);
        env->DeleteLocalRef(thrown);
    }
    eng::Log::Error("[Native] " + std::string(what) + " failed in Java: " + text);
    return true;
}

jclass GlobalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (TakeException(env, std::string("finding ") + name) || !local) return nullptr;
    // FindClass gives a local reference, which would not outlast the current call; the global one
    // can be kept in a member until the destructor deletes it.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

}  // namespace

// The C++ types of the arguments select the Java overload. A string, an int32_t and a bool with a
// Void return give (Ljava/lang/String;IZ)V; an int64_t in place of the int32_t asks for J instead
// of I, which is a different method.
std::string SignatureOf(const NativeArgs& args, NativeReturn returns) {
    std::string signature = "(";
    for (const NativeArg& arg : args) {
        if (std::holds_alternative<std::string>(arg))
            signature += "Ljava/lang/String;";
        else if (std::holds_alternative<int32_t>(arg))
            signature += "I";
        else if (std::holds_alternative<int64_t>(arg))
            signature += "J";
        else
            signature += "Z";
    }
    signature += ")";
    switch (returns) {
        case NativeReturn::Void:
            signature += "V";
            break;
        case NativeReturn::Bool:
            signature += "Z";
            break;
        case NativeReturn::String:
            signature += "Ljava/lang/String;";
            break;
    }
    return signature;
}

JniPlugin::JniPlugin(JavaVM* vm) : vm_(vm), inbox_(std::make_shared<Inbox>()) {
    JNIEnv* env = EnvForThisThread(vm_);
    if (!env || !Connect(env))
        eng::Log::Error("[Native] the Java plug-in is not reachable; its calls answer as failures");
}

bool JniPlugin::Connect(JNIEnv* env) {
    LocalFrame frame(env, 8);
    if (!frame.Ok()) {
        TakeException(env, "reserving references");
        return false;
    }
    pluginClass_ = GlobalClass(env, kPluginClass);
    proxyClass_ = GlobalClass(env, kProxyClass);
    if (!pluginClass_ || !proxyClass_) return false;
    const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeOnCallback"), const_cast<char*>("(JILjava/lang/String;)V"),
         reinterpret_cast<void*>(&OnCallbackNative)},
        {const_cast<char*>("nativeOnEvent"), const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&OnEventNative)},
    };
    if (env->RegisterNatives(proxyClass_, natives, 2) != JNI_OK) {
        TakeException(env, "registering the proxy");
        return false;
    }
    proxyConstructor_ = env->GetMethodID(proxyClass_, "<init>", "(J)V");
    if (TakeException(env, "the proxy's constructor") || !proxyConstructor_) return false;
    const std::string insSignature = std::string("()L") + kPluginClass + ";";
    jmethodID ins = env->GetStaticMethodID(pluginClass_, "ins", insSignature.c_str());
    if (TakeException(env, "the plug-in's \"ins\"") || !ins) return false;
    jobject instance = env->CallStaticObjectMethod(pluginClass_, ins);
    if (TakeException(env, "ins") || !instance) return false;
    // Set last, after each lookup has succeeded, which is why Call and SetCallback need to test
    // only plugin_.
    plugin_ = env->NewGlobalRef(instance);
    return true;
}

JniPlugin::~JniPlugin() {
    // Comes before the environment check, so late answers are cut off even when this thread has no
    // JNIEnv.
    DropReceiver();
    JNIEnv* env = EnvForThisThread(vm_);
    if (!env) return;
    for (jobject ref : {static_cast<jobject>(plugin_), static_cast<jobject>(pluginClass_),
                        static_cast<jobject>(proxyClass_)})
        if (ref) env->DeleteGlobalRef(ref);
}

void JniPlugin::DropReceiver() {
    if (receiverToken_ != 0) Unregister(receiverToken_);
    receiverToken_ = 0;
}

void JniPlugin::SetCallback(std::shared_ptr<INativeCallbacks> callbacks) {
    // From here new answers for the old token find no inbox; those already queued are sorted out
    // by Poll.
    DropReceiver();
    callbacks_ = std::move(callbacks);
    JNIEnv* env = EnvForThisThread(vm_);
    if (!env || !plugin_) return;
    LocalFrame frame(env, 4);
    if (!frame.Ok()) {
        TakeException(env, "setCallback");
        return;
    }
    // Registered before Java gets the proxy, so an answer raised during setCallback itself already
    // finds the inbox.
    const int64_t token = Register(inbox_);
    jobject proxy = env->NewObject(proxyClass_, proxyConstructor_, static_cast<jlong>(token));
    if (TakeException(env, "making the callback proxy") || !proxy) {
        Unregister(token);
        return;
    }
    receiverToken_ = token;
    const std::string signature = "(Lcom/brenmor/NativeDelegate;)V";
    jmethodID setCallback = MethodFor(env, "setCallback", signature);
    if (!setCallback) return;
    env->CallVoidMethod(plugin_, setCallback, proxy);
    TakeException(env, "setCallback");
}

jmethodID JniPlugin::MethodFor(JNIEnv* env, std::string_view method, const std::string& signature) {
    // Overloads share a name, so the signature is part of the key. Failed lookups are not stored
    // and are logged again at the next call. The ids stay valid because pluginClass_ keeps the
    // class loaded.
    std::string key = std::string(method) + signature;
    if (auto it = methods_.find(key); it != methods_.end()) return it->second;
    jmethodID id = env->GetMethodID(pluginClass_, std::string(method).c_str(), signature.c_str());
    if (env->ExceptionCheck() || !id) {
        env->ExceptionClear();
        eng::Log::Error("[Native] the plug-in has no method " + key);
        return nullptr;
    }
    methods_.emplace(std::move(key), id);
    return id;
}

NativeValue JniPlugin::Call(std::string_view method, NativeArgs args, NativeReturn returns) {
    JNIEnv* env = EnvForThisThread(vm_);
    if (!env || !plugin_) return EmptyAnswer(returns);
    // Each string argument makes one local reference, hence room per argument, with some to spare
    // for a returned string.
    LocalFrame frame(env, static_cast<jint>(args.size()) + 4);
    if (!frame.Ok()) {
        TakeException(env, method);
        return EmptyAnswer(returns);
    }
    jmethodID id = MethodFor(env, method, SignatureOf(args, returns));
    if (!id) return EmptyAnswer(returns);
    NativeValue value = Invoke(env, id, args, returns);
    // After a Java exception the returned value means nothing, so it is discarded; the exception
    // must be cleared anyway before the next JNI call.
    return TakeException(env, method) ? EmptyAnswer(returns) : value;
}

NativeValue JniPlugin::Invoke(JNIEnv* env, jmethodID id, const NativeArgs& args, NativeReturn returns) {
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const NativeArg& arg = args[i];
        if (const auto* text = std::get_if<std::string>(&arg))
            values[i].l = ToJava(env, *text);
        else if (const auto* number = std::get_if<int32_t>(&arg))
            values[i].i = *number;
        else if (const auto* wide = std::get_if<int64_t>(&arg))
            values[i].j = *wide;
        else
            values[i].z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE;
        // Making a string can leave an OutOfMemoryError pending, and Java must not be called in
        // that state. The exception stays set for Call to log and clear.
        if (env->ExceptionCheck()) return EmptyAnswer(returns);
    }
    switch (returns) {
        case NativeReturn::Void:
            env->CallVoidMethodA(plugin_, id, values.data());
            return std::monostate{};
        case NativeReturn::Bool:
            return env->CallBooleanMethodA(plugin_, id, values.data()) == JNI_TRUE;
        case NativeReturn::String: {
            auto answer = static_cast<jstring>(env->CallObjectMethodA(plugin_, id, values.data()));
            if (env->ExceptionCheck()) return EmptyAnswer(returns);
            return FromJava(env, answer);
        }
    }
    return EmptyAnswer(returns);
}

void JniPlugin::Poll() {
    for (Answer& answer : inbox_->TakeAll()) {
        // Checked per answer, since a handler can call SetCallback in the middle of a batch. With
        // token 1 replaced by token 2, a queued answer for 1 is skipped and one for 2 is
        // delivered.
        if (answer.receiver != receiverToken_ || !callbacks_) {
            if (!reportedDropped_)
                eng::Log::Warning("[Native] answers for a replaced callback receiver are dropped");
            reportedDropped_ = true;
            continue;
        }
        // A handler may replace the receiver; the rest of this batch then belongs to the old one.
        std::shared_ptr<INativeCallbacks> receiver = callbacks_;
        // The local shared pointer keeps the receiver alive through its own handler, even if that
        // handler replaces it.
        if (answer.isEvent)
            receiver->onEvent(answer.evt, answer.content);
        else
            receiver->onCallback(answer.id, answer.content);
    }
}

}  // namespace GameClient::Jni
