// What the desktop stand-in of the native SDK answers, and a log of the calls it got. The
// settings start from the system properties ridgeline.sdk.answer (a code, or "none" for no
// answer at all), ridgeline.sdk.channel and ridgeline.sdk.delayMs, and tests change them with
// configure().
package com.ridgeline.sim;

import com.veltis.Interface.NativeCallback;
import java.util.ArrayList;
import java.util.List;

public final class SdkSimulation {
    private static int answer = 1;
    private static boolean answers = true;
    private static int channel = 0;
    private static int delayMs = 100;
    private static final List<String> calls = new ArrayList<>();

    static {
        String a = System.getProperty("ridgeline.sdk.answer", "1");
        if (a.equals("none")) {
            answers = false;
        } else {
            answer = Integer.parseInt(a);
        }
        channel = Integer.getInteger("ridgeline.sdk.channel", 0);
        delayMs = Integer.getInteger("ridgeline.sdk.delayMs", 100);
    }

    private SdkSimulation() {}

    // answers == 0: requests are never answered.
    public static synchronized void configure(int answerCode, int answersAtAll, int channelCode, int delay) {
        answer = answerCode;
        answers = answersAtAll != 0;
        channel = channelCode;
        delayMs = delay;
    }

    public static synchronized int channel() { return channel; }

    public static synchronized void record(String method) { calls.add(method); }

    // The methods called since the last call of this, in order, separated by commas.
    public static synchronized String takeCalls() {
        String joined = String.join(",", calls);
        calls.clear();
        return joined;
    }

    // Holds the callback on a thread of its own until the answer is sent; no callback, no answer.
    public static void request(String method, NativeCallback callback) {
        final int code;
        final int delay;
        final boolean answering;
        synchronized (SdkSimulation.class) {
            calls.add(method);
            code = answer;
            delay = delayMs;
            answering = answers && callback != null;
        }
        if (!answering) return;
        Thread t = new Thread(() -> {
            try {
                Thread.sleep(delay);
            } catch (InterruptedException e) {
                return;
            }
            callback.onResult(code);
        }, "sdk-answer-" + method);
        t.setDaemon(true);
        t.start();
    }
}
