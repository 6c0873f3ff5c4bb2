package com.gaprush.app;

import android.Manifest;
import android.content.pm.PackageManager;
import android.os.Build;
import android.os.Bundle;

import com.brenmor.NativePluginBase;
import com.gaprush.plugin.CallbackQueue;
import com.gaprush.plugin.HouseAds;
import com.gaprush.plugin.HouseAnalytics;
import com.gaprush.plugin.HouseLeaderboard;
import com.gaprush.plugin.HouseLogin;
import com.gaprush.plugin.Logger;
import com.gaprush.plugin.PluginCore;

import java.io.File;
import java.util.TimeZone;

import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's, which runs the game's C++ (libmain.so) on its own thread, with the plug-in
 * installed before that thread starts. The house services stand where a store build's SDKs would.
 */
public class GameActivity extends SDLActivity {
    private static final int ASK_NOTIFICATIONS = 1;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        installPlugin();
        super.onCreate(savedInstanceState);
        askForNotifications();
    }

    private void installPlugin() {
        Logger log = new AndroidLogger();
        CallbackQueue callbacks = new CallbackQueue(log);
        AndroidServices device = new AndroidServices(this, log);
        HouseAds ads = new HouseAds(new HouseAdCard(this), System::currentTimeMillis, TimeZone.getDefault(), log);
        HouseLeaderboard leaderboard = new HouseLeaderboard(new File(getFilesDir(), "leaderboard.properties"),
                device::showBest, log);
        NativePluginBase.install(new PluginCore(device, ads, new HouseLogin(device, callbacks, log),
                new HouseAnalytics(BuildConfig.ANALYTICS_APP_ID, BuildConfig.CHANNEL, BuildConfig.PACKAGE_TYPE),
                leaderboard, callbacks, log, System::currentTimeMillis));
    }

    /** Android 13 asks the player before an app may post the daily reminder. */
    private void askForNotifications() {
        if (Build.VERSION.SDK_INT < 33) return;
        if (checkSelfPermission(Manifest.permission.POST_NOTIFICATIONS) == PackageManager.PERMISSION_GRANTED) return;
        requestPermissions(new String[] {Manifest.permission.POST_NOTIFICATIONS}, ASK_NOTIFICATIONS);
    }
}
