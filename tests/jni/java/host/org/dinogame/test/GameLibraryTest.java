package org.dinogame.test;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

import org.dinogame.app.GameActivity;
import org.dinogame.app.GameSurface;
import org.dinogame.app.HostActivity;
import org.dinogame.app.HostLog;

/**
 * The game's own library, loaded and driven as the Android host does. The
 * title screen comes up; the back key there asks for the exit dialog; Play
 * opens the level list, whose back key returns to the title; a picture of the
 * list asks for a full-screen ad; the host's callbacks from another thread
 * take effect on the GL thread. Whatever the game asks of the host, it asks
 * on the GL thread.
 *
 * The screen is 2048 by 1536 pixels, twice the design size, so a design
 * point (x, y) is the screen pixel (2x, 1536 - 2y).
 */
public final class GameLibraryTest {
    static final int BACK = 4;  // KeyEvent.KEYCODE_BACK

    static float sx(float designX) { return designX * 2; }
    static float sy(float designY) { return 1536 - designY * 2; }

    static Path storeFile() {
        return Paths.get(System.getenv("XDG_DATA_HOME"), "dino-game", "store.kv");
    }

    static String store() {
        try {
            return new String(Files.readAllBytes(storeFile()), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return "";
        }
    }

    public static void main(String[] args) {
        Check.run("GameLibraryTest", () -> {
            try {
                Files.deleteIfExists(storeFile());
            } catch (IOException e) {
                throw new AssertionError(e);
            }
            System.loadLibrary(args[0]);
            GlThread gl = new GlThread();
            gl.start();
            gl.exec(() -> GameSurface.nativeInit(2048, 1536));
            gl.frames(120);

            // The title: its back key asks for the exit dialog.
            gl.key(BACK);
            gl.frames(5);
            Check.equal(1, HostLog.count("showExitDialog"), "exit dialogs from the title");

            // Play opens the level list; its back key goes home, where back asks again.
            gl.tap(sx(552), sy(328));
            gl.frames(240);
            gl.key(BACK);
            gl.frames(5);
            Check.equal(1, HostLog.count("showExitDialog"), "exit dialogs from the level list");
            gl.frames(90);
            gl.key(BACK);
            gl.frames(5);
            Check.equal(2, HostLog.count("showExitDialog"), "exit dialogs back on the title");

            // Play again; the third picture (egg 1) asks for a full-screen ad.
            gl.tap(sx(552), sy(328));
            gl.frames(240);
            Check.equal(0, HostLog.count("showFullAd"), "ads before a picture is pressed");
            gl.tap(sx(507), sy(530));
            gl.frames(30);
            Check.equal(1, HostLog.count("showFullAd"), "ads after the egg's picture");

            // The host's callbacks, from a thread of its own, while frames run.
            Thread host = new Thread(() -> {
                for (int i = 0; i < 50; ++i) HostActivity.rewardUser(i % 2 == 0 ? "NotShow" : "Show");
                HostActivity.BannerAdLoaded(50.0f);
                HostActivity.adBannerSize();
                GameActivity.isFileDownloaded("false");
            }, "HostCallbacks");
            host.start();
            gl.frames(120);
            try {
                host.join();
            } catch (InterruptedException e) {
                throw new AssertionError(e);
            }
            gl.frames(5);
            // The download callback stored its folder's flag, on the frame
            // loop; the store saves in the background, and the app leaving
            // the screen waits for the save.
            gl.exec(GameSurface::nativeOnPause);
            Check.equal(true, store().contains("isdownload_Story0 1"), "the stored download flag");
            gl.frames(10);
            gl.exec(GameSurface::nativeOnResume);
            gl.frames(30);

            for (HostLog.Call c : HostLog.calls())
                Check.equal(GlThread.NAME, c.thread, "the thread of " + c);
            gl.finish();
        });
    }
}
