package org.dinogame.app;

/**
 * The glue an activity's GL surface calls, on its GL thread: the surface's
 * size, one frame with the seconds since the last, touches in screen pixels,
 * keys with Android key codes, and pause and resume.
 */
public final class GameSurface {
    private GameSurface() {}

    public static native void nativeInit(int width, int height);
    public static native void nativeRender(double seconds);
    public static native void nativeTouchBegan(int id, float x, float y);
    public static native void nativeTouchMoved(int id, float x, float y);
    public static native void nativeTouchEnded(int id, float x, float y);
    public static native void nativeTouchCancelled(int id, float x, float y);
    public static native void nativeKeyDown(int keyCode);
    public static native void nativeKeyUp(int keyCode);
    public static native void nativeOnPause();
    public static native void nativeOnResume();

    /** The platform's URL opener: web and store pages. */
    public static boolean openURL(String url) {
        HostLog.record("openURL", url);
        return true;
    }
}
