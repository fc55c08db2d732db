#pragma once
// Frame-by-frame pictures named by a number: "Clean_water_animation_%d.png"
// from 1 to 3, each shown for the same time, once or for ever. The pictures
// are looked up when the strip is made, never while it plays.
//
//     splash->runAction(FrameStrip::forever("Clean_water_animation_%d.png", 1, 3, 0.1));
//     ripple->runAction(Sequence::create(FrameStrip::once("Fish_tap_%d.png", 1, 5, 0.1), FadeTo::create(0.2, 0)));
#include "platform/actions/Repeat.h"
#include "platform/nodes/Animate.h"

class FrameStrip {
public:
    // One pass through the pictures `first` to `last`, `seconds` each.
    static platform::Animate* once(const char* format, int first, int last, double seconds);
    // The same pass repeated for the life of the node.
    static platform::Repeat* forever(const char* format, int first, int last, double seconds);
};
