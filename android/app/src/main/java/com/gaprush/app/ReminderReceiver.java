package com.gaprush.app;

import android.app.Notification;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.os.Build;

import com.gaprush.plugin.Reminder;

/**
 * Posts a reminder when its alarm fires (a tap opens the game) and sets the alarms again after the
 * device has restarted.
 */
public final class ReminderReceiver extends BroadcastReceiver {
    static final String ACTION_FIRE = "com.gaprush.app.REMINDER";
    static final String EXTRA_NUMBER = "number";
    private static final String CHANNEL = "daily";

    @Override
    public void onReceive(Context context, Intent intent) {
        if (Intent.ACTION_BOOT_COMPLETED.equals(intent.getAction())) {
            Reminders.restore(context);
        } else if (ACTION_FIRE.equals(intent.getAction())) {
            int n = intent.getIntExtra(EXTRA_NUMBER, -1);
            Reminder reminder = n < 0 ? null : Reminders.get(context, n);
            if (reminder != null) post(context, n, reminder);
        }
    }

    static void clearShown(Context context) {
        NotificationManager manager = (NotificationManager) context.getSystemService(Context.NOTIFICATION_SERVICE);
        if (manager != null) manager.cancelAll();
    }

    private static void post(Context context, int n, Reminder reminder) {
        NotificationManager manager = (NotificationManager) context.getSystemService(Context.NOTIFICATION_SERVICE);
        if (manager == null) return;
        Notification.Builder builder;
        if (Build.VERSION.SDK_INT >= 26) {
            manager.createNotificationChannel(new NotificationChannel(CHANNEL,
                    context.getString(R.string.reminder_channel), NotificationManager.IMPORTANCE_DEFAULT));
            builder = new Notification.Builder(context, CHANNEL);
        } else {
            builder = new Notification.Builder(context);
        }
        Intent open = new Intent(context, GameActivity.class).addFlags(Intent.FLAG_ACTIVITY_NEW_TASK);
        PendingIntent tap = PendingIntent.getActivity(context, 0, open, PendingIntent.FLAG_IMMUTABLE);
        manager.notify(n, builder.setSmallIcon(R.drawable.ic_launcher)
                .setContentTitle(reminder.title)
                .setContentText(reminder.message)
                .setContentIntent(tap)
                .setAutoCancel(true)
                .build());
    }
}
