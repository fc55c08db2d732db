/*
 * Keeps the state of a running action and turns frame time into progress. Starting resets the
 * flags and the clock, each step of an interval adds dt and passes a fraction from 0 to 1 to
 * update, and an instant action passes 1 once and is done.
 */
#include "platform/actions/Action.h"

#include <algorithm>

namespace platform {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
    started_ = true;
    stopped_ = false;
    done_ = false;
}

void Action::stop() {
    stopped_ = true;
    target_ = nullptr;
}

bool ActionInterval::initWithDuration(double d) {
    duration_ = d < 0 ? 0 : d;
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_ - kTimeEpsilon; }

void ActionInterval::step(double dt) {
    if (firstTick_) {
        firstTick_ = false;
    }
    elapsed_ += dt;
    double t = duration_ > 0 ? elapsed_ / duration_ : 1.0;
    // Uses the same slack as isDone, so the last update gets exactly 1.
    if (elapsed_ >= duration_ - kTimeEpsilon) t = 1.0;
    update(std::clamp(t, 0.0, 1.0));
}

void ActionInstant::startWithTarget(Node* target) { Action::startWithTarget(target); }

void ActionInstant::step(double) {
    update(1.0);
    done_ = true;
}

} // namespace platform
