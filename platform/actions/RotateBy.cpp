/*
 * Turns a node by interpolating in double from the angles read at start. RotateTo converts its end
 * angles into signed shortest turns at start, while RotateBy applies its deltas as given, so 720
 * makes two full turns. The uniform flag, set by which create overload was used, travels through
 * init and clone and decides in applyRotation whether one angle or two are written.
 */
#include "platform/actions/RotateBy.h"

#include <cmath>

#include "platform/core/Node.h"

namespace platform {

namespace {
// The turn from `from` to `to` the short way round, in (-180, 180].
double shortestTurn(double from, double to) {
    // fmod keeps the sign of the difference and leaves it strictly between -360 and 360, so a
    // single correction is enough. From 10 to 350, 340 becomes -20; from 180 to 0, -180 becomes
    // 180.
    double d = std::fmod(to - from, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

void applyRotation(Node* node, bool uniform, double x, double y) {
    if (uniform) {
        // The y value is ignored here; uniform callers keep it equal to x.
        node->setRotation(static_cast<float>(x));
    } else {
        node->setRotationSkewX(static_cast<float>(x));
        node->setRotationSkewY(static_cast<float>(y));
    }
}
} // namespace

RotateTo* RotateTo::create(double duration, float angle) {
    return createWith<RotateTo>(duration, angle, angle, true);
}
RotateTo* RotateTo::create(double duration, float angleX, float angleY) {
    return createWith<RotateTo>(duration, angleX, angleY, false);
}

bool RotateTo::init(double duration, float angleX, float angleY, bool uniform) {
    endX_ = angleX;
    endY_ = angleY;
    uniform_ = uniform;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getRotationSkewX();
    // A uniform turn takes the x skew as its start for both axes, even if the node's y skew
    // differs.
    startY_ = uniform_ ? startX_ : target->getRotationSkewY();
    diffX_ = shortestTurn(startX_, endX_);
    diffY_ = shortestTurn(startY_, endY_);
}

void RotateTo::update(double t) {
    if (!target_) return;
    // Start plus turn can be a full circle away from the requested angle: 350 turning to 10
    // arrives at 370. Writing the end angle gives 10, and also holds it there for t above 1.
    if (t >= 1.0) {
        applyRotation(target_, uniform_, endX_, endY_);
        return;
    }
    applyRotation(target_, uniform_, startX_ + diffX_ * t, startY_ + diffY_ * t);
}

// Goes through createWith directly because the create overloads would fix the flag by argument
// count.
RotateTo* RotateTo::clone() const { return createWith<RotateTo>(duration_, endX_, endY_, uniform_); }
RotateTo* RotateTo::reverse() const { return clone(); }

RotateBy* RotateBy::create(double duration, float delta) {
    return createWith<RotateBy>(duration, delta, delta, true);
}
RotateBy* RotateBy::create(double duration, float deltaX, float deltaY) {
    return createWith<RotateBy>(duration, deltaX, deltaY, false);
}

bool RotateBy::init(double duration, float deltaX, float deltaY, bool uniform) {
    deltaX_ = deltaX;
    deltaY_ = deltaY;
    uniform_ = uniform;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getRotationSkewX();
    startY_ = uniform_ ? startX_ : target->getRotationSkewY();
}

void RotateBy::update(double t) {
    if (!target_) return;
    applyRotation(target_, uniform_, startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

RotateBy* RotateBy::clone() const { return createWith<RotateBy>(duration_, deltaX_, deltaY_, uniform_); }
RotateBy* RotateBy::reverse() const { return createWith<RotateBy>(duration_, -deltaX_, -deltaY_, uniform_); }

} // namespace platform
