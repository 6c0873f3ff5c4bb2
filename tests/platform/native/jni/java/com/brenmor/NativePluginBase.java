package com.brenmor;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * A test double of the Android plug-in: every method of the table, each call recorded in order (string
 * arguments as their code points, so a test can check the text Java really received), answers taken from
 * a script, and callbacks raised the way a real plug-in raises them: from threads of its own.
 */
public class NativePluginBase {
    private static final NativePluginBase INSTANCE = new NativePluginBase();
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final Set<String> throwing = new HashSet<>();
    private static final Set<String> nullAnswers = new HashSet<>();
    private static final List<Thread> threads = new ArrayList<>();
    private static volatile NativeDelegate delegate;
    private static boolean videoReady = true;

    public static NativePluginBase ins() {
        return INSTANCE;
    }

    // ---- what the test scripts ----

    public static synchronized void reset() {
        calls.clear();
        answers.clear();
        throwing.clear();
        nullAnswers.clear();
        videoReady = true;
    }

    public static synchronized void answer(String method, String value) {
        answers.put(method, value);
    }

    public static synchronized void answerNull(String method) {
        nullAnswers.add(method);
    }

    public static synchronized void throwFrom(String method) {
        throwing.add(method);
    }

    public static synchronized void setVideoReady(boolean ready) {
        videoReady = ready;
    }

    /** The calls since the last take, one a line. */
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    /** Raises `count` callbacks with ids first..first+count-1 from one thread of the plug-in's, in order. */
    public static void callbacksFromThread(int first, int count) {
        final NativeDelegate target = delegate;
        later(() -> {
            for (int i = 0; i < count; ++i) target.onCallback(first + i, "{\"n\":" + (first + i) + "}");
        });
    }

    /** An event from a thread of the plug-in's; a null name or content is sent as null. */
    public static void eventFromThread(String evt, String content) {
        final NativeDelegate target = delegate;
        later(() -> target.onEvent(evt, content));
    }

    /** Waits for every thread the double started. */
    public static void joinThreads() throws InterruptedException {
        List<Thread> started;
        synchronized (NativePluginBase.class) {
            started = new ArrayList<>(threads);
            threads.clear();
        }
        for (Thread t : started) t.join();
    }

    // ---- the method table ----

    public void setCallback(NativeDelegate d) {
        record("setCallback", d == null ? "null" : "proxy");
        delegate = d;
    }

    public void init(int cb) {
        record("init", cb);
        final NativeDelegate target = delegate;
        later(() -> target.onCallback(cb, "{\"Config\":{\"TypeName\":\"jvm\"},\"LoginData\":{}}"));
    }

    public String getDeviceID() { return stringAnswer("getDeviceID"); }
    public String getTDAppID() { return stringAnswer("getTDAppID"); }
    public String getChannelName() { return stringAnswer("getChannelName"); }
    public String getPkgType() { return stringAnswer("getPkgType"); }
    public String getDeviceInfo() { return stringAnswer("getDeviceInfo"); }

    public void login(String ext, int cb) {
        record("login", ext, cb);
        final NativeDelegate target = delegate;
        later(() -> target.onCallback(cb, "{\"Status\":true}"));
    }

    public void logout() { record("logout"); }
    public void openUserCenter() { record("openUserCenter"); }
    public void quit() { record("quit"); }
    public void openWebView(String url) { record("openWebView", url); }
    public void review() { record("review"); }
    public void initAds() { record("initAds"); }

    public boolean isVideoAdsReady(String placement) {
        record("isVideoAdsReady", placement);
        synchronized (NativePluginBase.class) {
            return videoReady;
        }
    }

    public void showVideoAds(String placement, int start, int finish) {
        record("showVideoAds", placement, start, finish);
        final NativeDelegate target = delegate;
        later(() -> {
            target.onCallback(start, "{}");
            target.onCallback(finish, "{\"Status\":true}");
        });
    }

    public void showInterAds(String placement, int start, int finish) {
        record("showInterAds", placement, start, finish);
        final NativeDelegate target = delegate;
        later(() -> {
            target.onCallback(start, "{}");
            target.onCallback(finish, "{}");
        });
    }

    public void showBannerAds(String placement) { record("showBannerAds", placement); }
    public void hideBannerAds() { record("hideBannerAds"); }
    public void showNativeAds(String placement, String info) { record("showNativeAds", placement, info); }
    public void hideNativeAds() { record("hideNativeAds"); }
    public void showFloatAds(String placement, String info) { record("showFloatAds", placement, info); }
    public void hideFloatAds() { record("hideFloatAds"); }
    public void initLeaderboard() { record("initLeaderboard"); }
    public void showLeaderboard(String id) { record("showLeaderboard", id); }
    public void reportLeaderboard(String id, String score) { record("reportLeaderboard", id, score); }
    public void share(String text, String imagePath, String url) { record("share", text, imagePath, url); }
    public void vibrator(int duration, int amplitude) { record("vibrator", duration, amplitude); }

    public void localNotification(String title, String message, long time, boolean isRepeatDay) {
        record("localNotification", title, message, time, isRepeatDay);
    }

    public void cleanNotification() { record("cleanNotification"); }

    public void connectSNS(String snsName, int cb) {
        record("connectSNS", snsName, cb);
        final NativeDelegate target = delegate;
        later(() -> target.onCallback(cb, "{\"Status\":false}"));
    }

    // ---- helpers ----

    private static void later(Runnable work) {
        Thread t = new Thread(work, "plugin-worker");
        synchronized (NativePluginBase.class) {
            threads.add(t);
        }
        t.start();
    }

    private String stringAnswer(String method) {
        record(method);
        synchronized (NativePluginBase.class) {
            if (nullAnswers.contains(method)) return null;
            return answers.getOrDefault(method, method + "-answer");
        }
    }

    /** Strings quoted, with every character outside printable ASCII written as its code point in braces. */
    private static String describe(Object arg) {
        if (arg == null) return "null";
        if (!(arg instanceof String)) return arg.toString();
        StringBuilder text = new StringBuilder("\"");
        ((String) arg).codePoints().forEach(c -> {
            if (c >= 0x20 && c < 0x7f) text.appendCodePoint(c);
            else text.append("\\u{").append(Integer.toHexString(c)).append('}');
        });
        return text.append('"').toString();
    }

    private static void record(String method, Object... args) {
        synchronized (NativePluginBase.class) {
            if (throwing.contains(method)) throw new IllegalStateException(method + " is scripted to throw");
            List<String> parts = new ArrayList<>();
            for (Object a : args) parts.add(describe(a));
            calls.add(method + "(" + String.join(",", parts) + ")");
        }
    }
}
