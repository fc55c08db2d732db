package org.dinogame.test;

/** The host-call layer on its own, as the probe library exposes it. */
final class HostProbe {
    static final int MISSING = -1;
    static final int CALLED = 0;   // a "V" method
    static final int TRUE = 1;     // a "Z" method's answers
    static final int FALSE = 2;

    private HostProbe() {}

    /** One host call; arg null for none; from a thread the native code starts when asked. */
    static native int call(String cls, String method, String sig, String arg, boolean fromNativeThread);

    /** n calls of showFullAd within one native frame. */
    static native int callMany(int n);
}
