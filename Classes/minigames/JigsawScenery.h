#pragma once
// What the jigsaw's two scenes share on screen: the three clouds drifting to
// and fro for ever along the paths of JigsawTables (each scene with its own
// cloud pictures), and the hint hand's way, shown over and over.
#include <array>

#include "platform/core/Geometry.h"

namespace platform {
class Node;
class Repeat;
class Sprite;
} // namespace platform

class JigsawScenery {
public:
    // The three clouds, added to `parent` at z 0 in path order.
    static std::array<platform::Sprite*, 3> addClouds(platform::Node* parent,
                                                      const std::array<const char*, 3>& files);
    // For ever: jump to `from`, show, wait 0.1 s, move to `to` in 1 s, wait
    // 0.1 s, hide.
    static platform::Repeat* handWay(const platform::Vec2& from, const platform::Vec2& to);
};
