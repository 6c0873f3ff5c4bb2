package com.gaprush.app;

import android.annotation.SuppressLint;
import android.app.Activity;
import android.app.AlertDialog;
import android.app.UiModeManager;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.content.res.Configuration;
import android.net.Uri;
import android.os.Build;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.provider.Settings;

import androidx.core.content.FileProvider;

import com.gaprush.plugin.DeviceServices;
import com.gaprush.plugin.Logger;
import com.gaprush.plugin.Reminder;

import java.io.File;
import java.io.IOException;
import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;

/**
 * The device's services with stock Android APIs. The game calls on its own thread; whatever touches the
 * activity's views or starts another activity moves to the UI thread.
 *
 * What it cannot do: open a page where no app handles it (many TV boxes have no browser; in TV mode the
 * game shows addresses as QR codes instead), share a picture from outside the game's data folder (the
 * text goes alone), or vibrate a device without a motor; each is logged, or quietly skipped.
 */
final class AndroidServices implements DeviceServices {
    private final Activity activity;
    private final Logger log;

    AndroidServices(Activity activity, Logger log) {
        this.activity = activity;
        this.log = log;
    }

    @SuppressLint("HardwareIds")  // the id of this app on this device, not a hardware id; kept by the game
    @Override
    public String deviceId() {
        String id = Settings.Secure.getString(activity.getContentResolver(), Settings.Secure.ANDROID_ID);
        return id == null ? "" : id;
    }

    @Override
    public Map<String, String> deviceFacts() {
        Map<String, String> facts = new LinkedHashMap<>();
        facts.put("os", "Android");
        facts.put("osVersion", Build.VERSION.RELEASE);
        facts.put("sdk", Integer.toString(Build.VERSION.SDK_INT));
        facts.put("manufacturer", Build.MANUFACTURER);
        facts.put("model", Build.MODEL);
        facts.put("locale", Locale.getDefault().toLanguageTag());
        return facts;
    }

    @Override
    public boolean isTv() {
        UiModeManager modes = (UiModeManager) activity.getSystemService(Context.UI_MODE_SERVICE);
        return (modes != null && modes.getCurrentModeType() == Configuration.UI_MODE_TYPE_TELEVISION)
                || activity.getPackageManager().hasSystemFeature(PackageManager.FEATURE_LEANBACK);
    }

    @Override
    public void share(String text, String imagePath) {
        Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("text/plain");
        if (!text.isEmpty()) send.putExtra(Intent.EXTRA_TEXT, text);
        Uri picture = imagePath.isEmpty() ? null : sharedPicture(imagePath);
        if (picture != null) {
            send.setType("image/png");
            send.putExtra(Intent.EXTRA_STREAM, picture);
            send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        }
        if (text.isEmpty() && picture == null) return;
        Intent chooser = Intent.createChooser(send, activity.getString(R.string.share_title));
        activity.runOnUiThread(() -> start(chooser, "share sheet"));
    }

    /** The picture as the file provider offers it, when it lies in the game's own data folder. */
    private Uri sharedPicture(String path) {
        try {
            File file = new File(path).getCanonicalFile();
            String folder = activity.getFilesDir().getCanonicalPath() + File.separator;
            if (!file.getPath().startsWith(folder) || !file.isFile()) {
                log.warn("share: picture outside the game's folder or missing: " + path);
                return null;
            }
            return FileProvider.getUriForFile(activity, activity.getPackageName() + ".share", file);
        } catch (IOException | IllegalArgumentException e) {
            log.warn("share: picture not offered: " + e.getMessage());
            return null;
        }
    }

    @Override
    public void openStoreReview() {
        String name = activity.getPackageName();
        activity.runOnUiThread(() -> {
            try {
                activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse("market://details?id=" + name)));
            } catch (ActivityNotFoundException noStore) {
                start(new Intent(Intent.ACTION_VIEW, Uri.parse("https://play.google.com/store/apps/details?id=" + name)),
                        "store page");
            }
        });
    }

    @Override
    public void vibrate(int milliseconds, int amplitude) {
        Vibrator vibrator = (Vibrator) activity.getSystemService(Context.VIBRATOR_SERVICE);
        if (vibrator == null || !vibrator.hasVibrator()) return;
        if (Build.VERSION.SDK_INT >= 26) {
            int amp = amplitude < 0 ? VibrationEffect.DEFAULT_AMPLITUDE : amplitude;
            vibrator.vibrate(VibrationEffect.createOneShot(milliseconds, amp));
        } else {
            vibrator.vibrate(milliseconds);
        }
    }

    @Override
    public void openWebPage(String url) {
        activity.runOnUiThread(() -> start(new Intent(Intent.ACTION_VIEW, Uri.parse(url)), "browser"));
    }

    @Override
    public void schedule(Reminder reminder) {
        Reminders.add(activity, reminder);
    }

    @Override
    public void cancelReminders() {
        Reminders.cancelAll(activity);
    }

    /** Leaves the game: SDL tells the game it is ending, and the game saves before the process goes. */
    @Override
    public void quit() {
        activity.runOnUiThread(activity::finish);
    }

    /** The house leaderboard: this device's best score. */
    void showBest(String board, long best) {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
                .setTitle(R.string.leaderboard_title)
                .setMessage(activity.getString(R.string.leaderboard_best, best))
                .setPositiveButton(R.string.ok, null)
                .show());
    }

    private void start(Intent intent, String what) {
        try {
            activity.startActivity(intent);
        } catch (ActivityNotFoundException e) {
            log.warn("no app on this device opens the " + what);
        }
    }
}
