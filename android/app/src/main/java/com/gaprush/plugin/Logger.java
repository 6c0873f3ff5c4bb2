package com.gaprush.plugin;

/** Log lines of the plug-in (android.util.Log in the app, a list in tests). */
public interface Logger {
    void info(String message);

    void warn(String message);
}
