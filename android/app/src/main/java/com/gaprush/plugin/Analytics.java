package com.gaprush.plugin;

/**
 * The analytics identity the game asks the plug-in for: the analytics app id, the distribution channel
 * and the package type. The game records its sessions and events itself; an analytics SDK of a store
 * build plugs in here.
 */
public interface Analytics {
    String appId();

    String channelName();

    String packageType();
}
