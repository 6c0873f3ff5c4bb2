package com.gaprush.bridge;

import com.brenmor.NativeDelegate;

/**
 * The callback receiver the game hands the plug-in. Any thread may call it: the native side only queues
 * the answer, and the game delivers it on its main thread at its next frame. The receiver token tells the
 * game which of its receivers this proxy stands for, so answers for a replaced receiver are dropped.
 */
public final class NativeDelegateProxy implements NativeDelegate {
    private final long receiver;

    public NativeDelegateProxy(long receiver) {
        this.receiver = receiver;
    }

    @Override
    public void onCallback(int id, String content) {
        nativeOnCallback(receiver, id, content);
    }

    @Override
    public void onEvent(String evt, String content) {
        nativeOnEvent(receiver, evt, content);
    }

    private static native void nativeOnCallback(long receiver, int id, String content);

    private static native void nativeOnEvent(long receiver, String evt, String content);
}
