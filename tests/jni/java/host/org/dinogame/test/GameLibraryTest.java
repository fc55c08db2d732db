package org.dinogame.test;

import org.dinogame.app.GameActivity;
import org.dinogame.app.GameSurface;
import org.dinogame.app.HostActivity;
import org.dinogame.app.HostLog;

/**
 * The game's own library, loaded and driven as the Android host does: it
 * starts, draws frames, takes taps, the back key, a trip to the background
 * and the host's callbacks from another thread. Whatever the game asks of
 * the host, it asks on the GL thread.
 */
public final class GameLibraryTest {
    public static void main(String[] args) {
        Check.run("GameLibraryTest", () -> {
            System.loadLibrary(args[0]);
            GlThread gl = new GlThread();
            gl.start();
            gl.exec(() -> GameSurface.nativeInit(2048, 1536));
            gl.frames(120);
            gl.tap(1024, 768);
            gl.frames(60);
            gl.key(4);  // KEYCODE_BACK
            gl.frames(30);
            gl.exec(GameSurface::nativeOnPause);
            gl.frames(10);
            gl.exec(GameSurface::nativeOnResume);
            gl.frames(30);

            Thread host = new Thread(() -> {
                for (int i = 0; i < 50; ++i) HostActivity.rewardUser(i % 2 == 0 ? "NotShow" : "Show");
                HostActivity.BannerAdLoaded(50.0f);
                HostActivity.adBannerSize();
                GameActivity.isFileDownloaded("true");
            }, "HostCallbacks");
            host.start();
            gl.frames(120);
            try {
                host.join();
            } catch (InterruptedException e) {
                throw new AssertionError(e);
            }
            gl.frames(5);

            for (HostLog.Call c : HostLog.calls())
                Check.equal(GlThread.NAME, c.thread, "the thread of " + c);
            gl.finish();
        });
    }
}
