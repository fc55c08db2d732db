#pragma once
// The buttons the fish-and-robot story shows of its own in the top-right
// corner (Next, level done): made at scale 0 where no finger can hit them,
// they grow in and pulse when the child may go on, and a press bounces them.
#include <string>

namespace platform {
class Node;
class Sprite;
} // namespace platform

class StoryButton {
public:
    StoryButton() = delete;

    // The picture with its centre at (winW - w/2 - margin, winH - h/2 - 10),
    // scale 0, added to `parent` at z.
    static platform::Sprite* add(platform::Node* parent, const std::string& file, float margin, int z);
    // After `delay`: grows to full size in 0.15 s, then pulses for ever
    // (to 0.9 and back, 0.15 s each way).
    static void pulseIn(platform::Sprite* button, double delay);
    // The press: "Tap.mp3"; what it did before stops; it shrinks to 0.8 and
    // comes back (0.2 s each way), then either vanishes (scale 0) or rests 1 s.
    static void press(platform::Sprite* button, bool vanish);
};
