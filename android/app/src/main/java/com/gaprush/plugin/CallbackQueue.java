package com.gaprush.plugin;

import com.brenmor.NativeDelegate;

import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * Where the plug-in's answers go: one-shot callbacks by id and named events, handed to the game's
 * receiver in the order they were raised, from whatever thread raised them. Answers raised before the
 * game has given a receiver (an advert network finishing early, say) are held and handed over, in order,
 * when it does. An id is answered at most once (a card closed twice answers once); a negative id means
 * the game passed no callback and is never answered.
 */
public final class CallbackQueue {
    private NativeDelegate receiver;
    private final List<Runnable> held = new ArrayList<>();
    private final Set<Integer> answered = new HashSet<>();
    private final Logger log;

    public CallbackQueue(Logger log) {
        this.log = log;
    }

    public synchronized void setReceiver(NativeDelegate receiver) {
        this.receiver = receiver;
        if (receiver == null) return;
        List<Runnable> due = new ArrayList<>(held);
        held.clear();
        for (Runnable delivery : due) delivery.run();
    }

    /** Answers callback `id` with the text of a JSON object. */
    public synchronized void answer(int id, String content) {
        if (id < 0) return;
        if (!answered.add(id)) {
            log.warn("callback " + id + " was already answered; dropped");
            return;
        }
        deliver(() -> receiver.onCallback(id, content));
    }

    public synchronized void event(String name, String content) {
        deliver(() -> receiver.onEvent(name, content));
    }

    private void deliver(Runnable delivery) {
        if (receiver == null) held.add(delivery);
        else delivery.run();
    }
}
