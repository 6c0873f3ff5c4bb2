package com.gaprush.app;

import android.app.AlarmManager;
import android.app.PendingIntent;
import android.content.Context;
import android.content.Intent;
import android.content.SharedPreferences;

import com.gaprush.plugin.Reminder;

/**
 * The scheduled reminders: kept in the app's preferences (alarms do not survive a restart of the device,
 * so ReminderReceiver sets them again from here) and set as inexact alarms, which need no permission and
 * suit a daily nudge. Each reminder has its own alarm, told apart by its number.
 */
final class Reminders {
    private static final String STORE = "reminders";

    private Reminders() {
    }

    static synchronized void add(Context context, Reminder reminder) {
        SharedPreferences store = context.getSharedPreferences(STORE, Context.MODE_PRIVATE);
        int n = store.getInt("count", 0);
        store.edit()
                .putString("title." + n, reminder.title)
                .putString("message." + n, reminder.message)
                .putLong("first." + n, reminder.firstFireMillis)
                .putBoolean("daily." + n, reminder.daily)
                .putInt("count", n + 1)
                .apply();
        setAlarm(context, n, reminder);
    }

    static synchronized void cancelAll(Context context) {
        SharedPreferences store = context.getSharedPreferences(STORE, Context.MODE_PRIVATE);
        AlarmManager alarms = (AlarmManager) context.getSystemService(Context.ALARM_SERVICE);
        int n = store.getInt("count", 0);
        for (int i = 0; i < n; ++i) {
            if (alarms != null) alarms.cancel(alarmIntent(context, i));
        }
        store.edit().clear().apply();
        ReminderReceiver.clearShown(context);
    }

    /** After the device restarted: every stored reminder that still fires is set again. */
    static synchronized void restore(Context context) {
        long now = System.currentTimeMillis();
        for (int i = 0, n = count(context); i < n; ++i) {
            Reminder reminder = get(context, i);
            if (reminder != null && reminder.nextFireAfter(now) > 0) setAlarm(context, i, reminder);
        }
    }

    static int count(Context context) {
        return context.getSharedPreferences(STORE, Context.MODE_PRIVATE).getInt("count", 0);
    }

    static Reminder get(Context context, int n) {
        SharedPreferences store = context.getSharedPreferences(STORE, Context.MODE_PRIVATE);
        if (!store.contains("first." + n)) return null;
        return new Reminder(store.getString("title." + n, ""), store.getString("message." + n, ""),
                store.getLong("first." + n, 0), store.getBoolean("daily." + n, false));
    }

    private static void setAlarm(Context context, int n, Reminder reminder) {
        AlarmManager alarms = (AlarmManager) context.getSystemService(Context.ALARM_SERVICE);
        if (alarms == null) return;
        long next = reminder.nextFireAfter(System.currentTimeMillis());
        if (next < 0) return;
        PendingIntent fire = alarmIntent(context, n);
        if (reminder.daily) alarms.setInexactRepeating(AlarmManager.RTC_WAKEUP, next, AlarmManager.INTERVAL_DAY, fire);
        else alarms.set(AlarmManager.RTC_WAKEUP, next, fire);
    }

    private static PendingIntent alarmIntent(Context context, int n) {
        Intent intent = new Intent(context, ReminderReceiver.class).setAction(ReminderReceiver.ACTION_FIRE)
                .putExtra(ReminderReceiver.EXTRA_NUMBER, n);
        return PendingIntent.getBroadcast(context, n, intent,
                PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_IMMUTABLE);
    }
}
