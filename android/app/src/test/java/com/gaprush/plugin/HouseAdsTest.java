package com.gaprush.plugin;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.TimeZone;

import org.junit.Test;

public class HouseAdsTest {
    private final Fakes.Presenter presenter = new Fakes.Presenter();
    private final Fakes.Clock clock = new Fakes.Clock();
    private final List<String> heard = new ArrayList<>();

    private HouseAds ads(String zone) {
        return new HouseAds(presenter, clock::get, TimeZone.getTimeZone(zone), new Fakes.Log());
    }

    private AdNetwork.Listener listener(String name) {
        return new AdNetwork.Listener() {
            @Override public void started() { heard.add(name + " started"); }
            @Override public void finished(boolean completed) { heard.add(name + " finished " + completed); }
        };
    }

    @Test
    public void interstitialsWaitForTheQuietStartAndTheGapAfterTheLastOne() {
        HouseAds ads = ads("UTC");
        clock.now = 1_000_000;
        ads.showInterstitial("pause", listener("before init"));
        ads.init();
        clock.now += (HouseAds.QUIET_START_SECONDS - 1) * 1000L;
        ads.showInterstitial("pause", listener("quiet"));
        clock.now += 1000;
        ads.showInterstitial("pause", listener("first"));
        clock.now += 10_000;  // the card stays up for a while; the gap counts from its close
        presenter.close(true);
        clock.now += (HouseAds.INTERSTITIAL_GAP_SECONDS - 1) * 1000L;
        ads.showInterstitial("pause", listener("too soon"));
        clock.now += 1000;
        ads.showInterstitial("pause", listener("second"));
        assertEquals(Arrays.asList("before init finished false", "quiet finished false", "first started",
                "first finished true", "too soon finished false", "second started"), heard);
        assertEquals(Arrays.asList("INTERSTITIAL 5", "INTERSTITIAL 5"), presenter.shown);
    }

    @Test
    public void oneCardAtATimeAndTheBannerStepsAsideForIt() {
        HouseAds ads = ads("UTC");
        ads.init();
        ads.showBanner("");
        assertTrue(presenter.banner);
        ads.showVideo("", listener("video"));
        assertFalse(presenter.banner);
        ads.showVideo("", listener("second video"));
        presenter.close(false);
        assertTrue("the banner comes back", presenter.banner);
        ads.hideBanner();
        ads.showVideo("", listener("third"));
        presenter.close(true);
        assertFalse("a hidden banner stays hidden", presenter.banner);
        assertEquals(Arrays.asList("video started", "second video finished false", "video finished false",
                "third started", "third finished true"), heard);
    }

    @Test
    public void videosAreCappedEachLocalDay() {
        // 23:00 in Tokyo is 14:00 UTC: the cap resets at Tokyo's midnight, an hour later.
        HouseAds ads = ads("Asia/Tokyo");
        clock.now = 14L * 3600 * 1000 + 100 * Reminder.DAY_MILLIS;
        ads.init();
        for (int i = 0; i < HouseAds.VIDEOS_PER_DAY; ++i) {
            assertTrue(ads.isVideoReady(""));
            ads.showVideo("", listener("v"));
            presenter.close(true);
        }
        assertFalse(ads.isVideoReady(""));
        heard.clear();
        ads.showVideo("", listener("over the cap"));
        assertEquals(Arrays.asList("over the cap finished false"), heard);
        clock.now += 3600 * 1000;
        assertTrue("a new day in Tokyo", ads.isVideoReady(""));
    }
}
