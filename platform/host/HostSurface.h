#pragma once
// What a host's drawing surface drives: the Android activity's GL surface
// (through the JNI glue) and the desktop window. Every call comes on the
// frame thread, the thread that renders the frames.
//
// Touches arrive in screen pixels (y down, origin top-left) and reach the
// game in design space through the view's exact-fit stretch.
#include "platform/events/Event.h"

namespace platform {

class HostSurface {
public:
    static constexpr double kPictureWait = 0.5;  // seconds

    // The surface exists with this size in pixels. The first time it makes
    // the GL view (when the director has none), lets a scene change wait up
    // to half a second for the next scene's pictures (Director.h: the frames
    // meanwhile show the leaving scene, instead of one frame that stalls
    // while they decode), has the store save in the background
    // (KeyValueStore.h: no frame waits for the disk), has pictures decode
    // at a background priority (TextureCache.h: the frames go first), and
    // launches the application;
    // later (the surface was made again, the window was resized) the view
    // stays and only its frame size changes. Sizes below 1 are taken as 1.
    void init(int width, int height);
    bool isLaunched() const { return launched_; }

    // One frame of `seconds`; a negative or non-finite time counts as 0.
    void frame(double seconds);

    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);

    // The game's key codes (the back key is KEY_BACK, 6).
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    // An Android key code in the game's terms; KEY_NONE for keys the game
    // does not know (logged once per code).
    static KeyCode fromAndroidKey(int androidKeyCode);

    // The app leaves the screen (or comes back): a held touch is cancelled,
    // then the application goes to the background, and the store's saves
    // are waited for. A second pause without a
    // resume, or a resume without a pause, does nothing; so does either one
    // before the launch.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

private:
    bool launched_ = false;
    bool paused_ = false;
};

} // namespace platform
