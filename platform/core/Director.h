#pragma once
// The director: owns the frame loop, the running scene and the scene stack,
// the scheduler, the action manager and the event dispatcher.
//
// One frame (mainLoop): the runOnFrameThread queue is drained, the frame
// listeners run, queued input is delivered, the scheduler ticks with dt (actions, updates, timers), a pending
// scene change is applied, the running scene is drawn, and the autorelease
// pool is emptied.
//
// Scene changes asked for during a frame take effect after that frame's tick.
// During a transition both scenes keep ticking and input is not dispatched; the
// incoming scene enters when the transition starts, the outgoing one exits and
// is cleaned up when it ends. A pushed-over scene pauses when the push ends
// and resumes on pop. A change asked for by a scene that is already leaving is
// ignored with a log line. replaceScene over pushed scenes unwinds the stack.
//
// Waiting for the next scene's pictures (setPictureWait, off unless a host
// turns it on). A scene entered without a transition (a replace or a push)
// shows its pictures in its very first frame, and a scene names thirty or
// forty of them, decoding on the texture cache's threads since its set-up
// asked for them (TextureCache.h). With a wait set, such a change waits for
// them: in the frame that asked and in each frame after, the frame thread
// gives the decoding threads the frame's first half (what the update has not
// used of it); while pictures are still decoding after that, the frame draws
// the leaving scene as it stands, without ticking it (it has nothing more to
// do, and a timer of its own must not fire meanwhile), and the change is
// looked at again next frame. Once the pictures are in, or the wait is used
// up, the change goes ahead as it would have, so the game sees the same
// ticks in the same order, only some frames later. Input stays off meanwhile,
// as for any change waiting. Pops (the scene under has its pictures) and
// transitions (the pictures decode while they play) never wait. With no
// wait (the fixed-clock harness), a change goes ahead in the frame that
// asked, whatever the timing, so that runs repeat exactly.
//
// Pictures after a scene change: once a replace or a pop has left a new scene
// running, at the end of that frame (after the autorelease pool is emptied)
// the texture cache lets go of the pictures only it still holds that the gone
// scene asked for (TextureCache.h says which); a push lets go of nothing.
//
// Destroying the director (the end of a run, at any frame) first exits and
// cleans up every scene that entered: the running one, both scenes of a
// transition under way and the stack. Then the scenes and the changes still
// waiting are let go, then whatever an action or a listener still holds, and
// only then the scheduler and the dispatcher, so that no node outlives the
// services it unregisters from.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {

class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TransitionScene;

class Director {
public:
    static Director* getInstance();
    // The director if it exists; never creates one.
    static Director* peekInstance();
    // Destroys the director and everything it holds (tests and shutdown).
    static void destroyInstance();

    // --- view -----------------------------------------------------------
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }
    // The frame size until a design resolution is set, the design size after.
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // How long, at most, a replace or push without a transition waits for
    // the pictures the next scene is decoding (see above); 0, the default,
    // never waits.
    void setPictureWait(double seconds) { pictureWait_ = seconds > 0 ? seconds : 0; }
    double getPictureWait() const { return pictureWait_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // --- scenes ---------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return running_; }
    // The scene the child sees: the running one, or the incoming scene of a
    // running transition.
    Scene* getActiveScene() const;
    size_t getSceneStackSize() const { return stack_.size(); }
    // The stack, bottom first (the top is the scene the child sees).
    const std::vector<Scene*>& getSceneStack() const { return stack_; }
    bool isInTransition() const;
    bool hasPendingSceneChange() const { return pending_.kind != Request::NONE; }

    // --- frame loop -----------------------------------------------------
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // One frame of dt seconds (does nothing while the animation is stopped).
    void mainLoop(double dt);
    uint64_t getTotalFrames() const { return frames_; }
    // What the last frame cost, in seconds on the steady clock: its update
    // (input, the tick and a scene change) and its draw, with the pictures
    // let go after a scene change. The frame queue and the frame listeners
    // (probes, the recording audio's clock) are left out. For the frame
    // benchmarks; the game never reads it.
    struct FrameCost {
        double update = 0, draw = 0;
    };
    const FrameCost& getLastFrameCost() const { return lastCost_; }
    // Seconds of frame time since the director was made.
    double getTotalTime() const { return totalTime_; }
    // Safe from any thread, with or without a director: runs fn on the frame
    // thread at the start of the next frame. False (fn dropped) while no
    // director exists; work still waiting when the director goes is dropped.
    // The queue is the process's own, not the director's, so that a caller
    // never touches a director the frame thread may be destroying.
    static bool runOnFrameThread(std::function<void()> fn);

    // Input, delivered at the start of the next frame (design space, y up).
    void queueTouchBegan(int id, const Vec2& p);
    void queueTouchMoved(int id, const Vec2& p);
    void queueTouchEnded(int id, const Vec2& p);
    void queueTouchCancelled();
    void queueKeyPressed(int keyCode);
    void queueKeyReleased(int keyCode);

    // Called at the start of each frame, before input and the tick, with dt,
    // also while the director is paused (the recording audio clock).
    int addFrameListener(std::function<void(double)> fn);
    void removeFrameListener(int handle);
    // Called whenever a new scene becomes the running one (not transitions).
    int addSceneListener(std::function<void(Scene*)> fn);
    void removeSceneListener(int handle);

    Scheduler& getScheduler() { return *scheduler_; }
    EventDispatcher& getEventDispatcher() { return *dispatcher_; }
    // The renderer the frame is drawn with (the software renderer unless told
    // otherwise); nullptr draws nothing.
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* getRenderer() const { return renderer_; }
    // Draws the running scene into the renderer now (also done every frame).
    void drawScene();

    // Called by a transition when its time is up.
    void finishTransition(TransitionScene* t);

    // The node whose action, timer or listener is running right now, so that
    // a scene change can be traced to the scene that asked for it.
    class CallerScope {
    public:
        explicit CallerScope(const Node* n);
        ~CallerScope();
    private:
        const Node* previous_;
    };
    static const Node* currentCaller();

private:
    Director();
    ~Director();
    struct Request {
        enum Kind { NONE, REPLACE, PUSH, POP } kind = NONE;
        Scene* scene = nullptr;
        uint64_t askedAt = 0;  // the frame it was asked in
    };
    struct QueuedInput {
        enum Kind { BEGAN, MOVED, ENDED, CANCELLED, KEY_DOWN, KEY_UP } kind;
        int id;
        Vec2 p;
    };
    bool requestFromLeavingScene() const;
    void request(Request::Kind kind, Scene* scene);
    void applyPending();
    void apply(const Request& r);
    void enter(Scene* s);
    void exitAndCleanup(Scene* s, bool cleanup);
    void unwindCovered();
    void setRunning(Scene* s);
    // A scene arrives on top by `kind` (a Request::Kind): what its pictures
    // and the gone scene's mean for the texture cache.
    void noteArrival(int kind, const Scene* scene, uint64_t askedAt);
    void deliverInput();
    // Whether the pending change may go ahead in this frame (see "Waiting
    // for the next scene's pictures"), waiting for pictures up to the
    // frame's first half from `frameStart` (steady clock, seconds).
    bool pendingMayGoAhead(double frameStart);

    GLView* view_ = nullptr;
    Scheduler* scheduler_;
    EventDispatcher* dispatcher_;
    Renderer* renderer_ = nullptr;
    double animationInterval_ = 1.0 / 60.0;
    double pictureWait_ = 0;
    bool holding_ = false;   // the pending change waited for pictures last frame
    double holdingSince_ = 0;  // steady clock, seconds
    bool displayStats_ = false;
    bool animating_ = true;
    bool paused_ = false;
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    FrameCost lastCost_;

    // The texture cache's letting go at the end of this frame: pictures last
    // asked for in frames [from, to); none while `to` is 0.
    struct Release {
        uint64_t from = 0, to = 0;
    };
    Release release_;
    uint64_t transitionAskedAt_ = 0;             // the frame the transition under way was asked in
    std::map<const Scene*, uint64_t> pushedAt_;  // a pushed scene: the frame its push was asked in
    std::vector<Scene*> stack_;  // retained; the top is the scene the child sees
    Scene* running_ = nullptr;   // retained; the top of the stack or a transition
    Request pending_;
    Request afterTransition_;

    std::vector<QueuedInput> input_;
    std::vector<std::pair<int, std::function<void(double)>>> frameListeners_;
    std::vector<std::pair<int, std::function<void(Scene*)>>> sceneListeners_;
    int nextListener_ = 1;
};

} // namespace platform
