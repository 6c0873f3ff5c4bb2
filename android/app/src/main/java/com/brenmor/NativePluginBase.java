package com.brenmor;

import com.gaprush.plugin.PluginCore;

/**
 * The plug-in object the game reaches through its Java bridge: the static {@link #ins()} and every method
 * of the game's method table, each by its exact name and argument types. Each forwards to the method of
 * the same name of {@link PluginCore}, which holds the logic without Android; GameActivity installs the
 * core, made over the app's Android services, before SDL starts the game.
 */
public final class NativePluginBase {
    private static volatile NativePluginBase instance;

    private final PluginCore core;

    private NativePluginBase(PluginCore core) {
        this.core = core;
    }

    public static void install(PluginCore core) {
        instance = new NativePluginBase(core);
    }

    /** The plug-in; installed by the activity's onCreate, which runs before the game's first call. */
    public static NativePluginBase ins() {
        return instance;
    }

    public void setCallback(NativeDelegate d) { core.setCallback(d); }
    public void init(int cb) { core.init(cb); }
    public String getDeviceID() { return core.getDeviceID(); }
    public String getTDAppID() { return core.getTDAppID(); }
    public String getChannelName() { return core.getChannelName(); }
    public String getPkgType() { return core.getPkgType(); }
    public String getDeviceInfo() { return core.getDeviceInfo(); }
    public void login(String ext, int cb) { core.login(ext, cb); }
    public void logout() { core.logout(); }
    public void openUserCenter() { core.openUserCenter(); }
    public void quit() { core.quit(); }
    public void openWebView(String url) { core.openWebView(url); }
    public void review() { core.review(); }
    public void initAds() { core.initAds(); }
    public boolean isVideoAdsReady(String placement) { return core.isVideoAdsReady(placement); }
    public void showVideoAds(String placement, int start, int finish) { core.showVideoAds(placement, start, finish); }
    public void showInterAds(String placement, int start, int finish) { core.showInterAds(placement, start, finish); }
    public void showBannerAds(String placement) { core.showBannerAds(placement); }
    public void hideBannerAds() { core.hideBannerAds(); }
    public void showNativeAds(String placement, String info) { core.showNativeAds(placement, info); }
    public void hideNativeAds() { core.hideNativeAds(); }
    public void showFloatAds(String placement, String info) { core.showFloatAds(placement, info); }
    public void hideFloatAds() { core.hideFloatAds(); }
    public void initLeaderboard() { core.initLeaderboard(); }
    public void showLeaderboard(String id) { core.showLeaderboard(id); }
    public void reportLeaderboard(String id, String score) { core.reportLeaderboard(id, score); }
    public void share(String text, String imagePath, String url) { core.share(text, imagePath, url); }
    public void vibrator(int duration, int amplitude) { core.vibrator(duration, amplitude); }

    public void localNotification(String title, String message, long time, boolean isRepeatDay) {
        core.localNotification(title, message, time, isRepeatDay);
    }

    public void cleanNotification() { core.cleanNotification(); }
    public void connectSNS(String snsName, int cb) { core.connectSNS(snsName, cb); }
}
