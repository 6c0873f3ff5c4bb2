package com.gaprush.plugin;

import java.util.TimeZone;
import java.util.function.LongSupplier;

/**
 * The game's own adverts, for builds without an ad network: full-screen cards with a countdown and a
 * banner strip, drawn by an {@link AdPresenter}. What it schedules:
 * <ul>
 * <li>one full-screen card at a time; a request while one is up finishes at once, unshown;</li>
 * <li>rewarded videos: ready once adverts are started, at most {@value #VIDEOS_PER_DAY} a local day;</li>
 * <li>interstitials: none in the first {@value #QUIET_START_SECONDS} s after adverts start, then at most
 * one every {@value #INTERSTITIAL_GAP_SECONDS} s counted from the last one's close; one asked for sooner
 * finishes at once, unshown;</li>
 * <li>the banner steps aside while a card is up and comes back after, if it is still wanted.</li>
 * </ul>
 * Native and floating adverts have no house form: asked for, they are logged once and not shown.
 */
public final class HouseAds implements AdNetwork {
    static final int VIDEOS_PER_DAY = 20;
    static final int QUIET_START_SECONDS = 60;
    static final int INTERSTITIAL_GAP_SECONDS = 120;
    static final int VIDEO_SECONDS = 15;
    static final int INTERSTITIAL_SECONDS = 5;

    private final AdPresenter presenter;
    private final LongSupplier nowMillis;
    private final TimeZone zone;
    private final Logger log;

    private boolean started;
    private long startedAt;
    private long lastInterstitialClosed = Long.MIN_VALUE;
    private boolean cardUp;
    private boolean bannerWanted;
    private long videoDay = Long.MIN_VALUE;
    private int videosThatDay;
    private boolean overlayLogged;

    public HouseAds(AdPresenter presenter, LongSupplier nowMillis, TimeZone zone, Logger log) {
        this.presenter = presenter;
        this.nowMillis = nowMillis;
        this.zone = zone;
        this.log = log;
    }

    @Override
    public synchronized void init() {
        if (started) return;
        started = true;
        startedAt = nowMillis.getAsLong();
    }

    @Override
    public synchronized boolean isVideoReady(String placement) {
        return started && !cardUp && videosToday() < VIDEOS_PER_DAY;
    }

    @Override
    public synchronized void showVideo(String placement, Listener listener) {
        if (!isVideoReady(placement)) {
            listener.finished(false);
            return;
        }
        ++videosThatDay;
        showCard(Kind.VIDEO, VIDEO_SECONDS, listener);
    }

    @Override
    public synchronized void showInterstitial(String placement, Listener listener) {
        long now = nowMillis.getAsLong();
        boolean quiet = !started || now - startedAt < QUIET_START_SECONDS * 1000L
                || (lastInterstitialClosed != Long.MIN_VALUE
                        && now - lastInterstitialClosed < INTERSTITIAL_GAP_SECONDS * 1000L);
        if (quiet || cardUp) {
            listener.finished(false);
            return;
        }
        showCard(Kind.INTERSTITIAL, INTERSTITIAL_SECONDS, listener);
    }

    @Override
    public synchronized void showBanner(String placement) {
        bannerWanted = true;
        if (!cardUp) presenter.showBanner();
    }

    @Override
    public synchronized void hideBanner() {
        bannerWanted = false;
        presenter.hideBanner();
    }

    @Override
    public synchronized void showOverlay(String placement, ScreenArea area) {
        if (!overlayLogged) log.info("house adverts have no native or floating form; not shown");
        overlayLogged = true;
    }

    @Override
    public void hideOverlay() {
    }

    private void showCard(Kind kind, int seconds, Listener listener) {
        cardUp = true;
        if (bannerWanted) presenter.hideBanner();
        listener.started();
        presenter.showCard(kind, seconds, watched -> closed(kind, watched, listener));
    }

    private void closed(Kind kind, boolean watched, Listener listener) {
        synchronized (this) {
            cardUp = false;
            if (kind == Kind.INTERSTITIAL) lastInterstitialClosed = nowMillis.getAsLong();
            if (bannerWanted) presenter.showBanner();
        }
        listener.finished(kind == Kind.INTERSTITIAL || watched);
    }

    private int videosToday() {
        long now = nowMillis.getAsLong();
        long day = Math.floorDiv(now + zone.getOffset(now), Reminder.DAY_MILLIS);
        if (day != videoDay) {
            videoDay = day;
            videosThatDay = 0;
        }
        return videosThatDay;
    }
}
