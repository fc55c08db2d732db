/*
 * Interpolates a timer's percentage from the value read at start to the stored goal; each update
 * computes it afresh from from_, so errors do not build up.
 */
#include "platform/actions/ProgressTo.h"

#include "platform/nodes/ProgressTimer.h"

namespace platform {

ProgressTo* ProgressTo::create(double duration, float percentage) {
    return createWith<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(double duration, float percentage) {
    to_ = percentage;
    return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    from_ = timer ? timer->getPercentage() : 0;
}

void ProgressTo::update(double t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) {
        // Subtracting in double leaves the rounding to the final cast. From 20 to 80, t = 0.5 sets
        // 50.
        timer->setPercentage(static_cast<float>(from_ + (static_cast<double>(to_) - from_) * t));
    }
}

ProgressTo* ProgressTo::clone() const { return create(duration_, to_); }
ProgressTo* ProgressTo::reverse() const { return clone(); }

} // namespace platform
