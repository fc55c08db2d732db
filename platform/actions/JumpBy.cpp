/*
 * Adds hop arcs to the straight move: each update works out the arc height and passes the whole
 * offset to the inherited placeAt, which reconciles it with outside movement. JumpTo stores its
 * end point at init and turns it into a delta when it starts, because the start position is not
 * known earlier.
 */
#include "platform/actions/JumpBy.h"

#include <cmath>

namespace platform {

JumpBy* JumpBy::create(double duration, const Vec2& delta, double height, int jumps) {
    return createWith<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(double duration, const Vec2& delta, double height, int jumps) {
    height_ = height;
    // With 0 jumps the arc term stays 0, leaving a plain move.
    jumps_ = jumps < 0 ? 0 : jumps;
    return MoveBy::init(duration, delta);
}

void JumpBy::update(double t) {
    // Each hop is a parabola over its share of the time, 0 at both ends.
    double frac = std::fmod(t * jumps_, 1.0);
    // frac * (1 - frac) peaks at 0.25, so the factor 4 makes the top exactly height_. With 2 jumps
    // of height 10, t = 0.25 gives frac 0.5 and arc 10; t = 1 gives arc 0.
    double arc = height_ * 4.0 * frac * (1.0 - frac);
    placeAt(deltaX_ * t, deltaY_ * t + arc);
}

JumpBy* JumpBy::clone() const {
    return create(duration_, Vec2(static_cast<float>(deltaX_), static_cast<float>(deltaY_)), height_, jumps_);
}

JumpBy* JumpBy::reverse() const {
    return create(duration_, Vec2(static_cast<float>(-deltaX_), static_cast<float>(-deltaY_)), height_, jumps_);
}

JumpTo* JumpTo::create(double duration, const Vec2& position, double height, int jumps) {
    return createWith<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(double duration, const Vec2& position, double height, int jumps) {
    end_ = position;
    return JumpBy::init(duration, Vec2(), height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Must follow the base start, which fills startX_ and startY_.
    deltaX_ = static_cast<double>(end_.x) - startX_;
    deltaY_ = static_cast<double>(end_.y) - startY_;
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }
JumpTo* JumpTo::reverse() const { return clone(); }

} // namespace platform
