#pragma once
// The hint hand: "Inidication_hand.png" showing the child what to do until
// the child does it, by pulsing where to tap or by moving along the way a
// finger should take. A hand does one thing at a time: whatever it is given
// replaces what it was doing, so its loops never pile up.
//
//     HintHand::run(hand_, Sequence::create(DelayTime::create(3.5),
//                                           HintHand::showWay(from, to, 1.0, 0.2)));
//     HintHand::stop(hand_);   // the child has acted: hidden, standing still
#include "platform/core/Geometry.h"

namespace platform {
class FiniteTimeAction;
class Repeat;
class Sprite;
} // namespace platform

class HintHand {
public:
    static constexpr const char* kPicture = "Inidication_hand.png";

    // Stops everything the hand runs, then runs `action` on it. A null hand
    // is left alone.
    static void run(platform::Sprite* hand, platform::FiniteTimeAction* action);
    // Stops the hand and hides it.
    static void stop(platform::Sprite* hand);

    // The way, for ever: jump to `from`, show, wait 0.2 s, move to `to` in
    // `seconds`, wait `rest`, hide.
    static platform::Repeat* showWay(const platform::Vec2& from, const platform::Vec2& to, double seconds,
                                     double rest);
};
