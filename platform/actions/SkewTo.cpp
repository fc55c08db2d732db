/*
 * Skews a node linearly on both axes from the angles read at start. SkewTo and SkewBy share
 * update, which uses a start and a delta; SkewTo derives the delta from its end angles, SkewBy
 * copies the one it was given.
 */
#include "platform/actions/SkewTo.h"

#include "platform/core/Node.h"

namespace platform {

SkewTo* SkewTo::create(double duration, float skewX, float skewY) { return createWith<SkewTo>(duration, skewX, skewY); }

bool SkewTo::init(double duration, float skewX, float skewY) {
    endX_ = skewX;
    endY_ = skewY;
    return initWithDuration(duration);
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
    // Plain difference with no wrapping: from 350 to 10 runs back through 340 degrees.
    deltaX_ = static_cast<double>(endX_) - startX_;
    deltaY_ = static_cast<double>(endY_) - startY_;
}

void SkewTo::update(double t) {
    if (!target_) return;
    target_->setSkewX(static_cast<float>(startX_ + deltaX_ * t));
    target_->setSkewY(static_cast<float>(startY_ + deltaY_ * t));
}

SkewTo* SkewTo::clone() const { return create(duration_, endX_, endY_); }
SkewTo* SkewTo::reverse() const { return clone(); }

SkewBy* SkewBy::create(double duration, float deltaX, float deltaY) { return createWith<SkewBy>(duration, deltaX, deltaY); }

bool SkewBy::init(double duration, float deltaX, float deltaY) {
    byX_ = deltaX;
    byY_ = deltaY;
    // The zeros are unused end angles; byX_ and byY_ hold the real request.
    return SkewTo::init(duration, 0, 0);
}

void SkewBy::startWithTarget(Node* target) {
    // Calls the interval's start directly, since SkewTo's would compute deltas towards those
    // zeros.
    ActionInterval::startWithTarget(target);
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
    deltaX_ = byX_;
    deltaY_ = byY_;
}

SkewBy* SkewBy::clone() const { return create(duration_, byX_, byY_); }
// Negated deltas undo the skew from wherever the node then stands.
SkewBy* SkewBy::reverse() const { return create(duration_, -byX_, -byY_); }

} // namespace platform
