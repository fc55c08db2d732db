#include "platform/core/Director.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/actions/ActionManager.h"
#include "platform/core/GLView.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/events/EventDispatcher.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/TextureCache.h"
#include "platform/transitions/TransitionScene.h"

namespace platform {

namespace {
Director*& instanceSlot() {
    static Director* d = nullptr;
    return d;
}

// The work other threads hand to the frame loop (runOnFrameThread): the
// process's one lock. It belongs to no director, so a host thread never
// reads the director's pointer, which the frame thread makes and destroys;
// it is open while a director exists to drain it, and what waits in it when
// that director goes is dropped.
struct FrameQueue {
    std::mutex mutex;
    bool open = false;
    std::vector<std::function<void()>> work;
};
FrameQueue& frameQueue() {
    static FrameQueue* q = new FrameQueue();  // never destroyed: a host thread may call at exit
    return *q;
}
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
const Node*& callerSlot() {
    static const Node* n = nullptr;
    return n;
}
} // namespace

Director::CallerScope::CallerScope(const Node* n) : previous_(callerSlot()) { callerSlot() = n; }
Director::CallerScope::~CallerScope() { callerSlot() = previous_; }
const Node* Director::currentCaller() { return callerSlot(); }

Director* Director::getInstance() {
    if (!instanceSlot()) instanceSlot() = new Director();
    return instanceSlot();
}

Director* Director::peekInstance() { return instanceSlot(); }

void Director::destroyInstance() {
    Director* d = instanceSlot();
    if (!d) return;
    delete d;
    instanceSlot() = nullptr;
}

Director::Director()
    : scheduler_(new Scheduler()), dispatcher_(new EventDispatcher()), renderer_(&Renderer::instance()) {
    FrameQueue& q = frameQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.open = true;
}

Director::~Director() {
    // Nothing more is handed over; what waits is dropped (outside the lock,
    // as the work may hold anything).
    std::vector<std::function<void()>> dropped;
    {
        FrameQueue& q = frameQueue();
        std::lock_guard<std::mutex> lock(q.mutex);
        q.open = false;
        dropped.swap(q.work);
    }
    dropped.clear();

    // Teardown, in an order where nothing outlives what it calls.
    // 1. Every scene that entered exits and is cleaned up (its actions stop,
    //    its timers and listeners go): the running one, both scenes of a
    //    transition under way, and the stack. Nodes that die from here on
    //    still find the scheduler and the dispatcher.
    std::vector<Scene*> scenes;
    auto add = [&scenes](Scene* s) {
        if (s && std::find(scenes.begin(), scenes.end(), s) == scenes.end()) scenes.push_back(s);
    };
    add(running_);
    if (auto* t = dynamic_cast<TransitionScene*>(running_)) {
        add(t->getInScene());
        add(t->getOutScene());
    }
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) add(*it);
    for (Scene* s : scenes) s->retain();
    for (Scene* s : scenes)
        if (s->isRunning()) s->onExit();
    for (Scene* s : scenes) s->cleanup();

    // 2. The scenes go, with the changes that were still waiting.
    if (pending_.scene) pending_.scene->release();
    if (afterTransition_.scene) afterTransition_.scene->release();
    pending_ = afterTransition_ = Request();
    for (Scene* s : stack_) s->release();
    stack_.clear();
    if (running_) running_->release();
    running_ = nullptr;
    for (Scene* s : scenes) s->release();
    AutoreleasePool::instance().clear();

    // 3. What an action or a listener still holds (a node outside every
    //    scene) goes while both services exist.
    scheduler_->actionManager().removeAllActions();
    AutoreleasePool::instance().clear();
    dispatcher_->removeAllEventListeners();
    AutoreleasePool::instance().clear();
    if (view_) view_->release();
    view_ = nullptr;
    AutoreleasePool::instance().clear();

    // 4. The services go last. The director stops being the instance first,
    //    so that a destructor still running below finds no director rather
    //    than a half-deleted one.
    instanceSlot() = nullptr;
    delete dispatcher_;
    delete scheduler_;
    dispatcher_ = nullptr;
    scheduler_ = nullptr;
}

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Size Director::getWinSize() const {
    if (!view_) return Size(1024, 768);
    return view_->hasDesignResolution() ? view_->getDesignResolutionSize() : view_->getFrameSize();
}

Scene* Director::getActiveScene() const {
    if (auto* t = dynamic_cast<TransitionScene*>(running_)) return t->getInScene();
    return running_;
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(running_) != nullptr; }

// --- scene changes -------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || !stack_.empty()) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    stack_.push_back(scene);
    setRunning(scene);
    enter(scene);
}

void Director::replaceScene(Scene* scene) { request(Request::REPLACE, scene); }
void Director::pushScene(Scene* scene) { request(Request::PUSH, scene); }
void Director::popScene() { request(Request::POP, nullptr); }

bool Director::requestFromLeavingScene() const {
    const Node* caller = currentCaller();
    Scene* callerScene = caller ? caller->getScene() : nullptr;
    if (auto* t = dynamic_cast<TransitionScene*>(running_)) {
        return callerScene && callerScene == t->getOutScene();
    }
    return false;
}

void Director::request(Request::Kind kind, Scene* scene) {
    if (kind != Request::POP && !scene) return;
    if (!running_ && stack_.empty()) {
        if (kind == Request::POP) return;
        runWithScene(scene);
        return;
    }
    if (isInTransition()) {
        if (requestFromLeavingScene()) {
            log("Director: a scene change asked for by a leaving scene is ignored");
            return;
        }
        // The incoming scene asks to move on: that waits for the transition.
        if (afterTransition_.kind != Request::NONE) {
            log("Director: a scene change is already waiting; this one is ignored");
            return;
        }
        if (scene) scene->retain();
        afterTransition_ = Request{kind, scene, frames_};
        return;
    }
    if (pending_.kind != Request::NONE) {
        log("Director: a scene change asked for by a leaving scene is ignored");
        return;
    }
    if (scene) scene->retain();
    pending_ = Request{kind, scene, frames_};
}

void Director::setRunning(Scene* s) {
    if (s) s->retain();
    if (running_) running_->release();
    running_ = s;
}

void Director::enter(Scene* s) {
    if (!s->isRunning()) s->onEnter();
    s->onEnterTransitionDidFinish();
    std::vector<std::pair<int, std::function<void(Scene*)>>> ls = sceneListeners_;
    for (auto& [h, fn] : ls) {
        (void)h;
        fn(s);
    }
}

void Director::exitAndCleanup(Scene* s, bool cleanup) {
    if (s->isRunning()) {
        s->onExitTransitionDidStart();
        s->onExit();
    }
    if (cleanup) s->cleanup();
}

void Director::unwindCovered() {
    // The scenes left on the stack are covered ones (exited, paused): dropped.
    while (!stack_.empty()) {
        Scene* s = stack_.front();
        stack_.erase(stack_.begin());
        exitAndCleanup(s, true);
        s->release();
    }
}

void Director::applyPending() {
    // A finished transition may release a waiting request; apply at most a few.
    for (int guard = 0; guard < 4 && pending_.kind != Request::NONE; ++guard) {
        Request r = pending_;
        pending_ = Request();
        apply(r);
        if (r.scene) r.scene->release();
    }
}

void Director::apply(const Request& r) {
    Scene* top = stack_.empty() ? nullptr : stack_.back();
    if (r.kind == Request::POP) {
        if (stack_.size() <= 1) {
            log("Director: popScene with no scene under the running one is ignored");
            return;
        }
        stack_.pop_back();
        exitAndCleanup(top, true);
        // The popped scene's pictures: those asked for while it was on top.
        auto pushed = pushedAt_.find(top);
        release_ = {pushed == pushedAt_.end() ? r.askedAt : pushed->second, r.askedAt};
        if (pushed != pushedAt_.end()) pushedAt_.erase(pushed);
        Scene* under = stack_.back();
        setRunning(under);
        top->release();
        enter(under);
        return;
    }
    if (auto* t = dynamic_cast<TransitionScene*>(r.scene)) {
        t->setOutScene(top);
        t->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(r.kind)));
        transitionAskedAt_ = r.askedAt;
        setRunning(t);
        t->onEnter();
        return;
    }
    if (top) {
        if (r.kind == Request::REPLACE) {
            stack_.pop_back();
            exitAndCleanup(top, true);
            top->release();
            unwindCovered();
        } else {
            top->onExitTransitionDidStart();
            top->onExit();
        }
    }
    noteArrival(r.kind, r.scene, r.askedAt);
    r.scene->retain();
    stack_.push_back(r.scene);
    setRunning(r.scene);
    enter(r.scene);
}

void Director::finishTransition(TransitionScene* t) {
    if (t != running_) return;
    Scene* in = t->getInScene();
    Scene* out = t->getOutScene();
    auto kind = static_cast<Request::Kind>(reinterpret_cast<intptr_t>(t->getUserData()));
    t->retain();
    if (out) {
        if (kind == Request::PUSH) {
            if (out->isRunning()) out->onExit();  // paused until the pop
        } else {
            auto it = std::find(stack_.begin(), stack_.end(), out);
            if (it != stack_.end()) stack_.erase(it);
            exitAndCleanup(out, true);
            out->release();
            unwindCovered();
        }
    }
    noteArrival(kind, in, transitionAskedAt_);
    in->retain();
    stack_.push_back(in);
    setRunning(in);
    t->onExit();
    t->cleanup();
    t->setOutScene(nullptr);
    t->release();
    enter(in);
    if (afterTransition_.kind != Request::NONE) {
        pending_ = afterTransition_;
        afterTransition_ = Request();
    }
}

void Director::noteArrival(int kind, const Scene* scene, uint64_t askedAt) {
    if (kind == Request::PUSH) {
        pushedAt_[scene] = askedAt;
    } else if (kind == Request::REPLACE && stack_.empty()) {
        // Nothing of the scenes before is left (a replace at launch has none).
        pushedAt_.clear();
        if (askedAt > 0) release_ = {0, askedAt};
    }
}

// --- frame loop --------------------------------------------------------------------

bool Director::runOnFrameThread(std::function<void()> fn) {
    FrameQueue& q = frameQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    if (!q.open) return false;
    q.work.push_back(std::move(fn));
    return true;
}

void Director::queueTouchBegan(int id, const Vec2& p) { input_.push_back({QueuedInput::BEGAN, id, p}); }
void Director::queueTouchMoved(int id, const Vec2& p) { input_.push_back({QueuedInput::MOVED, id, p}); }
void Director::queueTouchEnded(int id, const Vec2& p) { input_.push_back({QueuedInput::ENDED, id, p}); }
void Director::queueTouchCancelled() { input_.push_back({QueuedInput::CANCELLED, 0, Vec2()}); }
void Director::queueKeyPressed(int key) { input_.push_back({QueuedInput::KEY_DOWN, key, Vec2()}); }
void Director::queueKeyReleased(int key) { input_.push_back({QueuedInput::KEY_UP, key, Vec2()}); }

int Director::addFrameListener(std::function<void(double)> fn) {
    int h = nextListener_++;
    frameListeners_.emplace_back(h, std::move(fn));
    return h;
}

void Director::removeFrameListener(int h) {
    frameListeners_.erase(std::remove_if(frameListeners_.begin(), frameListeners_.end(),
                                         [h](const auto& p) { return p.first == h; }),
                          frameListeners_.end());
}

int Director::addSceneListener(std::function<void(Scene*)> fn) {
    int h = nextListener_++;
    sceneListeners_.emplace_back(h, std::move(fn));
    return h;
}

void Director::removeSceneListener(int h) {
    sceneListeners_.erase(std::remove_if(sceneListeners_.begin(), sceneListeners_.end(),
                                         [h](const auto& p) { return p.first == h; }),
                          sceneListeners_.end());
}

void Director::deliverInput() {
    std::vector<QueuedInput> in;
    in.swap(input_);
    // No input reaches either scene while a transition runs or a change is
    // pending; the events still pass through the dispatcher, switched off, so
    // that a touch lifted meanwhile is forgotten and the next one is heard.
    for (const QueuedInput& e : in) {
        dispatcher_->setEnabled(!isInTransition() && !hasPendingSceneChange());
        switch (e.kind) {
        case QueuedInput::BEGAN: dispatcher_->touchBegan(e.id, e.p); break;
        case QueuedInput::MOVED: dispatcher_->touchMoved(e.id, e.p); break;
        case QueuedInput::ENDED: dispatcher_->touchEnded(e.id, e.p); break;
        case QueuedInput::CANCELLED: dispatcher_->touchCancelled(); break;
        case QueuedInput::KEY_DOWN: dispatcher_->keyPressed(static_cast<KeyCode>(e.id)); break;
        case QueuedInput::KEY_UP: dispatcher_->keyReleased(static_cast<KeyCode>(e.id)); break;
        }
    }
    dispatcher_->setEnabled(true);
}

void Director::mainLoop(double dt) {
    if (!animating_) {
        input_.clear();
        return;
    }
    ++frames_;
    scheduler_->beginFrame(frames_);
    std::vector<std::function<void()>> queued;
    {
        FrameQueue& q = frameQueue();
        std::lock_guard<std::mutex> lock(q.mutex);
        queued.swap(q.work);
    }
    for (auto& fn : queued) fn();
    // Frame listeners run before input and the tick: a sound started in this
    // frame's tick counts from the next frame, like an action does.
    std::vector<std::pair<int, std::function<void(double)>>> ls = frameListeners_;
    for (auto& [h, fn] : ls) {
        (void)h;
        fn(dt);
    }

    const double start = steadySeconds();
    deliverInput();
    // A change that waited for pictures last frame keeps the leaving scene
    // as it stands.
    if (!paused_ && !holding_) {
        totalTime_ += dt;
        scheduler_->update(dt, frames_);
    }
    if (pendingMayGoAhead(start)) {
        holding_ = false;
        applyPending();
    }
    const double drawn = steadySeconds();
    drawScene();
    AutoreleasePool::instance().clear();
    if (release_.to > 0) {
        TextureCache::instance().removeUnusedTexturesAskedBetween(release_.from, release_.to);
        release_ = Release();
    }
    lastCost_.update = drawn - start;
    lastCost_.draw = steadySeconds() - drawn;
}

bool Director::pendingMayGoAhead(double frameStart) {
    if (pictureWait_ <= 0 || pending_.kind == Request::NONE || pending_.kind == Request::POP ||
        dynamic_cast<TransitionScene*>(pending_.scene))
        return true;
    const double now = steadySeconds();
    if (!holding_) {
        holding_ = true;
        holdingSince_ = now;
    }
    if (now - holdingSince_ >= pictureWait_) return true;
    const double left = std::min(animationInterval_ * 0.5 - (now - frameStart), pictureWait_ - (now - holdingSince_));
    return TextureCache::instance().waitForLoads(std::max(left, 0.0));
}

void Director::drawScene() {
    if (!renderer_) return;
    Size win = getWinSize();
    if (renderer_->getWindowSize() != win) renderer_->setWindowSize(win);
    renderer_->beginFrame(Color4F(0, 0, 0, 1));
    if (running_) running_->visit(*renderer_, AffineTransform::identity(), 0);
    renderer_->endFrame();
}

} // namespace platform
