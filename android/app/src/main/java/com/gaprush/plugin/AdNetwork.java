package com.gaprush.plugin;

/**
 * Advertising as the game asks for it. A store build's ad SDK plugs in here; the house implementation
 * (HouseAds) shows the game's own cards. Every full-screen request ends in exactly one
 * {@link Listener#finished}, also when nothing could be shown, because the game holds its clock until then.
 */
public interface AdNetwork {
    enum Kind { VIDEO, INTERSTITIAL }

    interface Listener {
        void started();

        /** `completed`: a video watched to its end, an interstitial shown; false when nothing was shown. */
        void finished(boolean completed);
    }

    void init();

    boolean isVideoReady(String placement);

    void showVideo(String placement, Listener listener);

    void showInterstitial(String placement, Listener listener);

    void showBanner(String placement);

    void hideBanner();

    /** An advert over a part of the screen; `area` is null when the game's rectangle text was malformed. */
    void showOverlay(String placement, ScreenArea area);

    void hideOverlay();
}
