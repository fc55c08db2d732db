package org.dinogame.test;

/** A host method that throws: the native side must clear the exception. */
public final class Thrower {
    private Thrower() {}

    public static void boom() {
        throw new IllegalStateException("the host failed on purpose");
    }
}
