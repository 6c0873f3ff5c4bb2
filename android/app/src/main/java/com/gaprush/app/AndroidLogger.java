package com.gaprush.app;

import android.util.Log;

import com.gaprush.plugin.Logger;

/** The plug-in's log lines in the system log, under the tag "gaprush". */
final class AndroidLogger implements Logger {
    private static final String TAG = "gaprush";

    @Override
    public void info(String message) {
        Log.i(TAG, message);
    }

    @Override
    public void warn(String message) {
        Log.w(TAG, message);
    }
}
