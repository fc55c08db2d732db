// Sequences, spawns, repeats and eases: when they start and stop what they
// hold, and what stops them.
#include <functional>

#include "ActionTestSupport.h"

using namespace platform;
using actiontest::ActionTest;
using actiontest::EffectLog;
using actiontest::TimedEffect;

namespace {

using Events = std::vector<std::string>;

// One row of the trace table. The events are compared as a whole list, so order, frame stamps and
// the absence of extra entries all count. Stamps are frames of 1/60 s, so an effect of 0.5 s
// started at 0 ends at 30.
struct TraceCase {
    const char* name;
    // A factory rather than a ready action, because each run needs effects tied to its own log.
    std::function<Action*(EffectLog*)> make;
    int frames;  // the frame the whole action ends on
    Events events;
};

// An effect that plays out logs "end" and then "stop" in the same frame, and the next step of a
// sequence or repeat starts in that frame too, so no frame is lost between steps. With two 0.5 s
// effects, A stops at 30, B starts at 30 and the whole ends at 60.
const TraceCase kTraceCases[] = {
    {"sequence",
     [](EffectLog* l) { return Sequence::create(TimedEffect::create(l, "A", 0.5), TimedEffect::create(l, "B", 0.5)); },
     60,
     {"A start @0", "A end @30", "A stop @30", "B start @30", "B end @60", "B stop @60"}},
    {"sequence with a wait and a call-back between",
     [](EffectLog* l) {
         // The wait takes 6 frames and A takes 12, so A runs from 6 to 18. The call-back and the
         // zero-length B have no time of their own and both finish in frame 18, yet B still logs
         // its full start, end and stop. The call-back pushes a bare word, hence "call" without a
         // frame.
         return Sequence::create({DelayTime::create(0.1), TimedEffect::create(l, "A", 0.2),
                                  CallFunc::create([l] { l->events.push_back("call"); }),
                                  TimedEffect::create(l, "B", 0)});
     },
     18,
     {"A start @6", "A end @18", "A stop @18", "call", "B start @18", "B end @18", "B stop @18"}},
    {"spawn of different lengths",
     [](EffectLog* l) { return Spawn::create(TimedEffect::create(l, "A", 0.2), TimedEffect::create(l, "B", 0.5)); },
     30,
     {"A start @0", "B start @0", "A end @12", "A stop @12", "B end @30", "B stop @30"}},
    {"a 2 s effect repeated three times is 6 s of three plays",
     [](EffectLog* l) { return Repeat::create(TimedEffect::create(l, "A", 2.0), 3); },
     360,
     {"A start @0", "A end @120", "A stop @120", "A start @120", "A end @240", "A stop @240", "A start @240",
      "A end @360", "A stop @360"}},
    {"spawn and repeat inside a sequence",
     [](EffectLog* l) {
         // The spawn starts at frame 30 and lasts as long as its longer part: A takes 12 frames
         // and B takes 2 x 6, so both end at 42. Within that frame the events come in the order
         // the spawn was given its parts, A before B.
         return Sequence::create(
             DelayTime::create(0.5),
             Spawn::create(TimedEffect::create(l, "A", 0.2), Repeat::create(TimedEffect::create(l, "B", 0.1), 2)));
     },
     42,
     {"A start @30", "B start @30", "B end @36", "B stop @36", "B start @36", "A end @42", "A stop @42",
      "B end @42", "B stop @42"}},
    {"eased effect",
     [](EffectLog* l) { return EaseBackIn::create(TimedEffect::create(l, "A", 0.5)); },
     30,
     {"A start @0", "A end @30", "A stop @30"}},
};

} // namespace

TEST_F(ActionTest, ContainersStartAndStopWhatTheyHold) {
    for (const TraceCase& c : kTraceCases) {
        SCOPED_TRACE(c.name);
        // Declared ahead of the action, which writes to it through a pointer, so the log must live
        // until the action is over.
        EffectLog log;
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(c.make(&log));
        // Stop one frame short of the end to pin the length exactly: a 60-frame action must still
        // be there after 59 and gone after the next step.
        step(c.frames - 1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        step();
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(log.events, c.events);
        EXPECT_EQ(log.playing, 0);
        n->removeFromParent();
    }
}

// Crosses 7 holders with 6 ways of stopping, 42 runs in all, each in a new scene with its own log
// so that no run can disturb the next.
TEST_F(ActionTest, EveryWayOfStoppingStopsTheEffectInside) {
    // Each container holds effect A, running at frame 10; every way of ending
    // the action early must stop A exactly once, and nothing runs afterwards.
    struct Holder {
        const char* name;
        std::function<Action*(EffectLog*)> make;
    };
    // A is under way at frame 10 in each of these. In the sequence it started at 6, after the
    // wait; in the repeats each play lasts 6 frames, so it is 4 frames into the second one. Thirty
    // plays take 180 frames, well past the 70 stepped here, so the repeat cannot finish by itself.
    // The call-back after A would show up as the last event if stopping let the sequence move on.
    const Holder holders[] = {
        {"alone", [](EffectLog* l) { return TimedEffect::create(l, "A", 1); }},
        {"sequence",
         [](EffectLog* l) {
             return Sequence::create(DelayTime::create(0.1), TimedEffect::create(l, "A", 1),
                                     CallFunc::create([l] { l->events.push_back("call"); }));
         }},
        {"nested sequence",
         [](EffectLog* l) { return Sequence::create(Sequence::create(TimedEffect::create(l, "A", 1))); }},
        {"spawn", [](EffectLog* l) { return Spawn::create(DelayTime::create(2), TimedEffect::create(l, "A", 1)); }},
        {"repeat", [](EffectLog* l) { return Repeat::create(TimedEffect::create(l, "A", 0.1), 30); }},
        {"repeat forever", [](EffectLog* l) { return RepeatForever::create(TimedEffect::create(l, "A", 0.1)); }},
        {"ease", [](EffectLog* l) { return EaseSineInOut::create(TimedEffect::create(l, "A", 1)); }},
    };
    struct Way {
        const char* name;
        int framesAfter;  // a scene change takes effect after the next tick
        std::function<void(Node*, Action*)> stop;
    };
    // Each entry gets both the node and its action and uses what it needs. Tag 7 must match the
    // tag set on the action below.
    const Way ways[] = {
        {"stopAllActions", 0, [](Node* n, Action*) { n->stopAllActions(); }},
        {"stopAction", 0, [](Node* n, Action* a) { n->stopAction(a); }},
        {"stopActionByTag", 0, [](Node* n, Action*) { n->stopActionByTag(7); }},
        {"removed from its parent", 0, [](Node* n, Action*) { n->removeFromParent(); }},
        {"parent removed", 0, [](Node* n, Action*) { n->getParent()->removeFromParent(); }},
        {"scene replaced", 1,
         [](Node*, Action*) { Director::getInstance()->replaceScene(Scene::create()); }},
    };
    for (const Holder& h : holders) {
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(h.name) + " / " + w.name);
            EffectLog log;
            Scene* s = Scene::create();
            director->replaceScene(s);
            // The scene change needs a tick to take effect, so s is made the running scene before
            // anything is added to it.
            step();
            Node* parent = Node::create();
            Node* n = Node::create();
            s->addChild(parent);
            parent->addChild(n);
            // Three of the ways detach the node or drop its scene, and n is still asked for its
            // running actions afterwards, so the test keeps a reference of its own.
            RefPtr<Node> hold(n);
            Action* a = n->runAction(h.make(&log));
            a->setTag(7);
            step(10);
            EXPECT_EQ(log.playing, 1);
            // Taken while A is still playing, since the repeats have already been through one play
            // by now. A repeat that survived would begin another within 6 frames and raise this
            // number.
            const int plays = log.plays;
            w.stop(n, a);
            step(w.framesAfter);
            EXPECT_EQ(log.playing, 0);
            // The expected stamp is computed from the current frame because the scene change stops
            // A one frame later than the other ways do. It also proves that the stop came now and
            // not earlier.
            EXPECT_EQ(log.events.back(), "A stop @" + std::to_string(director->getTotalFrames() - log.since));
            EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
            step(60);
            EXPECT_EQ(log.plays, plays);
            EXPECT_EQ(log.playing, 0);
        }
    }
}

TEST_F(ActionTest, RemoveSelfInASequenceEndsTheSequence) {
    bool after = false;
    // Removal drops the parent's reference to the node, and the checks below still read it.
    RefPtr<Node> hold(node);
    node->runAction(Sequence::create({DelayTime::create(0.1), RemoveSelf::create(),
                                      CallFunc::create([&] { after = true; })}));
    node->runAction(TimedEffect::create(&effects, "A", 1));
    // The wait of 0.1 s is over in frame 6, so after 5 frames the node must still be in the scene
    // and the next step takes it out.
    step(5);
    EXPECT_EQ(node->getParent(), scene);
    step();
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(effects.playing, 0);  // cleanup stopped the node's other actions too
    step(10);
    EXPECT_FALSE(after);
}

// The call-back runs inside the very sequence it stops, while two other actions are running on the
// node. Everything that ran before the call must end there, and the move begun after the stop must
// survive.
TEST_F(ActionTest, StopAllActionsFromACallBackIsSafe) {
    bool after = false, other = false;
    node->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] {
                                          node->stopAllActions();
                                          // Actions run from here start in the next frame.
                                          node->runAction(MoveBy::create(0.1, Vec2(6, 0)));
                                      }),
                                      CallFunc::create([&] { after = true; })}));
    node->runAction(TimedEffect::create(&effects, "A", 1));
    // This would fire in frame 12 if it outlived the stop. The test runs on to frame 32, so a late
    // call would be noticed.
    node->runAction(Sequence::create(DelayTime::create(0.2), CallFunc::create([&] { other = true; })));
    step(6);
    // There is no "A end" here: an effect that is cut short logs its stop only.
    EXPECT_EQ(effects.events, (Events{"A start @0", "A stop @6"}));
    // The one action left is the move started in the call-back.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The move takes its 6 frames from 7 to 12, so it is still running at 11.
    step(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step();  // frame 12: the move run in frame 6 is done
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 6.0f);
    step(20);
    EXPECT_FALSE(after);
    EXPECT_FALSE(other);
}

TEST_F(ActionTest, RepeatCounts) {
    struct Case {
        const char* name;
        std::function<Action*(int*)> make;
        int frames;
        int count;
        // Whether the action must still be running once the given frames have passed.
        bool running;
    };
    // Waits 6 frames and then counts, so a count of n is reached on frame 6n: three on frame 18, a
    // hundred on frame 600.
    auto tick = [](int* n) { return Sequence::create(DelayTime::create(0.1), CallFunc::create([n] { ++*n; })); };
    // Takes no time at all. A finite repeat gets through all its plays in one frame, while an
    // endless one must give way after one play per frame, or the tick would never return.
    auto bump = [](int* n) { return CallFunc::create([n] { ++*n; }); };
    // Sixty frames is far more than the 18 that three plays need, so a repeat that failed to stop
    // would count past 3. kRepeatForever as a count means no end and must behave like
    // RepeatForever.
    const Case cases[] = {
        {"zero times", [&](int* n) { return Repeat::create(tick(n), 0); }, 60, 0, false},
        {"once", [&](int* n) { return Repeat::create(tick(n), 1); }, 60, 1, false},
        {"three times", [&](int* n) { return Repeat::create(tick(n), 3); }, 60, 3, false},
        {"three times, on frame 18", [&](int* n) { return Repeat::create(tick(n), 3); }, 18, 3, false},
        {"4294967295 times runs on", [&](int* n) { return Repeat::create(tick(n), kRepeatForever); }, 600, 100, true},
        {"forever", [&](int* n) { return RepeatForever::create(tick(n)); }, 600, 100, true},
        {"an instant three times, all at once", [&](int* n) { return Repeat::create(bump(n), 3); }, 1, 3, false},
        {"an instant 4294967295 times, once a frame",
         [&](int* n) { return Repeat::create(bump(n), kRepeatForever); }, 600, 600, true},
        {"an empty step forever, once a frame",
         [&](int* n) { return RepeatForever::create(Sequence::create({bump(n)})); }, 600, 600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = 0;
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(c.make(&count));
        step(c.frames);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(n->getNumberOfRunningActions() > 0, c.running);
        // Some cases are still running here. Taking the node out ends them before count, which
        // they write to through a pointer, goes out of scope.
        n->removeFromParent();
    }
}

TEST_F(ActionTest, CallFuncNIsHandedItsNode) {
    Node* seen = nullptr;
    node->runAction(CallFuncN::create([&](Node* n) { seen = n; }));
    step();
    EXPECT_EQ(seen, node);
}

TEST_F(ActionTest, TimedEffectCloneAndReverseKeepTheDuration) {
    auto* effect = TimedEffect::create(&effects, "A", 1.17);
    EXPECT_EQ(effect->getID(), 0u);
    auto* seq = Sequence::create(effect, DelayTime::create(0.5));
    // The copies are compared without being run. Both must report 1.17 + 0.5 s exactly, although
    // 1.17 s is not a whole number of frames.
    for (Sequence* copy : {seq->clone(), seq->reverse()}) {
        EXPECT_EQ(copy->getDuration(), seq->getDuration());
        EXPECT_EQ(copy->getActionCount(), 2u);
    }
    node->runAction(seq);
    // No step has been taken: runAction by itself starts the first effect of the sequence, and
    // that is when its ID changes from 0 to 1.
    EXPECT_EQ(effect->getID(), 1u);
}
