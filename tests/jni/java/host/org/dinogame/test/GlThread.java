package org.dinogame.test;

import java.util.concurrent.BlockingQueue;
import java.util.concurrent.FutureTask;
import java.util.concurrent.LinkedBlockingQueue;

import org.dinogame.app.GameSurface;

/**
 * The GL thread of an activity's surface: every call into the surface's
 * natives runs here, in order, as GLSurfaceView.queueEvent would have it.
 */
final class GlThread extends Thread {
    static final String NAME = "GLThread";
    static final double FRAME = 1.0 / 60.0;

    private final BlockingQueue<Runnable> work = new LinkedBlockingQueue<>();
    private volatile boolean running = true;

    GlThread() {
        super(NAME);
        setDaemon(true);
    }

    @Override
    public void run() {
        while (running) {
            try {
                work.take().run();
            } catch (InterruptedException e) {
                return;
            }
        }
    }

    /** Runs the task on the GL thread and waits for it. */
    void exec(Runnable task) {
        FutureTask<Void> f = new FutureTask<>(task, null);
        work.add(f);
        try {
            f.get();
        } catch (Exception e) {
            throw new AssertionError("the GL thread failed: " + e, e);
        }
    }

    void frames(int n) {
        exec(() -> {
            for (int i = 0; i < n; ++i) GameSurface.nativeRender(FRAME);
        });
    }

    /** A touch down in one frame and up in the next, in screen pixels. */
    void tap(float x, float y) {
        exec(() -> GameSurface.nativeTouchBegan(0, x, y));
        frames(1);
        exec(() -> GameSurface.nativeTouchEnded(0, x, y));
        frames(1);
    }

    void key(int androidCode) {
        exec(() -> GameSurface.nativeKeyDown(androidCode));
        frames(1);
        exec(() -> GameSurface.nativeKeyUp(androidCode));
        frames(1);
    }

    void finish() {
        exec(() -> running = false);
    }
}
