// When actions take their steps and when they finish, counted in frames.
#include <functional>

#include "ActionTestSupport.h"

using namespace platform;
using actiontest::ActionTest;
using actiontest::EffectLog;
using actiontest::TimedEffect;
using actiontest::kDt;

namespace {

struct TimingCase {
    const char* name;
    std::function<Action*(EffectLog*)> make;
    int frames;  // the frame in which the last action leaves the node
};

const TimingCase kTimingCases[] = {
    {"move 0.5 s", [](EffectLog*) { return MoveBy::create(0.5, Vec2(10, 0)); }, 30},
    {"delay 0.2 s (a whole number of frames)", [](EffectLog*) { return DelayTime::create(0.2); }, 12},
    {"timed effect 1.17 s", [](EffectLog* l) { return TimedEffect::create(l, "A", 1.17); }, 71},
    {"0 s delay", [](EffectLog*) { return DelayTime::create(0); }, 1},
    {"0 s move", [](EffectLog*) { return MoveTo::create(0, Vec2(5, 5)); }, 1},
    {"call-back", [](EffectLog*) { return CallFunc::create([] {}); }, 1},
    {"show", [](EffectLog*) { return Show::create(); }, 1},
    {"place", [](EffectLog*) { return Place::create(Vec2(1, 2)); }, 1},
    {"sequence 0.2 s + 0.3 s",
     [](EffectLog*) { return Sequence::create(DelayTime::create(0.2), DelayTime::create(0.3)); }, 30},
    {"sequence of instants", [](EffectLog*) { return Sequence::create({Show::create(), Hide::create()}); }, 1},
    {"sequence ending in a call-back",
     [](EffectLog*) { return Sequence::create(DelayTime::create(0.1), CallFunc::create([] {})); }, 6},
    {"sequence written with a trailing null",
     [](EffectLog*) { return Sequence::create(DelayTime::create(0.1), DelayTime::create(0.1), nullptr); }, 12},
    {"empty sequence", [](EffectLog*) { return Sequence::create(std::vector<FiniteTimeAction*>{}); }, 1},
    {"spawn 0.2 s | 0.5 s",
     [](EffectLog*) { return Spawn::create(DelayTime::create(0.2), MoveBy::create(0.5, Vec2(1, 1))); }, 30},
    {"repeat 0.1 s three times", [](EffectLog*) { return Repeat::create(DelayTime::create(0.1), 3); }, 18},
    {"repeat zero times", [](EffectLog*) { return Repeat::create(DelayTime::create(0.1), 0); }, 1},
    {"repeat of a call-back three times", [](EffectLog*) { return Repeat::create(CallFunc::create([] {}), 3); }, 1},
    {"eased move 0.5 s", [](EffectLog*) { return EaseSineOut::create(MoveBy::create(0.5, Vec2(1, 0))); }, 30},
    {"blink 0.5 s", [](EffectLog*) { return Blink::create(0.5, 3); }, 30},
    {"jump 0.35 s", [](EffectLog*) { return JumpBy::create(0.35, Vec2(), 10, 1); }, 21},
};

} // namespace

TEST_F(ActionTest, ActionsFinishOnTheFrameTheirTimeIsUp) {
    for (const TimingCase& c : kTimingCases) {
        SCOPED_TRACE(c.name);
        EffectLog log;
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(c.make(&log));
        // Delays, effects and repeats all count as running until their last frame.
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(framesUntilIdle(n), c.frames);
        EXPECT_EQ(log.playing, 0);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, AnActionRunDuringAFrameStartsStepsInTheNext) {
    // Run from a timer in frame 5 and from a call-back step in frame 6: the
    // first step is in the frame after, and that step counts its dt.
    Node* fromTimer = Node::create();
    Node* fromAction = Node::create();
    scene->addChild(fromTimer);
    scene->addChild(fromAction);
    node->scheduleOnce([&](double) { fromTimer->runAction(DelayTime::create(0.5)); }, 5 * kDt, "run");
    node->runAction(Sequence::create(DelayTime::create(6 * kDt), CallFunc::create([&] {
                                         fromAction->runAction(DelayTime::create(0.5));
                                         fromAction->runAction(DelayTime::create(0));
                                     })));
    step(6);
    EXPECT_EQ(fromTimer->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(fromAction->getNumberOfRunningActions(), 2u);
    step();  // frame 7: the 0 s delay run in frame 6 finishes on its first step
    EXPECT_EQ(fromAction->getNumberOfRunningActions(), 1u);
    step(27);  // frame 34
    EXPECT_EQ(fromTimer->getNumberOfRunningActions(), 1u);
    step();  // frame 35 = 5 + 30
    EXPECT_EQ(fromTimer->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(fromAction->getNumberOfRunningActions(), 1u);
    step();  // frame 36 = 6 + 30
    EXPECT_EQ(fromAction->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TheNextStepGetsExactlyTheTimeLeftInTheFrame) {
    // Steps that end part-way through a frame hand the rest of the frame on;
    // several short steps can pass in one frame.
    struct Case {
        const char* name;
        std::vector<double> durations;  // effects in a sequence; the last one is watched
        int frames;
        double lastElapsed;
    };
    const Case cases[] = {
        {"one crossing", {0.025, 1.0}, 2, 2 * kDt - 0.025},
        {"two crossings in one frame", {0.005, 0.007, 1.0}, 1, kDt - 0.012},
        {"crossings add up over frames", {0.025, 0.025, 0.025, 1.0}, 5, 5 * kDt - 0.075},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectLog log;
        std::vector<FiniteTimeAction*> steps;
        for (size_t i = 0; i < c.durations.size(); ++i)
            steps.push_back(TimedEffect::create(&log, std::string(1, char('A' + i)), c.durations[i]));
        auto* last = static_cast<TimedEffect*>(steps.back());
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(Sequence::create(steps));
        step(c.frames);
        EXPECT_TRUE(last->isRunning());
        EXPECT_NEAR(last->getElapsed(), c.lastElapsed, 1e-12);
        EXPECT_EQ(log.playing, 1);
        n->removeFromParent();
    }
    // A repeat hands the rest of the frame to its next round in the same way.
    auto* effect = TimedEffect::create(&effects, "R", 0.025);
    node->runAction(Repeat::create(effect, 2));
    step(2);
    EXPECT_NEAR(effect->getElapsed(), 2 * kDt - 0.025, 1e-12);
    step();  // 3 frames = 0.05 s = two rounds
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
