// The easing curves: where each one is at the start, half-way and the end.
#include <cmath>
#include <functional>

#include "ActionTestSupport.h"

using namespace platform;
using actiontest::ActionTest;
using actiontest::EffectLog;
using actiontest::TimedEffect;

TEST_F(ActionTest, EasesStartAtZeroEndAtOneAndPassTheirMidpoint) {
    struct Case {
        const char* name;
        std::function<ActionEase*(ActionInterval*)> wrap;
        // The curve's value at progress 0.5. For EaseIn that is 0.5 to the power of the rate, so
        // 0.25 for 2 and 0.125 for 3; EaseOut uses 1/rate as the power, which gives the square
        // root.
        double halfWay;
    };
    // Except for the rate eases, an out curve mirrors its in curve, so their half-way values add
    // up to 1, as in 0.234375 + 0.765625. The in-out curves meet at 0.5. The last row writes the
    // elastic formula out, with 0.1125 as a quarter of the period; it comes to about 0.976, below
    // 1, where period 0.3 is above it.
    const Case cases[] = {
        {"in, rate 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.25},
        {"in, rate 3", [](ActionInterval* a) { return EaseIn::create(a, 3); }, 0.125},
        {"out, rate 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, std::sqrt(0.5)},
        {"in-out, rate 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.5},
        {"exponential in", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 1.0 / 32},
        {"exponential out", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 1 - 1.0 / 32},
        {"exponential in-out", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 0.5},
        {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }, 1 - std::sqrt(0.5)},
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, std::sqrt(0.5)},
        {"sine in-out", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5},
        {"back in pulls back first", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.0876975},
        {"back out overshoots", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.0876975},
        {"back in-out", [](ActionInterval* a) { return EaseBackInOut::create(a); }, 0.5},
        {"bounce in", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.234375},
        {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.765625},
        {"elastic in", [](ActionInterval* a) { return EaseElasticIn::create(a); }, -0.015625},
        {"elastic out, period 0.3", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 1.015625},
        {"elastic out, period 0.45", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.45); },
         1 + std::pow(2.0, -5) * std::sin((0.5 - 0.1125) * 2 * M_PI / 0.45)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectLog log;
        // Held here because its progress is read after the ease has finished and left the node.
        RefPtr<TimedEffect> probe(TimedEffect::create(&log, "P", 1.0));
        ActionEase* ease = c.wrap(probe.get());
        Node* n = Node::create();
        scene->addChild(n);
        n->runAction(ease);
        // Driven by hand to see the start without a tick. The match must be exact: the plain
        // exponential 2^(10(t-1)) would give 1/1024 at 0, not 0.
        ease->update(0.0);
        EXPECT_EQ(probe->lastProgress(), 0.0);
        // The probe lasts 60 frames, so this is progress 0.5.
        step(30);
        EXPECT_NEAR(probe->lastProgress(), c.halfWay, 1e-7);
        step(29);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        step();
        // Exactly 1, not nearly, so that an eased action leaves its target on the end value.
        EXPECT_EQ(probe->lastProgress(), 1.0);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, AnEasedSequenceStillRunsEveryStep) {
    // An ease drives a sequence by progress; overshooting back and forth must
    // neither skip nor repeat a step's start and stop.
    node->runAction(EaseElasticOut::create(
        Sequence::create(TimedEffect::create(&effects, "A", 0.25), TimedEffect::create(&effects, "B", 0.25))));
    step(30);
    // At frame 1 the curve is at about 0.39, still inside A; at frame 2 it is at about 0.89,
    // beyond the middle of the sequence, so A ends and B starts there. By frame 3 it is already
    // past 1, at 1.25, but B must not end until the time is up at frame 30.
    EXPECT_EQ(effects.events, (std::vector<std::string>{"A start @0", "A end @2", "A stop @2", "B start @2",
                                                    "B end @30", "B stop @30"}));
}
