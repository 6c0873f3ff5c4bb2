package com.gaprush.plugin;

/**
 * A local notification: when it first fires (Unix milliseconds) and whether it fires again every day at
 * that time. The game passes the daily reminder as today's time of day, also when that has passed
 * today: a daily reminder then fires first tomorrow; a one-off in the past is not shown at all.
 */
public final class Reminder {
    static final long DAY_MILLIS = 24L * 60 * 60 * 1000;

    public final String title;
    public final String message;
    public final long firstFireMillis;
    public final boolean daily;

    public Reminder(String title, String message, long firstFireMillis, boolean daily) {
        this.title = title == null ? "" : title;
        this.message = message == null ? "" : message;
        this.firstFireMillis = firstFireMillis;
        this.daily = daily;
    }

    /**
     * The reminder as asked for at `nowMillis`: a daily one moved on by whole days to its next time
     * after now; null for a one-off whose time has passed.
     */
    public static Reminder asked(String title, String message, long timeMillis, boolean daily, long nowMillis) {
        if (timeMillis > nowMillis) return new Reminder(title, message, timeMillis, daily);
        if (!daily) return null;
        long days = (nowMillis - timeMillis) / DAY_MILLIS + 1;
        return new Reminder(title, message, timeMillis + days * DAY_MILLIS, true);
    }

    /** The next time it fires after `nowMillis`, or -1 when a one-off has fired. */
    public long nextFireAfter(long nowMillis) {
        if (firstFireMillis > nowMillis) return firstFireMillis;
        if (!daily) return -1;
        return asked(title, message, firstFireMillis, true, nowMillis).firstFireMillis;
    }
}
