package org.dinogame.test;

import org.dinogame.app.HostLog;

/**
 * The JNI host backend: look-ups that fail answer "missing", strings cross
 * both ways, bools come back, a throwing method is survived, and a thread
 * the native code started finds the application's classes through the
 * class loader kept at load time (it is not on the system class path).
 */
public final class HostProbeTest {
    static final String ACTIVITY = "org/dinogame/app/HostActivity";

    public static void main(String[] args) {
        Check.run("HostProbeTest", () -> {
            System.loadLibrary("dino_jni_probe");
            for (boolean nativeThread : new boolean[] {false, true}) {
                String where = nativeThread ? " from a native thread" : " from a Java thread";
                int before = HostLog.count("showFullAd");
                Check.equal(HostProbe.CALLED, HostProbe.call(ACTIVITY, "showFullAd", "()V", null, nativeThread),
                            "showFullAd" + where);
                Check.equal(before + 1, HostLog.count("showFullAd"), "showFullAd reached the host" + where);
                Check.equal(HostProbe.TRUE,
                            HostProbe.call(ACTIVITY, "isRewardedVideoLoaded", "()Z", null, nativeThread),
                            "a bool answer" + where);
                Check.equal(HostProbe.FALSE,
                            HostProbe.call("org/dinogame/app/ConnectivityHelper", "isConnectedToInternet", "()Z",
                                           null, nativeThread),
                            "a false answer" + where);
                Check.equal(HostProbe.MISSING,
                            HostProbe.call("org/dinogame/app/NoSuchActivity", "showFullAd", "()V", null, nativeThread),
                            "a missing class" + where);
                Check.equal(HostProbe.MISSING,
                            HostProbe.call(ACTIVITY, "noSuchMethod", "()V", null, nativeThread),
                            "a missing method" + where);
                Check.equal(HostProbe.MISSING,
                            HostProbe.call(ACTIVITY, "showFullAd", "(Ljava/lang/String;)V", "x", nativeThread),
                            "a method with another signature" + where);
                Check.equal(HostProbe.CALLED,
                            HostProbe.call("org/dinogame/test/Thrower", "boom", "()V", null, nativeThread),
                            "a method that throws" + where);
                String text = "level \u00E9 \uD83E\uDD95" + where;
                Check.equal(HostProbe.CALLED,
                            HostProbe.call(ACTIVITY, "logLevelStart", "(Ljava/lang/String;)V", text, nativeThread),
                            "a string argument" + where);
                java.util.List<HostLog.Call> calls = HostLog.calls();
                Check.equal(text, calls.get(calls.size() - 1).argument, "the string as the host got it" + where);
            }
            // Many calls in one native frame: every local reference is released
            // (-Xcheck:jni reports a frame that keeps more than its capacity).
            int before = HostLog.count("showFullAd");
            Check.equal(500, HostProbe.callMany(500), "calls made in one frame");
            Check.equal(before + 500, HostLog.count("showFullAd"), "calls that reached the host");
        });
    }
}
