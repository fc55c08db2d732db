package org.dinogame.test;

import java.util.ArrayList;
import java.util.List;

import org.dinogame.app.GameActivity;
import org.dinogame.app.GameSurface;
import org.dinogame.app.HostActivity;
import org.dinogame.app.HostLog;

/**
 * Loads the library (built without the game, so that the demo
 * runs; its name is the argument) as the Android host does and drives it through
 * the surface's natives on a GL thread, while a second thread sends the
 * host's callbacks. Checks, on the Java side, what the library asked of the
 * host and on which thread.
 *
 * The screen is 2048 by 1536 pixels, twice the design size, so a design
 * point (x, y) is the screen pixel (2x, 1536 - 2y). The running screen is the
 * demo's: a button from 412 to 612 across and 284 to 484 up.
 */
public final class DemoLibraryTest {
    static final int BACK = 4;         // KeyEvent.KEYCODE_BACK
    static final int VOLUME_UP = 24;   // a key the game does not use
    static final int CALLBACKS = 300;

    static float sx(float designX) { return designX * 2; }
    static float sy(float designY) { return 1536 - designY * 2; }

    static List<HostLog.Call> echoes(String prefix) {
        List<HostLog.Call> out = new ArrayList<>();
        for (HostLog.Call c : HostLog.calls())
            if (c.method.equals("logLevelStart") && c.argument.startsWith(prefix)) out.add(c);
        return out;
    }

    public static void main(String[] args) {
        Check.run("DemoLibraryTest", () -> {
            System.loadLibrary(args[0]);
            Check.equal(0, HostLog.calls().size(), "host calls before the surface exists");

            GlThread gl = new GlThread();
            gl.start();
            gl.exec(() -> GameSurface.nativeInit(2048, 1536));
            gl.frames(3);

            // A tap on the button asks for an ad; taps beside it do nothing.
            gl.tap(sx(450), sy(300));
            Check.equal(1, HostLog.count("showFullAd"), "ads after a tap on the button");
            gl.tap(sx(300), sy(300));
            gl.tap(sx(700), sy(300));
            Check.equal(1, HostLog.count("showFullAd"), "ads after taps beside the button");

            // The back key (Android's code) asks for the exit dialog; other keys are ignored.
            gl.key(BACK);
            gl.key(VOLUME_UP);
            Check.equal(1, HostLog.count("showExitDialog"), "exit dialogs after the back key");

            // Pausing with a finger on the button cancels the touch; nothing runs until resumed.
            gl.exec(() -> GameSurface.nativeTouchBegan(0, sx(500), sy(400)));
            gl.frames(1);
            gl.exec(GameSurface::nativeOnPause);
            Check.equal(1, echoes("touch cancelled").size(), "touches cancelled by the pause");
            gl.tap(sx(500), sy(400));
            Check.equal(1, HostLog.count("showFullAd"), "ads while in the background");
            gl.exec(GameSurface::nativeOnResume);
            gl.tap(sx(500), sy(400));
            Check.equal(2, HostLog.count("showFullAd"), "ads after coming back");

            // The host's callbacks arrive on another thread while frames run;
            // the game answers each one on the GL thread, in order.
            Thread host = new Thread(() -> {
                for (int i = 0; i < CALLBACKS; ++i) HostActivity.rewardUser("r" + i);
                HostActivity.rewardUser("dino \uD83E\uDD96 \u00FC");
                HostActivity.BannerAdLoaded(50.0f);
                HostActivity.adBannerSize();
                GameActivity.isFileDownloaded("false");
            }, "HostCallbacks");
            host.start();
            int frames = 0;
            while (echoes("isFileDownloaded").isEmpty() && frames < 100000) {
                gl.frames(1);
                ++frames;
            }
            try {
                host.join();
            } catch (InterruptedException e) {
                throw new AssertionError(e);
            }
            gl.frames(1);

            List<HostLog.Call> rewards = echoes("rewardUser ");
            Check.equal(CALLBACKS + 1, rewards.size(), "rewardUser callbacks answered");
            for (int i = 0; i < CALLBACKS; ++i)
                Check.equal("rewardUser r" + i, rewards.get(i).argument, "callback " + i + " in order");
            Check.equal("rewardUser dino \uD83E\uDD96 \u00FC", rewards.get(CALLBACKS).argument,
                        "text beyond ASCII both ways");
            Check.equal("isFileDownloaded false", echoes("isFileDownloaded").get(0).argument, "download callback");
            for (HostLog.Call c : HostLog.calls())
                Check.equal(GlThread.NAME, c.thread, "the thread of " + c);

            gl.finish();
        });
    }
}
