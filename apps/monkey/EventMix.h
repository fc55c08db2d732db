#pragma once
// The monkey's random events, drawn from a seed of their own (never from the
// game's random source, which the game's own draws must keep to):
//
//   45%  a tap; half of them at the centre of a visible touchable node
//   20%  a drag of 0.1 to 0.8 s; half of them from such a centre
//   25%  a wait: mostly up to 20 frames, sometimes up to 2 s, now and then 8 s
//    5%  the back key
//    5%  a trip to the background: background, up to half a second, foreground
//
// Each event comes as script text and is played as the runner reads it.
// Points are whole design points, times whole milliseconds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {
class Harness;
class Scene;
} // namespace platform

namespace monkey {

class EventMix {
public:
    explicit EventMix(uint32_t seed);

    // The next event for what is on screen now.
    std::string next(const platform::Harness& harness);

    // The centres of a scene's visible touchable nodes, in design points: nodes
    // with a size, shown (with all their parents), centred on the screen and
    // smaller than half of it (not a background). In the tree's order.
    static std::vector<platform::Vec2> touchableCentres(const platform::Scene* scene, const platform::Size& screen);

private:
    uint32_t below(uint32_t n);
    platform::Vec2 anywhere(const platform::Size& screen);
    platform::Vec2 aimed(const platform::Harness& harness, const platform::Size& screen);
    static std::string seconds(int frames);

    uint64_t state_;
};

} // namespace monkey
