#pragma once
// Probe sprites: an unseen "brush.png" that stands for a tool's working tip
// (placed at a fixed offset from the finger) or a spot such as a mouth
// (placed where the scene says). Its bounding box, or its position within a
// distance, is what touches a target.
//
//     fingerProbe_ = Probe::add(this);                    // hidden, at (0, 0)
//     fingerProbe_.follow(touchPoint_, {-30, 20});        // in touch-moved
//     if (fingerProbe_.touches(tickleArea)) ...
//     if (tipProbe_.isWithin(cutPoint, 20)) ...           // 20 points or less
//
// A probe is a handle: the sprite belongs to the node tree like every other.
// A default-made probe has no sprite: it touches nothing and moves nowhere.
#include "platform/core/Geometry.h"

namespace platform {
class Node;
class Sprite;
} // namespace platform

class Probe {
public:
    static constexpr const char* kPicture = "brush.png";

    Probe() = default;
    // A hidden probe added to `parent` at `at`, z.
    static Probe add(platform::Node* parent, const platform::Vec2& at = platform::Vec2(), int z = 0);

    // The tool-tip rule: the probe stands at finger + offset.
    void follow(const platform::Vec2& finger, const platform::Vec2& offset) const;
    void placeAt(const platform::Vec2& p) const;
    platform::Vec2 position() const;

    // The probe's bounding box meets the rectangle (edges count).
    bool touches(const platform::Rect& area) const;
    // ... or the target's bounding box.
    bool touches(const platform::Node* target) const;
    // The probe's position lies `distance` points or less from `point`.
    bool isWithin(const platform::Vec2& point, float distance) const;

    platform::Sprite* sprite() const { return sprite_; }

private:
    explicit Probe(platform::Sprite* sprite) : sprite_(sprite) {}
    platform::Sprite* sprite_ = nullptr;
};
