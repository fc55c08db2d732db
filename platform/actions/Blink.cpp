/*
 * Works out visibility from the progress alone, so the result at a given t does not depend on how
 * many steps came before. The starting visibility is saved once and restored by both the last
 * update and stop.
 */
#include "platform/actions/Blink.h"

#include <cmath>

#include "platform/core/Node.h"

namespace platform {

Blink* Blink::create(double duration, unsigned blinks) { return createWith<Blink>(duration, blinks); }

bool Blink::init(double duration, unsigned blinks) {
    blinks_ = blinks;
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::update(double t) {
    if (!target_) return;
    // With zero blinks the slice below would be infinite and the node would stay hidden.
    if (t >= 1.0 || blinks_ == 0) {
        target_->setVisible(wasVisible_);
        return;
    }
    // Each blink is hidden for the first half of its slice, shown for the second.
    double slice = 1.0 / blinks_;
    // With 2 blinks the slice is 0.5: t = 0.6 leaves 0.1, hidden; t = 0.8 leaves 0.3, shown.
    double m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

void Blink::stop() {
    if (target_) target_->setVisible(wasVisible_);
    ActionInterval::stop();
}

Blink* Blink::clone() const { return create(duration_, blinks_); }
Blink* Blink::reverse() const { return clone(); }

} // namespace platform
