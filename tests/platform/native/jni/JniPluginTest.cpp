// The Java bridge against a real Java VM started in this process (with -Xcheck:jni; the ctest fails on
// any warning it prints). The plug-in is the Java test double com.brenmor.NativePluginBase, which
// records every call and answers from its own threads as the Android plug-in does.
#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "platform/native/NativeModule.h"
#include "platform/native/jni/JniPlugin.h"
#include "platform/native/jni/JniText.h"

namespace {

using namespace GameClient;
using GameClient::Jni::JniPlugin;

// One VM per process (JNI allows no second one); made on first use, left to the process's end.
JavaVM* Vm() {
    // The lambda runs once and its result is kept, including a failed start: later calls then
    // return null again without another attempt, and SetUp reports it.
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + GAPRUSH_JNI_TEST_CLASSES;
        // The options hold bare pointers into classPath, so the string has to stay alive until
        // JNI_CreateJavaVM has returned; building it inside the lambda ensures that.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}};
        // The 2 must match the number of entries in options. JNI_FALSE makes the VM refuse an
        // option it does not recognise, so a mistyped flag fails the start instead of being
        // ignored.
        JavaVMInitArgs args{JNI_VERSION_1_8, 2, options, JNI_FALSE};
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        // Creating the VM also attaches the calling thread, which is why Env can later find an
        // environment on it without attaching anything itself.
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return made;
    }();
    return vm;
}

// A JNIEnv belongs to one thread, so it is asked for on each use rather than stored. On a thread
// that is not attached GetEnv gives null, so the helpers below belong on the test's main thread.
JNIEnv* Env() {
    JNIEnv* env = nullptr;
    Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    return env;
}

// The double's scripting methods, called directly (ASCII only, so the bridge's text code is not used).
struct Double {
    static jclass Class() {
        // A local reference from FindClass would not outlast its native frame; the global one lets
        // this static handle serve every test in the process.
        static jclass cls =
            static_cast<jclass>(Env()->NewGlobalRef(Env()->FindClass("com/brenmor/NativePluginBase")));
        return cls;
    }
    // A null pointer is passed on as a Java null, which is how a test makes the double raise an
    // event without texts.
    static jstring Text(const char* s) { return s ? Env()->NewStringUTF(s) : nullptr; }
    // The arguments go through C varargs, so nothing checks them against sig: each must already
    // have the JNI type the signature names. A Java exception is reported as a test failure and
    // then cleared, because most JNI calls are not allowed while one is pending.
    template <typename... A>
    static void Static(const char* name, const char* sig, A... args) {
        JNIEnv* env = Env();
        env->CallStaticVoidMethod(Class(), env->GetStaticMethodID(Class(), name, sig), args...);
        EXPECT_FALSE(env->ExceptionCheck()) << name;
        env->ExceptionClear();
    }
    static void Reset() { Static("reset", "()V"); }
    static void Answer(const char* method, const char* value) {
        Static("answer", "(Ljava/lang/String;Ljava/lang/String;)V", Text(method), Text(value));
    }
    // Text made by the compiler's own UTF-16, independent of the bridge's conversions.
    static void AnswerUtf16(const char* method, std::u16string_view value) {
        // NewString takes a count of UTF-16 units and no terminator, so surrogate pairs and U+0000
        // go over unchanged. NewStringUTF would expect modified UTF-8 instead.
        jstring text =
            Env()->NewString(reinterpret_cast<const jchar*>(value.data()), static_cast<jsize>(value.size()));
        Static("answer", "(Ljava/lang/String;Ljava/lang/String;)V", Text(method), text);
    }
    static void AnswerNull(const char* method) {
        Static("answerNull", "(Ljava/lang/String;)V", Text(method));
    }
    static void ThrowFrom(const char* method) { Static("throwFrom", "(Ljava/lang/String;)V", Text(method)); }
    static void VideoReady(bool ready) { Static("setVideoReady", "(Z)V", static_cast<jboolean>(ready)); }
    static void CallbacksFromThread(int first, int count) {
        Static("callbacksFromThread", "(II)V", first, count);
    }
    static void EventFromThread(const char* evt, const char* content) {
        Static("eventFromThread", "(Ljava/lang/String;Ljava/lang/String;)V", Text(evt), Text(content));
    }
    static void JoinThreads() { Static("joinThreads", "()V"); }
    // Returns what Java recorded since the last call, one call per line. Taking empties the
    // record, so a test can compare the whole text with just the calls it made in between.
    static std::string TakeCalls() {
        JNIEnv* env = Env();
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(
            Class(), env->GetStaticMethodID(Class(), "takeCalls", "()Ljava/lang/String;")));
        // The failure text equals no expected record, so the comparison in the calling test fails
        // and shows why.
        if (env->ExceptionCheck() || !text) {
            env->ExceptionClear();
            return "(takeCalls failed)";
        }
        const char* chars = env->GetStringUTFChars(text, nullptr);
        // The characters belong to the VM until they are released, so they are copied first.
        std::string out(chars);
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        return out;
    }
    // Thread.activeCount covers the calling thread's group and its subgroups. The number itself
    // means little; tests compare it before and after an action.
    static int JavaThreads() {
        JNIEnv* env = Env();
        jclass thread = env->FindClass("java/lang/Thread");
        const int count =
            env->CallStaticIntMethod(thread, env->GetStaticMethodID(thread, "activeCount", "()I"));
        if (env->ExceptionCheck()) env->ExceptionClear();
        env->DeleteLocalRef(thread);
        return count;
    }
};

// Writes each delivery as one line of text so that order and content can be compared together. The
// views are copied into strings because they need not outlive the call.
struct Recorder : INativeCallbacks {
    std::vector<std::string> got;
    void onCallback(int id, std::string_view content) override {
        got.push_back("callback " + std::to_string(id) + " " + std::string(content));
    }
    void onEvent(std::string_view evt, std::string_view content) override {
        got.push_back("event " + std::string(evt) + " " + std::string(content));
    }
};

class JniPluginTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Vm(), nullptr) << "the Java VM did not start";
        // The VM and the double's static state outlive a single test, so scripted answers and
        // records are cleared before a new bridge is made.
        Double::Reset();
        plugin = std::make_unique<JniPlugin>(Vm());
        ASSERT_TRUE(plugin->Connected());
        receiver = std::make_shared<Recorder>();
        plugin->SetCallback(receiver);
        // Checks that registering the receiver reached Java, and also empties the record, so each
        // test starts with no calls in it.
        EXPECT_EQ(Double::TakeCalls(), "setCallback(\"proxy\")");
    }
    // An exception left pending on this thread would disturb the JNI calls of whichever test runs
    // next, so it is caught in the test that caused it.
    void TearDown() override { EXPECT_FALSE(Env()->ExceptionCheck()) << "an exception was left pending"; }

    // Lets the double's threads finish, then delivers what they raised.
    void Drain() {
        // Joining comes first: a poll made while a Java thread is still running could miss what
        // that thread has yet to raise.
        Double::JoinThreads();
        plugin->Poll();
    }

    // Held by pointer so that a test can hand the bridge over to the NativeModule; after that this
    // member is null and Drain cannot be used.
    std::unique_ptr<JniPlugin> plugin;
    std::shared_ptr<Recorder> receiver;
};

TEST_F(JniPluginTest, EveryMethodOfTheTableReachesJavaWithItsArgumentsInTheirJavaTypes) {
    struct Case {
        const char* method;
        NativeArgs args;
        const char* recorded;
    };
    // The C++ type of each argument is part of the case, since it has to match the Java parameter:
    // 1798761600000 does not fit 32 bits and is passed as int64_t, while callback ids are int32_t.
    // Bare literals are avoided for numbers so that the intended type is the one stored.
    const std::vector<Case> cases = {
        {"init", {int32_t{1}}, "init(1)"},
        {"login", {std::string("{}"), int32_t{2}}, "login(\"{}\",2)"},
        {"logout", {}, "logout()"},
        {"openUserCenter", {}, "openUserCenter()"},
        {"quit", {}, "quit()"},
        {"openWebView",
         {std::string("https://example.org/a?b=c")},
         "openWebView(\"https://example.org/a?b=c\")"},
        {"review", {}, "review()"},
        {"initAds", {}, "initAds()"},
        {"showVideoAds", {std::string("Revive"), int32_t{3}, int32_t{4}}, "showVideoAds(\"Revive\",3,4)"},
        {"showInterAds", {std::string("Pause"), int32_t{5}, int32_t{-1}}, "showInterAds(\"Pause\",5,-1)"},
        {"showBannerAds", {std::string("Main")}, "showBannerAds(\"Main\")"},
        {"hideBannerAds", {}, "hideBannerAds()"},
        {"showNativeAds",
         {std::string("Result"), std::string("0.1|0.2|0.8|0.3")},
         "showNativeAds(\"Result\",\"0.1|0.2|0.8|0.3\")"},
        {"hideNativeAds", {}, "hideNativeAds()"},
        {"showFloatAds", {std::string("Main"), std::string("0|0|1|1")}, "showFloatAds(\"Main\",\"0|0|1|1\")"},
        {"hideFloatAds", {}, "hideFloatAds()"},
        {"initLeaderboard", {}, "initLeaderboard()"},
        {"showLeaderboard", {std::string("score")}, "showLeaderboard(\"score\")"},
        {"reportLeaderboard",
         {std::string("score"), std::string("312")},
         "reportLeaderboard(\"score\",\"312\")"},
        {"share",
         {std::string("Best 312"), std::string("/data/ScreenShot.png"), std::string("https://x/s")},
         "share(\"Best 312\",\"/data/ScreenShot.png\",\"https://x/s\")"},
        {"vibrator", {int32_t{300}, int32_t{128}}, "vibrator(300,128)"},
        {"localNotification",
         {std::string("T"), std::string("M"), int64_t{1798761600000}, true},
         "localNotification(\"T\",\"M\",1798761600000,true)"},
        {"cleanNotification", {}, "cleanNotification()"},
        {"connectSNS", {std::string("weibo"), int32_t{6}}, "connectSNS(\"weibo\",6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // A void call that fails returns the same empty value, so this line alone proves little;
        // the record taken next shows that Java was really reached with these arguments.
        EXPECT_EQ(plugin->Call(c.method, c.args, NativeReturn::Void), NativeValue{});
        EXPECT_EQ(Double::TakeCalls(), c.recorded);
    }
}

TEST_F(JniPluginTest, AnswersComeBackInTheirTypes) {
    // A scripted answer replaces the double's default, which is the method's name followed by
    // "-answer", as the loop below expects.
    Double::Answer("getTDAppID", "TD-APP-1");
    EXPECT_EQ(plugin->Call("getTDAppID", {}, NativeReturn::String), NativeValue{std::string("TD-APP-1")});
    for (const char* method : {"getDeviceID", "getChannelName", "getPkgType", "getDeviceInfo"})
        EXPECT_EQ(plugin->Call(method, {}, NativeReturn::String),
                  NativeValue{std::string(method) + "-answer"});
    EXPECT_EQ(plugin->Call("isVideoAdsReady", {std::string("Revive")}, NativeReturn::Bool),
              NativeValue{true});
    // The answer was true without any scripting, so flipping it shows that the value comes from
    // Java and is not the false that a failed call returns.
    Double::VideoReady(false);
    EXPECT_EQ(plugin->Call("isVideoAdsReady", {std::string("Revive")}, NativeReturn::Bool),
              NativeValue{false});
    Double::AnswerNull("getChannelName");
    EXPECT_EQ(plugin->Call("getChannelName", {}, NativeReturn::String), NativeValue{std::string()})
        << "a null Java string arrives as empty text";
}

TEST_F(JniPluginTest, TextOfEveryLanguageAndBeyondThePlaneRoundTrips) {
    // Simplified and traditional Chinese, English with accents, an emoji (two UTF-16 units) and U+0000,
    // which JNI's modified UTF-8 would both write differently from UTF-8.
    const std::string text =
        "\xE4\xB8\xAD\xE6\x96\x87 \xE7\xB9\x81\xE9\xAB\x94 caf\xC3\xA9 \xF0\x9F\x98\x80" +
        std::string(1, '\0');
    plugin->Call("showLeaderboard", {text}, NativeReturn::Void);
    EXPECT_EQ(Double::TakeCalls(),
              R"(showLeaderboard("\u{4e2d}\u{6587} \u{7e41}\u{9ad4} caf\u{e9} \u{1f600}\u{0}"))");
    // Second direction, Java to C++. The input is UTF-16 made by the compiler and the expectation
    // is spelled out in UTF-8 bytes, so an error made the same way in both of the bridge's
    // conversions cannot cancel out.
    Double::AnswerUtf16("getDeviceInfo", u"{\"name\":\"\u7535\u89C6\U0001F4FA\"}");
    EXPECT_EQ(plugin->Call("getDeviceInfo", {}, NativeReturn::String),
              NativeValue{std::string("{\"name\":\"\xE7\x94\xB5\xE8\xA7\x86\xF0\x9F\x93\xBA\"}")});
}

TEST_F(JniPluginTest, CallbacksFromJavaThreadsArriveOnPollInOrder) {
    Double::CallbacksFromThread(1, 200);
    // The first thread is joined before the second starts; otherwise the two could interleave and
    // the event would have no fixed place after the 200 callbacks.
    Double::JoinThreads();
    Double::EventFromThread("User.Logout", "{\"why\":\"token\"}");
    Double::JoinThreads();
    EXPECT_TRUE(receiver->got.empty()) << "nothing is delivered outside Poll";
    plugin->Poll();
    ASSERT_EQ(receiver->got.size(), 201u);
    // Ids start at 1, so entry i holds id i + 1: entry 0 is "callback 1 {"n":1}" and entry 199 is
    // id 200, which leaves entry 200 for the event.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(receiver->got[i],
                  "callback " + std::to_string(i + 1) + " {\"n\":" + std::to_string(i + 1) + "}");
    EXPECT_EQ(receiver->got[200], "event User.Logout {\"why\":\"token\"}");
}

TEST_F(JniPluginTest, NullTextsFromJavaArriveEmpty) {
    Double::EventFromThread(nullptr, nullptr);
    Drain();
    // The recorder puts a space before each of the two texts; with both empty, "event" and the two
    // spaces remain.
    EXPECT_EQ(receiver->got, std::vector<std::string>{"event  "});
}

TEST_F(JniPluginTest, BadCallsAnswerAsFailuresAndLeaveNoExceptionPending) {
    // The capture has to exist before the calls below, since the messages they log are checked at
    // the end.
    eng::LogCapture log;
    struct Case {
        const char* method;
        NativeArgs args;
        NativeReturn returns;
        // The expected result depends on the return type asked for: the empty value for Void, an
        // empty string for String and false for Bool.
        NativeValue failure;
    };
    Double::ThrowFrom("review");
    Double::ThrowFrom("getPkgType");
    Double::ThrowFrom("isVideoAdsReady");
    const std::vector<Case> cases = {
        {"noSuchMethod", {}, NativeReturn::Void, std::monostate{}},
        {"login", {}, NativeReturn::Void, std::monostate{}},                      // too few arguments
        {"quit", {int32_t{1}}, NativeReturn::Void, std::monostate{}},             // too many
        {"getTDAppID", {}, NativeReturn::Bool, false},                            // wrong return type
        {"showLeaderboard", {int64_t{7}}, NativeReturn::Void, std::monostate{}},  // wrong argument type
        {"review", {}, NativeReturn::Void, std::monostate{}},                     // Java throws
        {"getPkgType", {}, NativeReturn::String, std::string()},
        {"isVideoAdsReady", {std::string("Revive")}, NativeReturn::Bool, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(plugin->Call(c.method, c.args, c.returns), c.failure);
        EXPECT_FALSE(Env()->ExceptionCheck());
    }
    // The signature in the message follows from the call itself: no arguments and a Void return
    // give ()V.
    EXPECT_TRUE(log.Contains("[Native] the plug-in has no method noSuchMethod()V"));
    EXPECT_TRUE(log.Contains(
        "[Native] review failed in Java: java.lang.IllegalStateException: review is scripted to throw"));
    EXPECT_EQ(plugin->Call("logout", {}, NativeReturn::Void), NativeValue{})
        << "the bridge still works afterwards";
    // The record holds just this one call, so none of the bad calls above, the throwing ones
    // included, left an entry.
    EXPECT_EQ(Double::TakeCalls(), "logout()");
}

TEST_F(JniPluginTest, AnswersForAReplacedReceiverAreDropped) {
    Double::CallbacksFromThread(1, 3);
    // Without the join the three answers might be raised after the replacement, and the test would
    // no longer show that answers already queued are dropped.
    Double::JoinThreads();
    auto second = std::make_shared<Recorder>();
    plugin->SetCallback(second);
    // The new receiver is registered with Java again, and taking the record here confirms it.
    EXPECT_EQ(Double::TakeCalls(), "setCallback(\"proxy\")");
    Double::CallbacksFromThread(10, 1);
    Drain();
    EXPECT_TRUE(receiver->got.empty()) << "the first receiver was dropped with its queued answers";
    EXPECT_EQ(second->got, std::vector<std::string>{"callback 10 {\"n\":10}"});
}

TEST_F(JniPluginTest, ManyCallsKeepTheLocalReferenceTableFlat) {
    // -Xcheck:jni warns once a frame holds more local references than it reserved; ten thousand calls
    // that each make and return strings would pass any capacity if one leaked.
    for (int i = 0; i < 10000; ++i) {
        // Each round makes one returned string and two argument strings, so 10000 rounds go
        // through about 30000 references. A leak shows up as a printed warning, not as a failed
        // expectation in this test.
        plugin->Call("getChannelName", {}, NativeReturn::String);
        plugin->Call("reportLeaderboard", {std::string("score"), std::to_string(i)}, NativeReturn::Void);
    }
    // Finding the last round's arguments shows that the calls still reached Java at the end of the
    // loop.
    EXPECT_NE(Double::TakeCalls().find("reportLeaderboard(\"score\",\"9999\")"), std::string::npos);
}

TEST_F(JniPluginTest, AThreadTheBridgeAttachedIsDetachedWhenItEnds) {
    const int before = Double::JavaThreads();
    NativeValue answer;
    // A std::thread is unknown to the VM when it starts, so the bridge has to attach it in order
    // to make the call. If it stayed attached after ending, the count below would be one higher
    // than before. The answer is read after join, so the two threads do not race for it.
    std::thread caller([&] { answer = plugin->Call("getPkgType", {}, NativeReturn::String); });
    caller.join();
    EXPECT_EQ(answer, NativeValue{std::string("getPkgType-answer")});
    EXPECT_EQ(Double::JavaThreads(), before);
    EXPECT_EQ(Double::TakeCalls(), "getPkgType()");
}

TEST_F(JniPluginTest, TheNativeModuleStartsOverTheBridgeAndGetsTheInitAnswer) {
    // The module's plug-in and its waiting callbacks are shared by the process, so they are reset
    // both here and at the end to keep tests independent.
    NativeModule::ResetShared();
    NativeModule::SetPlugin(std::move(plugin));
    // Empties the record so that the comparison below covers just what Init causes: registering
    // the callbacks first, then init with id 1, so an answer has somewhere to go.
    Double::TakeCalls();
    NativeModule module;
    bool done = false;
    module.Init([&] { done = true; });
    EXPECT_EQ(Double::TakeCalls(), "setCallback(\"proxy\")\ninit(1)");
    Double::JoinThreads();
    // The Java thread has finished by now, yet the callback waits for Poll, which runs it on the
    // polling thread.
    EXPECT_FALSE(done);
    NativeModule::Poll();
    EXPECT_TRUE(done) << "the init answer came back from a Java thread through the module's poll";
    bool shown = false;
    // A missing or unreadable Status would leave this false, so shown turning true proves that the
    // content of the answer was parsed as well.
    module.ShowVideoAds("Revive", nullptr,
                        [&](const auto& result) { shown = result["Status"]->OptBool(false); });
    // The null callback is sent as -1, while the real one takes the next id, 2, after the 1 used
    // by init.
    EXPECT_EQ(Double::TakeCalls(), "showVideoAds(\"Revive\",-1,2)");
    Double::JoinThreads();
    NativeModule::Poll();
    EXPECT_TRUE(shown);
    NativeModule::ResetShared();
}

TEST(JniText, ConversionsRoundTripAndReplaceMalformedInput) {
    using GameClient::Jni::Utf16ToUtf8;
    using GameClient::Jni::Utf8ToUtf16;
    // The last sample is given its length, 3, because a plain literal would end at the embedded
    // zero and test just "a".
    for (const std::string& s :
         std::vector<std::string>{"", "plain", "\xE7\xB9\xBC\xE7\xBA\x8C", "\xF0\x9F\x98\x80\xF0\xA0\x80\x80",
                                  std::string("a\0b", 3)})
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s);
    // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
    // Each byte that cannot be read becomes one U+FFFD: one for FF, two for the overlong C0 AF and
    // two for the cut-off E2 82. The literal is split because b and c are hex digits and would
    // otherwise be taken into the escape before them.
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b\xC0\xAF"
                          "c\xE2\x82"),
              u"a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFD");
    // A high surrogate with no low one after it and a low one on its own each become U+FFFD,
    // written EF BF BD; the letters beside them are kept.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'x', 0xD800, u'y', 0xDC00}), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
}

}  // namespace
