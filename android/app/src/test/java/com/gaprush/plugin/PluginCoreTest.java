package com.gaprush.plugin;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.TimeZone;

import org.junit.Before;
import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/** The method table as the game calls it, over recording services and the house ads and login. */
public class PluginCoreTest {
    @Rule public TemporaryFolder folder = new TemporaryFolder();

    private final Fakes.Log log = new Fakes.Log();
    private final Fakes.Device device = new Fakes.Device();
    private final Fakes.Presenter presenter = new Fakes.Presenter();
    private final Fakes.Clock clock = new Fakes.Clock();
    private final Fakes.Receiver game = new Fakes.Receiver();
    private final List<String> boards = new ArrayList<>();
    private PluginCore plugin;

    @Before
    public void setUp() {
        CallbackQueue callbacks = new CallbackQueue(log);
        HouseAds ads = new HouseAds(presenter, clock::get, TimeZone.getTimeZone("UTC"), log);
        HouseLeaderboard board = new HouseLeaderboard(new File(folder.getRoot(), "best.properties"),
                (id, best) -> boards.add(id + "=" + best), log);
        plugin = new PluginCore(device, ads, new HouseLogin(device, callbacks, log),
                new HouseAnalytics("td-1", "store", "apk"), board, callbacks, log, clock::get);
        plugin.setCallback(game);
    }

    @Test
    public void initAnswersTheConfigurationOfAPhoneOrATvBox() {
        plugin.init(1);
        device.tv = true;
        plugin.init(2);
        String config = "\"CanAutoLogin\":false,\"SupportQuit\":true,\"SupportReview\":true,\"UseZuno\":false,"
                + "\"ZunoAppID\":\"\",\"IsTavro\":false}}";
        assertEquals(Arrays.asList("cb 1 {\"Config\":{\"TypeName\":\"android\"," + config,
                "cb 2 {\"Config\":{\"TypeName\":\"android-tv\"," + config), game.got);
    }

    @Test
    public void identityAndDeviceInfo() {
        device.id = "  a1b2 ";
        assertEquals("a1b2", plugin.getDeviceID());
        device.id = null;
        assertEquals("", plugin.getDeviceID());
        assertEquals("{\"platform\":\"android\",\"model\":\"Box \\\"4K\\\"\",\"os\":\"14\"}", plugin.getDeviceInfo());
        assertEquals("td-1 store apk", plugin.getTDAppID() + " " + plugin.getChannelName() + " " + plugin.getPkgType());
    }

    @Test
    public void theGuestLoginAnswersAndLogoutRaisesTheEvent() {
        plugin.login(null, 4);
        device.id = "";
        plugin.login("{}", 5);
        plugin.connectSNS("facebook", 6);
        plugin.logout();
        assertEquals(Arrays.asList(
                "cb 4 {\"Status\":true,\"type\":\"guest\",\"openid\":\"a1b2\",\"token\":\"\"}",
                "cb 5 {\"Status\":false,\"Error\":\"no device id\"}",
                "cb 6 {\"Status\":false,\"Error\":\"no facebook in this build\"}",
                "ev User.Logout {}"), game.got);
    }

    @Test
    public void onlyWebAddressesOpen() {
        String[] open = {"https://gaprush.example/help", "HTTP://host/x?a=1"};
        String[] refused = {null, "", "https://", "http:///etc/passwd", "file:///data/x", "intent://scan#Intent;end",
            "javascript:alert(1)", "https://a b", "market://details?id=x"};
        for (String url : open) plugin.openWebView(url);
        for (String url : refused) plugin.openWebView(url);
        assertEquals(Arrays.asList("web https://gaprush.example/help", "web HTTP://host/x?a=1"), device.did);
        assertEquals(refused.length, log.lines.size());
    }

    @Test
    public void vibrationIsKeptToWhatAPhoneAccepts() {
        int[][] cases = {{200, 128}, {200, 0}, {200, 300}, {0, 100}, {-5, 100}, {60000, 255}};
        for (int[] c : cases) plugin.vibrator(c[0], c[1]);
        assertEquals(Arrays.asList("vibrate 200 128", "vibrate 200 -1", "vibrate 200 -1", "vibrate 5000 255"),
                device.did);
    }

    @Test
    public void shareSendsTextAndAddressTogetherBesideThePicture() {
        plugin.share("", "/data/ScreenShot.png", "");
        plugin.share("My score", "", "https://x.example");
        plugin.share(null, null, null);
        assertEquals(Arrays.asList("share  | /data/ScreenShot.png", "share My score https://x.example | "), device.did);
        assertEquals(1, log.lines.size());
    }

    @Test
    public void theDailyReminderForATimePassedTodayFiresFirstTomorrow() {
        long day = Reminder.DAY_MILLIS;
        clock.now = 10 * day + day / 2;                     // noon
        plugin.localNotification("T", "M", 10 * day + day / 4, true);   // 06:00 today, daily
        plugin.localNotification("T", "M", 10 * day + day / 4, false);  // 06:00 today, once: past
        plugin.localNotification("T", "M", 10 * day + 3 * day / 4, false);  // 18:00 today, once
        assertEquals(2, device.reminders.size());
        assertEquals(11 * day + day / 4, device.reminders.get(0).firstFireMillis);
        assertTrue(device.reminders.get(0).daily);
        assertEquals(10 * day + 3 * day / 4, device.reminders.get(1).firstFireMillis);
        plugin.cleanNotification();
        assertEquals(Collections.singletonList("cancel"), device.did);
    }

    @Test
    public void advertsAnswerTheirStartAndFinishIdsOnceEach() {
        plugin.initAds();
        assertTrue(plugin.isVideoAdsReady(""));
        plugin.showVideoAds("gaincoin", 7, 8);
        assertFalse("one card at a time", plugin.isVideoAdsReady(""));
        presenter.close(true);
        plugin.showVideoAds("", 9, 10);
        presenter.close(false);
        plugin.showInterAds("pause", 11, 12);  // within the quiet start: not shown, still finished
        assertEquals(Arrays.asList("cb 7 {}", "cb 8 {\"Status\":true}", "cb 9 {}", "cb 10 {\"Status\":false}",
                "cb 12 {\"Status\":false}"), game.got);
    }

    @Test
    public void malformedAdvertAreasAreLoggedAndTheLeaderboardKeepsTheBest() {
        plugin.showNativeAds("", "0.1|0.2|oops|0.3");
        assertTrue(log.lines.get(0).contains("malformed"));
        plugin.initLeaderboard();
        plugin.reportLeaderboard("score", "250");
        plugin.reportLeaderboard("score", "120");
        plugin.reportLeaderboard("score", "lots");
        plugin.showLeaderboard("score");
        assertEquals(Collections.singletonList("score=250"), boards);
    }

    @Test
    public void screenAreasParseFromTheGamesText() {
        ScreenArea area = ScreenArea.parse("0.1|0.2|0.8|0.25");
        assertEquals(0.1f, area.left, 0);
        assertEquals(0.25f, area.height, 0);
        for (String bad : new String[] {null, "", "0.1|0.2|0.8", "0.1|0.2|0.8|0.2|1", "a|b|c|d", "0|0|0|0.5",
                "0|0|NaN|1", "0|0|1|Infinity"}) {
            assertNull(bad, ScreenArea.parse(bad));
        }
    }
}
