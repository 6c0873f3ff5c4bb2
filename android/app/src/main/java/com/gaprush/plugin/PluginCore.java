package com.gaprush.plugin;

import com.brenmor.NativeDelegate;

import java.util.Locale;
import java.util.Map;
import java.util.function.LongSupplier;

/**
 * The plug-in's method table without Android: com.brenmor.NativePluginBase forwards each method the game
 * calls by name to the method of the same name here, which answers from the device, advertising, login,
 * analytics and leaderboard services and posts callbacks and events through the {@link CallbackQueue}.
 * Outside input is checked here: web pages open only for http and https addresses, vibration is kept to
 * the range a phone accepts, a one-off reminder in the past is dropped.
 */
public final class PluginCore {
    /** The longest vibration the game can ask for, in milliseconds. */
    static final int MAX_VIBRATION_MILLIS = 5000;

    private final DeviceServices device;
    private final AdNetwork ads;
    private final PlatformLogin login;
    private final Analytics analytics;
    private final HouseLeaderboard leaderboard;
    private final CallbackQueue callbacks;
    private final Logger log;
    private final LongSupplier nowMillis;

    public PluginCore(DeviceServices device, AdNetwork ads, PlatformLogin login, Analytics analytics,
            HouseLeaderboard leaderboard, CallbackQueue callbacks, Logger log, LongSupplier nowMillis) {
        this.device = device;
        this.ads = ads;
        this.login = login;
        this.analytics = analytics;
        this.leaderboard = leaderboard;
        this.callbacks = callbacks;
        this.log = log;
        this.nowMillis = nowMillis;
    }

    public void setCallback(NativeDelegate receiver) {
        callbacks.setReceiver(receiver);
    }

    /** Answers with the plug-in's configuration and the signed-in player, if any. */
    public void init(int cb) {
        Json config = Json.object()
                .put("TypeName", device.isTv() ? "android-tv" : "android")
                .put("CanAutoLogin", false)
                .put("SupportQuit", true)
                .put("SupportReview", true)
                .put("UseZuno", false)
                .put("ZunoAppID", "")
                .put("IsTavro", false);
        StringBuilder answer = new StringBuilder("{\"Config\":").append(config);
        String saved = login.savedLogin();
        if (saved != null) answer.append(",\"LoginData\":").append(saved);
        callbacks.answer(cb, answer.append('}').toString());
    }

    public String getDeviceID() {
        String id = device.deviceId();
        return id == null ? "" : id.trim();
    }

    public String getTDAppID() { return analytics.appId(); }
    public String getChannelName() { return analytics.channelName(); }
    public String getPkgType() { return analytics.packageType(); }

    public String getDeviceInfo() {
        Json info = Json.object().put("platform", device.isTv() ? "android-tv" : "android");
        for (Map.Entry<String, String> fact : device.deviceFacts().entrySet()) info.put(fact.getKey(), fact.getValue());
        return info.toString();
    }

    public void login(String ext, int cb) {
        login.login(ext == null || ext.isEmpty() ? "{}" : ext, answer -> callbacks.answer(cb, answer));
    }

    public void logout() { login.logout(); }
    public void openUserCenter() { login.openUserCenter(); }
    public void quit() { device.quit(); }

    public void openWebView(String url) {
        if (!isWebAddress(url)) {
            log.warn("not a web address, not opened: " + url);
            return;
        }
        device.openWebPage(url);
    }

    public void review() { device.openStoreReview(); }
    public void initAds() { ads.init(); }
    public boolean isVideoAdsReady(String placement) { return ads.isVideoReady(orEmpty(placement)); }

    public void showVideoAds(String placement, int start, int finish) {
        ads.showVideo(orEmpty(placement), listener(start, finish));
    }

    public void showInterAds(String placement, int start, int finish) {
        ads.showInterstitial(orEmpty(placement), listener(start, finish));
    }

    public void showBannerAds(String placement) { ads.showBanner(orEmpty(placement)); }
    public void hideBannerAds() { ads.hideBanner(); }
    public void showNativeAds(String placement, String info) { overlay(placement, info); }
    public void hideNativeAds() { ads.hideOverlay(); }
    public void showFloatAds(String placement, String info) { overlay(placement, info); }
    public void hideFloatAds() { ads.hideOverlay(); }
    public void initLeaderboard() { leaderboard.load(); }
    public void showLeaderboard(String id) { leaderboard.show(orEmpty(id)); }
    public void reportLeaderboard(String id, String score) { leaderboard.report(orEmpty(id), score); }

    /** The text and the address go out together as one message; the picture beside them when given. */
    public void share(String text, String imagePath, String url) {
        String message = (orEmpty(text) + " " + orEmpty(url)).trim();
        String image = orEmpty(imagePath);
        if (message.isEmpty() && image.isEmpty()) {
            log.warn("share with nothing to share");
            return;
        }
        device.share(message, image);
    }

    /** `duration` in milliseconds; `amplitude` 1-255, or anything else for the device's default. */
    public void vibrator(int duration, int amplitude) {
        if (duration <= 0) return;
        int amp = amplitude >= 1 && amplitude <= 255 ? amplitude : -1;
        device.vibrate(Math.min(duration, MAX_VIBRATION_MILLIS), amp);
    }

    public void localNotification(String title, String message, long time, boolean isRepeatDay) {
        Reminder reminder = Reminder.asked(title, message, time, isRepeatDay, nowMillis.getAsLong());
        if (reminder == null) {
            log.info("one-off reminder for a time already past; not scheduled");
            return;
        }
        device.schedule(reminder);
    }

    public void cleanNotification() { device.cancelReminders(); }

    public void connectSNS(String snsName, int cb) {
        login.connect(orEmpty(snsName), answer -> callbacks.answer(cb, answer));
    }

    private AdNetwork.Listener listener(int start, int finish) {
        return new AdNetwork.Listener() {
            @Override
            public void started() {
                callbacks.answer(start, "{}");
            }

            @Override
            public void finished(boolean completed) {
                callbacks.answer(finish, Json.status(completed));
            }
        };
    }

    private void overlay(String placement, String info) {
        ScreenArea area = ScreenArea.parse(info);
        if (area == null) log.warn("advert area is malformed: " + info);
        ads.showOverlay(orEmpty(placement), area);
    }

    /** An http or https address with a host part and no blanks ("intent:" and "file:" are refused). */
    static boolean isWebAddress(String url) {
        if (url == null || url.chars().anyMatch(Character::isWhitespace)) return false;
        String lower = url.toLowerCase(Locale.ROOT);
        for (String scheme : new String[] {"https://", "http://"}) {
            if (lower.startsWith(scheme)) return lower.length() > scheme.length() && lower.charAt(scheme.length()) != '/';
        }
        return false;
    }

    private static String orEmpty(String text) {
        return text == null ? "" : text;
    }
}
