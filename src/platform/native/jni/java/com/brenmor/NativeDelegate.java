package com.brenmor;

/** What the plug-in calls back: a one-shot answer by callback id, and named events. */
public interface NativeDelegate {
    void onCallback(int id, String content);

    void onEvent(String evt, String content);
}
