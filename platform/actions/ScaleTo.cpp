/*
 * Scales a node along straight lines per axis, from the scale read at start. Both classes share
 * one update, which needs only a start and a delta; they differ in how startWithTarget fills the
 * delta. ScaleTo takes it from a fixed end scale, ScaleBy from the current scale times a factor.
 */
#include "platform/actions/ScaleTo.h"

#include "platform/core/Node.h"

namespace platform {

ScaleTo* ScaleTo::create(double duration, float scale) { return createWith<ScaleTo>(duration, scale, scale); }
ScaleTo* ScaleTo::create(double duration, float scaleX, float scaleY) {
    return createWith<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(double duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Derived at start, so a reused action adapts to the scale the node has by then.
    deltaX_ = static_cast<double>(endX_) - startX_;
    deltaY_ = static_cast<double>(endY_) - startY_;
}

void ScaleTo::update(double t) {
    if (!target_) return;
    target_->setScale(static_cast<float>(startX_ + deltaX_ * t), static_cast<float>(startY_ + deltaY_ * t));
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }
ScaleTo* ScaleTo::reverse() const { return clone(); }

ScaleBy* ScaleBy::create(double duration, float factor) { return createWith<ScaleBy>(duration, factor, factor); }
ScaleBy* ScaleBy::create(double duration, float factorX, float factorY) {
    return createWith<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(double duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    // The 1s only fill the end scale, which ScaleBy does not use; its start works from the
    // factors.
    return ScaleTo::init(duration, 1, 1);
}

void ScaleBy::startWithTarget(Node* target) {
    // Skips ScaleTo's start on purpose, as that would aim the deltas at the placeholder end scale.
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // A start of 2 with factor 3 gives delta 4 and ends at 6; the reverse, with factor 1/3, brings
    // 6 back to about 2.
    deltaX_ = startX_ * factorX_ - startX_;
    deltaY_ = startY_ * factorY_ - startY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
    // A scale by 0 cannot be undone; its reverse leaves the scale alone.
    auto inv = [](float f) { return f != 0 ? 1.0f / f : 1.0f; };
    return create(duration_, inv(factorX_), inv(factorY_));
}

} // namespace platform
