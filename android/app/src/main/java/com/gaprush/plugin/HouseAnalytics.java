package com.gaprush.plugin;

/** The analytics identity of a build without an analytics SDK: the values the build was made with. */
public final class HouseAnalytics implements Analytics {
    private final String appId;
    private final String channel;
    private final String packageType;

    public HouseAnalytics(String appId, String channel, String packageType) {
        this.appId = appId == null ? "" : appId;
        this.channel = channel == null ? "" : channel;
        this.packageType = packageType == null ? "" : packageType;
    }

    @Override public String appId() { return appId; }
    @Override public String channelName() { return channel; }
    @Override public String packageType() { return packageType; }
}
