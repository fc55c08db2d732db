/*
 * Checks on which frame timers fire, counting in steps of a sixtieth of a second. The first
 * fixture puts one node into a running scene, and its tests schedule callbacks on that node or its
 * children, step a known number of frames and compare counts. The second fixture arms timers from
 * inside a frame, by an action and by a touch, and measures the distance in frames to the firing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CoreTestSupport.h"
#include "platform/actions/Action.h"
#include "platform/core/Node.h"
#include "platform/core/Scheduler.h"
#include "platform/actions/InstantActions.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"

using namespace platform;

namespace {

class Timers : public coretest::DirectorTest {
protected:
    Node* node = nullptr;
    // The base set-up comes first because runScene() needs the director it prepares. The node
    // joins the running scene, since timers of a node that is not running stand still.
    void SetUp() override {
        DirectorTest::SetUp();
        Scene* s = runScene();
        node = Node::create();
        s->addChild(node);
    }
    // Frames (1-based, counted from now) in which `fires` grew.
    std::vector<int> framesFired(int frames, const int& fires) {
        std::vector<int> out;
        int before = fires;
        for (int f = 1; f <= frames; ++f) {
            step();
            // A frame is listed once however many times the callback ran in it.
            if (fires != before) out.push_back(f);
            before = fires;
        }
        return out;
    }
};

TEST_F(Timers, OnceAndIntervalTimersFireOnWholeFrames) {
    struct Case {
        const char* what;
        double interval;
        unsigned repeat;
        double delay;
        std::vector<int> frames;
    } cases[] = {
        {"once after 0.2 s is frame 12", 0, 0, 0.2, {12}},
        {"every 0.5 s first fires one interval in", 0.5, kRepeatForever, 0, {30, 60, 90}},
        {"interval plus delay", 0.5, kRepeatForever, 0.25, {45, 75}},
        {"repeat 2 fires three times", 0.1, 2, 0, {6, 12, 18}},
        {"interval 0 fires every frame", 0, kRepeatForever, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    // Seconds turn into frames at 60 a second: 0.2 s is frame 12, and 0.5 s with a 0.25 s delay
    // fires first at 0.75 s, frame 45, then 30 frames later at 75.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int fires = 0;
        node->schedule([&](double) { ++fires; }, "t", c.interval, c.repeat, c.delay);
        std::vector<int> got = framesFired(100, fires);
        // The endless every-frame timer fires 100 times in this run, so only as many frames as the
        // case lists are compared.
        if (got.size() > c.frames.size()) got.resize(c.frames.size());
        EXPECT_EQ(got, c.frames);
        // The callback holds a reference to this round's counter, so it has to go before the
        // counter does; it also frees the key "t" for the next case.
        node->unschedule("t");
    }
}

TEST_F(Timers, SchedulingTheSameCallbackReArmsIt) {
    struct Owner : Node {
        int fires = 0;
        void tick(double) { ++fires; }
    };
    auto* o = new Owner();
    o->autorelease();
    node->addChild(o);
    o->schedule(&Owner::tick, 1.0);
    step(30);
    o->schedule(&Owner::tick, 1.0);  // re-armed: a fresh second from here
    // A count of one shows that the second call replaced the timer instead of adding another.
    EXPECT_EQ(director->getScheduler().timerCount(), 1u);
    // Without re-arming, the timer would have fired 30 frames into these 59.
    step(59);
    EXPECT_EQ(o->fires, 0);
    step(1);
    EXPECT_EQ(o->fires, 1);
    o->unschedule(&Owner::tick);
    o->unschedule(&Owner::tick);  // not scheduled: nothing happens
    EXPECT_FALSE(o->isScheduled(&Owner::tick));
}

TEST_F(Timers, APausedTargetKeepsTheTimeItHadLeft) {
    int fires = 0;
    node->scheduleOnce([&](double) { ++fires; }, 1.0, "once");
    // Uses 40 of the 60 frames. The 100 paused frames count for nothing, so 20 remain after
    // resuming: 19 without a firing, then the one that fires.
    step(40);
    node->pause();
    step(100);
    EXPECT_EQ(fires, 0);
    node->resume();
    step(19);
    EXPECT_EQ(fires, 0);
    step(1);
    EXPECT_EQ(fires, 1);
}

TEST_F(Timers, TimersOfANodeNotYetRunningStartWhenItEnters) {
    int fires = 0;
    Node* later = Node::create();
    // The node has no parent while the frames below run, and an autoreleased node would be freed
    // at the end of the first. The reference is given back once the parent holds the node.
    later->retain();
    later->scheduleOnce([&](double) { ++fires; }, 0.1, "once");
    step(20);
    EXPECT_EQ(fires, 0);
    node->addChild(later);
    later->release();
    step(6);
    EXPECT_EQ(fires, 1);
}

TEST_F(Timers, TickOrderIsUpdatesThenTimersInScheduleOrder) {
    std::vector<std::string> order;
    struct Updating : Node {
        std::vector<std::string>* order;
        void update(double) override { order->push_back("update"); }
    };
    auto* u = new Updating();
    u->order = &order;
    u->autorelease();
    node->addChild(u);
    node->schedule([&](double) { order.push_back("timer1"); }, "t1", 0);
    node->schedule([&](double) { order.push_back("timer2"); }, "t2", 0);
    // Scheduled last but expected first, which shows that updates go before timers whatever the
    // order of the calls.
    u->scheduleUpdate();
    step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "timer1", "timer2"}));
}

} // namespace

namespace {

class TimersArmedMidFrame : public coretest::DirectorTest {};

TEST_F(TimersArmedMidFrame, CountFromTheNextFrameLikeActions) {
    Scene* s = runScene();
    Node* n = Node::create();
    s->addChild(n);
    uint64_t armedAt = 0, firedAt = 0;
    // Armed by an action's step: a 0.1 s timer fires six frames later.
    n->runAction(CallFunc::create([&] {
        armedAt = director->getTotalFrames();
        n->scheduleOnce([&](double) { firedAt = director->getTotalFrames(); }, 0.1, "later");
    }));
    step(10);
    // Compares a distance, not an absolute frame. Had the timer never fired, 0 minus the arming
    // frame would wrap to a huge unsigned number and fail.
    EXPECT_EQ(firedAt - armedAt, 6u);

    // Armed by a touch in the input phase: the same.
    uint64_t touchedAt = 0, touchFired = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        touchedAt = director->getTotalFrames();
        n->scheduleOnce([&](double) { touchFired = director->getTotalFrames(); }, 0.1, "touch");
        return true;
    };
    director->getEventDispatcher().addEventListenerWithSceneGraphPriority(l, n);
    // The touch is only queued here; the callback notes the frame in which it is delivered, and
    // the six frames count from there.
    director->queueTouchBegan(0, Vec2(1, 1));
    step(10);
    EXPECT_EQ(touchFired - touchedAt, 6u);
}

} // namespace
