package com.gaprush.plugin;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertSame;
import static org.junit.Assert.assertTrue;

import com.brenmor.NativeDelegate;
import com.brenmor.NativePluginBase;

import java.io.File;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.Arrays;
import java.util.TimeZone;

import org.junit.Rule;
import org.junit.Test;
import org.junit.rules.TemporaryFolder;

/**
 * The plug-in object as the game's bridge finds it: the static "ins" and each method of the table by its
 * exact name and Java types (a wrong type is a method the bridge never finds on the phone).
 */
public class MethodTableTest {
    @Rule public TemporaryFolder folder = new TemporaryFolder();

    private static final Class<?> S = String.class;
    private static final Object[][] TABLE = {
        {"setCallback", void.class, NativeDelegate.class},
        {"init", void.class, int.class},
        {"getDeviceID", S}, {"getTDAppID", S}, {"getChannelName", S}, {"getPkgType", S}, {"getDeviceInfo", S},
        {"login", void.class, S, int.class},
        {"logout", void.class}, {"openUserCenter", void.class}, {"quit", void.class},
        {"openWebView", void.class, S}, {"review", void.class}, {"initAds", void.class},
        {"isVideoAdsReady", boolean.class, S},
        {"showVideoAds", void.class, S, int.class, int.class},
        {"showInterAds", void.class, S, int.class, int.class},
        {"showBannerAds", void.class, S}, {"hideBannerAds", void.class},
        {"showNativeAds", void.class, S, S}, {"hideNativeAds", void.class},
        {"showFloatAds", void.class, S, S}, {"hideFloatAds", void.class},
        {"initLeaderboard", void.class}, {"showLeaderboard", void.class, S},
        {"reportLeaderboard", void.class, S, S},
        {"share", void.class, S, S, S},
        {"vibrator", void.class, int.class, int.class},
        {"localNotification", void.class, S, S, long.class, boolean.class},
        {"cleanNotification", void.class},
        {"connectSNS", void.class, S, int.class},
    };

    @Test
    public void everyMethodOfTheTableIsThereWithItsJavaTypes() throws Exception {
        Method ins = NativePluginBase.class.getMethod("ins");
        assertTrue(Modifier.isStatic(ins.getModifiers()));
        assertSame(NativePluginBase.class, ins.getReturnType());
        for (Object[] row : TABLE) {
            Class<?>[] params = Arrays.copyOfRange(row, 2, row.length, Class[].class);
            Method method = NativePluginBase.class.getMethod((String) row[0], params);
            assertEquals((String) row[0], row[1], method.getReturnType());
            assertTrue((String) row[0], Modifier.isPublic(method.getModifiers()));
        }
    }

    @Test
    public void theInstalledPluginAnswersThroughItsCore() {
        Fakes.Log log = new Fakes.Log();
        Fakes.Device device = new Fakes.Device();
        CallbackQueue callbacks = new CallbackQueue(log);
        NativePluginBase.install(new PluginCore(device,
                new HouseAds(new Fakes.Presenter(), () -> 0L, TimeZone.getTimeZone("UTC"), log),
                new HouseLogin(device, callbacks, log), new HouseAnalytics("id", "ch", "apk"),
                new HouseLeaderboard(new File(folder.getRoot(), "b"), (id, best) -> { }, log), callbacks, log,
                () -> 0L));
        Fakes.Receiver game = new Fakes.Receiver();
        NativePluginBase.ins().setCallback(game);
        NativePluginBase.ins().login("{}", 3);
        assertEquals("a1b2", NativePluginBase.ins().getDeviceID());
        assertEquals(1, game.got.size());
        assertTrue(game.got.get(0).startsWith("cb 3 {\"Status\":true"));
    }
}
