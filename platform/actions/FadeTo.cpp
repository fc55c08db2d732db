/*
 * Blends linearly from the opacity read at the start to a fixed end value, so a fade begins
 * wherever the node stands at that moment.
 */
#include "platform/actions/FadeTo.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace platform {

FadeTo* FadeTo::create(double duration, uint8_t opacity) { return createWith<FadeTo>(duration, opacity); }

bool FadeTo::init(double duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(double t) {
    if (!target_) return;
    // From 0 to 255, t = 0.5 gives 127.5, stored as 127; an overshooting t = 1.1 gives 280.5,
    // clamped to 255.
    double v = from_ + (static_cast<double>(to_) - from_) * t;
    // Eases that overshoot must not wrap the byte round.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)));
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }
FadeTo* FadeTo::reverse() const { return clone(); }

FadeIn* FadeIn::create(double duration) { return createWith<FadeIn>(duration); }
FadeIn* FadeIn::clone() const { return create(duration_); }
// Ends at 0, not at the opacity the node had before fading in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(double duration) { return createWith<FadeOut>(duration); }
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

} // namespace platform
