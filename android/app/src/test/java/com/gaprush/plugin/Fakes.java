package com.gaprush.plugin;

import com.brenmor.NativeDelegate;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.Consumer;

/** Small recording stand-ins for the plug-in's tests. */
final class Fakes {
    private Fakes() {
    }

    static final class Log implements Logger {
        final List<String> lines = new ArrayList<>();

        @Override public void info(String message) { lines.add("I " + message); }
        @Override public void warn(String message) { lines.add("W " + message); }
    }

    /** The game's receiver: every answer as "cb <id> <content>" or "ev <name> <content>". */
    static final class Receiver implements NativeDelegate {
        final List<String> got = new ArrayList<>();

        @Override public synchronized void onCallback(int id, String content) { got.add("cb " + id + " " + content); }
        @Override public synchronized void onEvent(String evt, String content) { got.add("ev " + evt + " " + content); }
    }

    /** The device: records what it was asked to do, one entry a call. */
    static final class Device implements DeviceServices {
        final List<String> did = new ArrayList<>();
        final List<Reminder> reminders = new ArrayList<>();
        String id = "a1b2";
        boolean tv;

        @Override public String deviceId() { return id; }

        @Override
        public Map<String, String> deviceFacts() {
            Map<String, String> facts = new LinkedHashMap<>();
            facts.put("model", "Box \"4K\"");
            facts.put("os", "14");
            return facts;
        }

        @Override public boolean isTv() { return tv; }
        @Override public void share(String text, String imagePath) { did.add("share " + text + " | " + imagePath); }
        @Override public void openStoreReview() { did.add("review"); }
        @Override public void vibrate(int ms, int amplitude) { did.add("vibrate " + ms + " " + amplitude); }
        @Override public void openWebPage(String url) { did.add("web " + url); }
        @Override public void schedule(Reminder r) { reminders.add(r); }
        @Override public void cancelReminders() { did.add("cancel"); }
        @Override public void quit() { did.add("quit"); }
    }

    /** Cards that stay up until the test closes them. */
    static final class Presenter implements AdPresenter {
        final List<String> shown = new ArrayList<>();
        Consumer<Boolean> open;
        boolean banner;

        @Override
        public void showCard(AdNetwork.Kind kind, int seconds, Consumer<Boolean> closed) {
            shown.add(kind + " " + seconds);
            open = closed;
        }

        void close(boolean watched) {
            Consumer<Boolean> closing = open;
            open = null;
            closing.accept(watched);
        }

        @Override public void showBanner() { banner = true; }
        @Override public void hideBanner() { banner = false; }
    }

    /** A clock the test moves. */
    static final class Clock {
        long now;

        long get() { return now; }
    }
}
