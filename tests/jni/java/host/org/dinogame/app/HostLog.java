package org.dinogame.app;

import java.util.ArrayList;
import java.util.List;

/** Every call the native library made of the host, with the thread it came on. */
public final class HostLog {
    public static final class Call {
        public final String method;
        public final String argument;  // null for a call without one
        public final String thread;

        Call(String method, String argument, String thread) {
            this.method = method;
            this.argument = argument;
            this.thread = thread;
        }

        @Override
        public String toString() {
            return method + (argument == null ? "" : "(" + argument + ")") + " on " + thread;
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    private HostLog() {}

    static synchronized void record(String method, String argument) {
        calls.add(new Call(method, argument, Thread.currentThread().getName()));
        HostLog.class.notifyAll();
    }

    public static synchronized List<Call> calls() {
        return new ArrayList<>(calls);
    }

    public static synchronized int count(String method) {
        int n = 0;
        for (Call c : calls) if (c.method.equals(method)) ++n;
        return n;
    }
}
