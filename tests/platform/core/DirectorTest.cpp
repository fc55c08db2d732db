/*
 * Checks how the director changes, stacks, pauses and ends scenes, counted in exact frames. Most
 * tests build probes, scenes whose child counts ticks and touches, hand them to the director and
 * compare the counters after some steps. A requested change takes effect at the end of the next
 * frame, so a step() usually stands between the request and the checks. The teardown test uses its
 * own harness instead of the fixture and ends a run at different frames of a fade, watching nodes
 * that report their entry, exit and death.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "CoreTestSupport.h"
#include "platform/actions/Repeat.h"
#include "platform/actions/RotateBy.h"
#include "platform/core/GLView.h"
#include "platform/core/Node.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/harness/Harness.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;

namespace {

class Scenes : public coretest::DirectorTest {
protected:
    // A scene that counts its frames and the touches it hears.
    struct Probe {
        RefPtr<Scene> keep;  // the test holds its scenes across frames
        Scene* scene = nullptr;
        Node* ticker = nullptr;
        int ticks = 0;
        int touches = 0;
        bool cleaned = false;
    };
    // The timer and the touch callback both capture the raw Probe pointer. Each probe is therefore
    // a heap object owned by probes_, so its address holds when the vector grows, and it has to
    // outlive the callbacks that use it.
    Probe* make(const std::string& name) {
        auto* p = new Probe();
        probes_.emplace_back(p);
        p->scene = Scene::create();
        p->keep = p->scene;
        p->scene->setSceneName(name);
        p->ticker = Node::create();
        p->scene->addChild(p->ticker);
        // An interval of 0 fires once in each frame the scene runs, so ticks can be compared
        // directly with a number of steps.
        p->ticker->schedule([p](double) { ++p->ticks; }, "tick", 0);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [p](Touch*, Event*) {
            ++p->touches;
            return true;
        };
        director->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, p->ticker);
        return p;
    }
    // Gives an empty string when no scene is active.
    std::string top() const {
        Scene* s = director->getActiveScene();
        return s ? s->getSceneName() : "";
    }
    // Both halves of the tap are queued and then delivered by one step, so a tap also costs a
    // frame of time.
    void tap() {
        director->queueTouchBegan(1, Vec2(10, 10));
        director->queueTouchEnded(1, Vec2(10, 10));
        step();
    }
    // The probes hold references to their scenes. They are dropped while the director still
    // exists, because nodes that die later would have no dispatcher left to unregister from.
    void TearDown() override {
        probes_.clear();
        DirectorTest::TearDown();
    }
    std::vector<std::unique_ptr<Probe>> probes_;
};

TEST_F(Scenes, AFadeKeepsBothScenesTickingDropsInputAndCleansUpAtTheEnd) {
    Probe* a = make("A");
    Probe* b = make("B");
    director->runWithScene(a->scene);
    step();
    director->replaceScene(TransitionFade::create(0.8, b->scene, Color3B::WHITE));
    step();  // the change takes effect after this frame's tick
    EXPECT_TRUE(director->isInTransition());
    int aBefore = a->ticks, bBefore = b->ticks;
    tap();
    step(10);
    EXPECT_GT(a->ticks, aBefore);
    EXPECT_GT(b->ticks, bBefore);
    // The tap fell inside the fade, so neither scene may have heard it.
    EXPECT_EQ(a->touches + b->touches, 0);
    // The tap took one frame too: 1 + 10 + 36 = 47 frames leave the fade still running, and the
    // step after them is the 48th and ends it.
    step(36);  // 48 frames of transition in all (0.8 s)
    EXPECT_TRUE(director->isInTransition());
    step();
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(top(), "B");
    EXPECT_FALSE(a->scene->isRunning());
    EXPECT_FALSE(a->ticker->isScheduled("tick"));  // cleaned up
    tap();
    EXPECT_EQ(b->touches, 1);
}

TEST_F(Scenes, FadeVeilRisesToTheColourAtHalfTime) {
    Probe* a = make("A");
    Probe* b = make("B");
    director->runWithScene(a->scene);
    auto* fade = TransitionFade::create(1.0, b->scene);
    EXPECT_EQ(fade->getColor(), Color3B::BLACK);
    director->replaceScene(fade);
    // This frame only puts the fade in place; its own time starts with the next one.
    step();
    // 30 frames are half of the 1.0 s fade, where the veil is fully opaque. 15 more reach 0.75 s,
    // halfway through its fall, so about 255 / 2 = 127.5 is expected, with a margin of 1 for
    // rounding.
    step(30);
    EXPECT_EQ(fade->veilOpacity(), 255);
    step(15);
    EXPECT_NEAR(fade->veilOpacity(), 128, 1);
}

TEST_F(Scenes, AChangeAskedForByTheLeavingSceneIsIgnored) {
    LogCapture logs;
    Probe* a = make("A");
    Probe* b = make("B");
    Probe* c = make("C");
    director->runWithScene(a->scene);
    // A timer of A asks for C in the middle of the fade to B.
    a->ticker->scheduleOnce([&](double) { director->replaceScene(c->scene); }, 0.2, "late");
    director->replaceScene(TransitionFade::create(0.5, b->scene));
    // Long enough for the timer at 0.2 s to fire within the 0.5 s fade and for the fade to finish.
    // If the late request counted, C would be on top instead of B.
    step(60);
    EXPECT_EQ(top(), "B");
    EXPECT_TRUE(logs.contains("leaving scene"));

    // Two requests in one frame: the first one wins.
    director->replaceScene(a->scene);
    director->replaceScene(c->scene);
    step();
    EXPECT_EQ(top(), "A");
}

TEST_F(Scenes, APushedOverScenePausesAndGoesOnAfterThePop) {
    Probe* care = make("Care");
    Probe* train = make("Train");
    director->runWithScene(care->scene);
    step(5);
    director->pushScene(train->scene);
    step();
    EXPECT_EQ(top(), "Train");
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    // Read after the step that makes the change, because Care still ticks once in that frame.
    int paused = care->ticks;
    step(30);
    EXPECT_EQ(care->ticks, paused);
    director->popScene();
    // The pop takes effect after this frame's tick, so Care does not tick here. The three steps
    // that follow give exactly three ticks.
    step();
    EXPECT_EQ(top(), "Care");
    step(3);
    EXPECT_EQ(care->ticks, paused + 3);
    // A popped scene is cleaned up and not just paused, so its timer is gone even though the probe
    // still holds the scene.
    EXPECT_FALSE(train->ticker->isScheduled("tick"));
}

TEST_F(Scenes, ReplacingAPushedSceneUnwindsTheStack) {
    Probe* care = make("Care");
    Probe* train = make("Train");
    Probe* list = make("List");
    director->runWithScene(care->scene);
    director->pushScene(TransitionFade::create(0.2, train->scene));
    // The fade lasts 0.2 s or 12 frames, so 20 steps carry it past its end.
    step(20);
    EXPECT_EQ(top(), "Train");
    EXPECT_EQ(director->getSceneStackSize(), 2u);
    director->replaceScene(list->scene);
    step();
    EXPECT_EQ(top(), "List");
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    // Care was waiting below the replaced scene. It is taken off the stack and cleaned up as well,
    // although it was not the scene on top.
    EXPECT_FALSE(care->ticker->isScheduled("tick"));
}

TEST_F(Scenes, WindowSizeIsTheFrameUntilTheDesignResolutionIsSet) {
    GLView* view = GLView::createWithRect("t", Rect(0, 0, 1920, 1080));
    director->setOpenGLView(view);
    EXPECT_EQ(director->getWinSize(), Size(1920, 1080));
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
    EXPECT_EQ(director->getWinSize(), Size(1024, 768));
    // Screen y runs down and design y runs up: x becomes 960 * 1024 / 1920 = 512, and y = 0 at the
    // top becomes 768.
    Vec2 p = view->screenToDesign(Vec2(960, 0));  // top middle of the screen
    EXPECT_FLOAT_EQ(p.x, 512);
    EXPECT_FLOAT_EQ(p.y, 768);
}

TEST_F(Scenes, PauseFreezesTimeButNotInputAndStoppedAnimationRunsNothing) {
    Probe* a = make("A");
    director->runWithScene(a->scene);
    step();
    director->pause();
    int t = a->ticks;
    // While paused the loop still delivers input, so the tap below is counted but no timer moves.
    step(10);
    tap();
    EXPECT_EQ(a->ticks, t);
    EXPECT_EQ(a->touches, 1);
    director->resume();
    director->stopAnimation();
    // With the animation stopped, steps do nothing, and the time that goes by is not made up
    // later: one step after the restart gives one tick.
    step(10);
    EXPECT_EQ(a->ticks, t);
    director->startAnimation();
    step();
    EXPECT_EQ(a->ticks, t + 1);
}

TEST_F(Scenes, RunOnFrameThreadRunsQueuedWorkAtTheStartOfAFrame) {
    Probe* a = make("A");
    director->runWithScene(a->scene);
    int ran = 0;
    std::thread other([&] {
        for (int i = 0; i < 100; ++i) director->runOnFrameThread([&] { ++ran; });
    });
    // Joining first means that all 100 calls are queued before the check. The counter needs no
    // lock, since the queued work runs inside step() on this thread.
    other.join();
    EXPECT_EQ(ran, 0);
    step();
    EXPECT_EQ(ran, 100);
}

// A node of a scene that notes its entry, its exit and its death, and keeps
// what a scene's buttons keep: a turning action, a timer and a touch listener.
struct Life {
    int entered = 0, exited = 0, died = 0;
    bool diedWithoutDirector = false;
};

class Watched : public Node {
public:
    static Watched* create(Life* life) {
        auto* n = createWith<Watched>();
        n->life_ = life;
        return n;
    }
    // Uses peekInstance(), because getInstance() would create a new director and hide that the old
    // one had already gone.
    ~Watched() override {
        ++life_->died;
        if (!Director::peekInstance()) life_->diedWithoutDirector = true;
    }
    void onEnter() override {
        Node::onEnter();
        ++life_->entered;
    }
    // Counted before the base class handles the exit, the mirror image of onEnter().
    void onExit() override {
        ++life_->exited;
        Node::onExit();
    }

private:
    Life* life_ = nullptr;
};

// Hands the running action out through turn, so that a test can still ask about it once its node
// is gone. The action repeats for ever, so it can only stop because something stops it.
Scene* watchedScene(Life& life, RefPtr<Action>& turn) {
    auto* s = Scene::create();
    auto* n = Watched::create(&life);
    s->addChild(n);
    turn = n->runAction(RepeatForever::create(RotateBy::create(1.0, 90)));
    n->schedule([](double) {}, "tick", 0);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
    return s;
}

// The game may end at any frame, a fade under way included: both scenes of
// the fade exit, their actions stop, and every node is gone before the
// director's services are (a node outliving them would unregister from a
// freed dispatcher). The title's fade to the level list lasts 0.8 s, 48
// frames; the change starts after the frame it is asked for in.
TEST(Teardown, EndingTheRunAtAnyFrameOfAFadeExitsBothScenesAndFreesEveryNode) {
    for (bool push : {false, true}) {
        for (int frame = 0; frame <= 50; ++frame) {
            SCOPED_TRACE(std::string(push ? "push" : "replace") + ", ended after frame " + std::to_string(frame));
            // Declared outside the inner block, because the nodes write to these records while the
            // harness is being destroyed.
            Life out, in;
            RefPtr<Action> outTurn, inTurn;
            {
                // The run ends where this block closes. The checks behind it see the state after
                // the whole teardown.
                Harness game;
                game.runScene(watchedScene(out, outTurn));
                game.step();
                auto* fade = TransitionFade::create(0.8, watchedScene(in, inTurn));
                if (push) Director::getInstance()->pushScene(fade);
                else Director::getInstance()->replaceScene(fade);
                game.step(frame);
                // Frame 1 starts the fade, and 48 frames of fading after it end in frame 49, so
                // the transition is seen after frames 1 to 48. With frame 0 the change was
                // requested but not begun: the incoming scene has not entered, yet its node must
                // still be freed.
                EXPECT_EQ(Director::getInstance()->isInTransition(), frame >= 1 && frame <= 48);
                EXPECT_EQ(in.entered, frame >= 1 ? 1 : 0);
            }
            for (const Life* life : {&out, &in}) {
                // Compares the two counts instead of expecting 1, since the incoming scene has
                // zero of each when the run ends before the fade begins.
                EXPECT_EQ(life->exited, life->entered);
                EXPECT_EQ(life->died, 1);
                EXPECT_FALSE(life->diedWithoutDirector);
            }
            EXPECT_FALSE(outTurn->isRunning());
            EXPECT_FALSE(inTurn->isRunning());
        }
    }
}

} // namespace
