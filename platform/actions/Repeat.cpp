/*
 * Plays one inner action over and over, carrying leftover frame time into the next round. Both
 * classes keep the time spent in the current round and walk a frame's time through as many rounds
 * as it covers; Repeat also counts rounds, and the count decides when it is done. Calls into the
 * inner action may stop or restart the repeat itself, so they are followed by a check of run_ and
 * the running state before the loop goes on.
 */
#include "platform/actions/Repeat.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createWith<Repeat>(action, times); }

Repeat::~Repeat() {
    // inner_ is still null when init was refused.
    if (inner_) inner_->release();
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: no action to repeat");
        return false;
    }
    action->retain();
    inner_ = action;
    innerDuration_ = action->getDuration();
    times_ = times;
    // The total counts all rounds, so update can map t in 0..1 onto the whole run.
    return initWithDuration(innerDuration_ * times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A new number per start lets an advance still on the call stack see that its run is over.
    ++run_;
    count_ = 0;
    inIteration_ = 0;
    // With 0 times the inner action is not started, and isDone is true at once.
    if (times_ > 0) inner_->startWithTarget(target);
}

bool Repeat::isDone() const { return count_ >= times_; }

void Repeat::step(double dt) { advance(dt); }

void Repeat::update(double t) {
    // An ease that overshoots past the end must not end the last step early:
    // that happens only with the final update(1).
    double to = t * duration_;
    // Two epsilons short, because advance treats a round as over once it is within one epsilon of
    // its end.
    if (t != 1.0) to = std::min(to, duration_ - 2 * kTimeEpsilon);
    advance(to - elapsed_);
}

void Repeat::advance(double dt) {
    const unsigned run = run_;
    elapsed_ += dt;
    if (count_ >= times_) return;
    if (dt < 0) {
        // Pulled back by an ease that overshoots: only within this repetition.
        double back = std::max(dt, -inIteration_);
        inner_->step(back);
        if (interrupted(run)) return;
        inIteration_ += back;
        return;
    }
    // Without this, an inner action of no length would run through the whole huge count in one
    // frame.
    const bool oncePerFrame = innerDuration_ <= kTimeEpsilon && times_ == kRepeatForever;
    double to = inIteration_ + dt;
    while (count_ < times_) {
        if (to < innerDuration_ - kTimeEpsilon) {
            inner_->step(std::max(0.0, to - inIteration_));
            if (interrupted(run)) return;
            inIteration_ = std::max(inIteration_, to);
            return;
        }
        // Hands over just what the round has left. With a round of 1.0, 0.8 already spent and dt
        // 0.5, the inner action gets 0.2 here and the next round starts with 0.3.
        inner_->step(std::max(0.0, innerDuration_ - inIteration_));
        if (interrupted(run)) return;
        if (!inner_->isDone()) {
            // Rounding can leave the inner action just short of done, so its end state is applied
            // explicitly.
            inner_->update(1.0);
            if (interrupted(run)) return;
        }
        ++count_;
        if (inner_->isRunning()) inner_->stop();
        if (interrupted(run)) return;
        to = std::max(0.0, to - innerDuration_);
        inIteration_ = 0;
        // Leaves before the restart below, so no extra round begins after the last.
        if (count_ >= times_) return;
        inner_->startWithTarget(target_);
        if (interrupted(run) || oncePerFrame) return;
    }
}

void Repeat::stop() {
    // The inner action may already have been stopped at the end of the last round.
    if (inner_ && inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }
Repeat* Repeat::reverse() const { return create(inner_->reverse(), times_); }

RepeatForever* RepeatForever::create(ActionInterval* action) { return createWith<RepeatForever>(action); }

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return false;
    }
    action->retain();
    inner_ = action;
    innerDuration_ = action->getDuration();
    // An endless run has no total length; isDone stays false regardless of this 0.
    return initWithDuration(0);
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++run_;
    inIteration_ = 0;
    inner_->startWithTarget(target);
}

// The same walk as Repeat::advance, without a count to end it.
void RepeatForever::step(double dt) {
    const unsigned run = run_;
    elapsed_ += dt;
    double to = inIteration_ + dt;
    for (;;) {
        if (to < innerDuration_ - kTimeEpsilon) {
            inner_->step(std::max(0.0, to - inIteration_));
            if (interrupted(run)) return;
            inIteration_ = std::max(inIteration_, to);
            return;
        }
        inner_->step(std::max(0.0, innerDuration_ - inIteration_));
        if (interrupted(run)) return;
        if (!inner_->isDone()) {
            inner_->update(1.0);
            if (interrupted(run)) return;
        }
        if (inner_->isRunning()) inner_->stop();
        if (interrupted(run)) return;
        to = std::max(0.0, to - innerDuration_);
        inIteration_ = 0;
        inner_->startWithTarget(target_);
        // An inner action of no duration would otherwise spin in one frame.
        if (interrupted(run) || innerDuration_ <= kTimeEpsilon) return;
    }
}

void RepeatForever::stop() {
    if (inner_ && inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }
RepeatForever* RepeatForever::reverse() const { return create(inner_->reverse()); }

} // namespace platform
