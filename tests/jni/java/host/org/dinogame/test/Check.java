package org.dinogame.test;

/** The few assertions the JVM tests need. */
final class Check {
    private Check() {}

    static void isTrue(boolean condition, String what) {
        if (!condition) throw new AssertionError(what);
    }

    static void equal(Object expected, Object actual, String what) {
        boolean same = expected == null ? actual == null : expected.equals(actual);
        if (!same) throw new AssertionError(what + ": expected <" + expected + "> but was <" + actual + ">");
    }

    /** Runs the test body; prints the outcome and ends the VM with 0 or 1. */
    static void run(String name, Runnable body) {
        try {
            body.run();
            System.out.println("PASS " + name);
            System.exit(0);
        } catch (Throwable t) {
            System.out.println("FAIL " + name + ": " + t.getMessage());
            t.printStackTrace(System.out);
            System.exit(1);
        }
    }
}
