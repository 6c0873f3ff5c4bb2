package com.gaprush.plugin;

import java.util.Map;

/**
 * What the device itself does for the plug-in, with stock Android APIs in the app (AndroidServices):
 * identity, sharing, the store's review page, vibration, reminders, web pages and quitting. Every call
 * comes on the game's thread; implementations move to the UI thread where Android needs it.
 */
public interface DeviceServices {
    /** A stable id of this installation on this device, or "" when the system gives none. */
    String deviceId();

    /** Facts about the device (model, system version, locale ...), in the order they should be listed. */
    Map<String, String> deviceFacts();

    /** True on a TV box (leanback), false on a phone or tablet. */
    boolean isTv();

    /** Offers `text` (and the picture at `imagePath` when not empty) to the system's share sheet. */
    void share(String text, String imagePath);

    /** Opens this app's page in the store, or its web page when no store app is there. */
    void openStoreReview();

    void vibrate(int milliseconds, int amplitude);

    void openWebPage(String url);

    void schedule(Reminder reminder);

    void cancelReminders();

    void quit();
}
