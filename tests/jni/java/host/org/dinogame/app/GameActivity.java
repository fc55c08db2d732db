package org.dinogame.app;

/** The app's own activity: story downloads. */
public final class GameActivity {
    private GameActivity() {}

    public static native void isFileDownloaded(String done);

    public static void downloadFile(String name) { HostLog.record("downloadFile", name); }
}
