package com.gaprush.plugin;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertThrows;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import java.util.Collections;
import java.util.List;

import org.junit.Test;

public class JsonAndQueueTest {
    @Test
    public void stringsAreEscapedSoAnyTextRoundTrips() {
        String[][] cases = {
            {"plain", "\"plain\""},
            {"say \"hi\"", "\"say \\\"hi\\\"\""},
            {"back\\slash", "\"back\\\\slash\""},
            {"two\nlines\ttab\r", "\"two\\nlines\\ttab\\r\""},
            {"bell\u0007", "\"bell\\u0007\""},
            {"line\u2028sep", "\"line\\u2028sep\""},
            {"漢字 and 😀", "\"漢字 and 😀\""},
        };
        for (String[] c : cases) {
            assertEquals(c[0], "{\"k\":" + c[1] + "}", Json.object().put("k", c[0]).toString());
        }
    }

    @Test
    public void membersKeepTheirOrderAndOnlyJsonValuesAreTaken() {
        String text = Json.object().put("b", true).put("a", 3).put("n", null).put("o", Json.object().put("x", 1L))
                .toString();
        assertEquals("{\"b\":true,\"a\":3,\"n\":null,\"o\":{\"x\":1}}", text);
        assertThrows(IllegalArgumentException.class, () -> Json.object().put("k", new Object()));
        assertThrows(IllegalArgumentException.class, () -> Json.object().put("k", Double.NaN));
    }

    @Test
    public void answersBeforeTheReceiverAreHeldThenDeliveredInOrder() {
        Fakes.Log log = new Fakes.Log();
        CallbackQueue queue = new CallbackQueue(log);
        queue.answer(2, "{\"a\":1}");
        queue.event("User.Logout", "{}");
        queue.answer(1, "{}");
        Fakes.Receiver game = new Fakes.Receiver();
        queue.setReceiver(game);
        queue.answer(3, "{}");
        assertEquals(Arrays.asList("cb 2 {\"a\":1}", "ev User.Logout {}", "cb 1 {}", "cb 3 {}"), game.got);
    }

    @Test
    public void anIdIsAnsweredOnceAndNoCallbackIsNeverAnswered() {
        Fakes.Log log = new Fakes.Log();
        CallbackQueue queue = new CallbackQueue(log);
        Fakes.Receiver game = new Fakes.Receiver();
        queue.setReceiver(game);
        queue.answer(5, "{\"Status\":true}");
        queue.answer(5, "{\"Status\":false}");
        queue.answer(-1, "{}");
        assertEquals(Collections.singletonList("cb 5 {\"Status\":true}"), game.got);
        assertTrue(log.lines.get(0).contains("already answered"));
    }

    @Test
    public void answersFromManyThreadsAllArriveEachThreadInItsOrder() throws InterruptedException {
        CallbackQueue queue = new CallbackQueue(new Fakes.Log());
        Fakes.Receiver game = new Fakes.Receiver();
        Thread[] threads = new Thread[4];
        for (int t = 0; t < threads.length; ++t) {
            final int base = t * 1000;
            threads[t] = new Thread(() -> {
                for (int i = 0; i < 250; ++i) queue.answer(base + i, "{}");
            });
            threads[t].start();
            if (t == 1) queue.setReceiver(game);  // some answers come before the receiver, some after
        }
        for (Thread t : threads) t.join();
        List<String> got = game.got;
        assertEquals(1000, got.size());
        for (int t = 0; t < threads.length; ++t) {
            int last = -1;
            for (String line : got) {
                int id = Integer.parseInt(line.split(" ")[1]);
                if (id / 1000 != t) continue;
                assertTrue("thread " + t + " out of order", id > last);
                last = id;
            }
        }
    }
}
