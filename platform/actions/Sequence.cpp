#include "platform/actions/Sequence.h"

#include <algorithm>

namespace platform {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return createWith<Sequence>(actions); }

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        total += a->getDuration();
        ends_.push_back(total);
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++run_;
    current_ = 0;
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

void Sequence::step(double dt) { advance(dt); }

void Sequence::update(double t) {
    // An ease that overshoots past the end must not end the last step early:
    // that happens only with the final update(1).
    double to = t * duration_;
    if (t != 1.0) to = std::min(to, duration_ - 2 * kTimeEpsilon);
    advance(to - elapsed_);
}

void Sequence::advance(double dt) {
    const unsigned run = run_;
    if (dt < 0) {
        // Pulled back by an ease that overshoots: only within the running step.
        if (current_ < actions_.size()) {
            const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
            double back = std::max(dt, start - elapsed_);
            actions_[current_]->step(back);
            if (interrupted(run)) return;
            elapsed_ += back;
        }
        return;
    }
    const double to = elapsed_ + dt;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        const double end = ends_[current_];
        if (to < end - kTimeEpsilon) {
            a->step(std::max(0.0, to - elapsed_));
            if (interrupted(run)) return;
            elapsed_ = std::max(elapsed_, to);
            return;
        }
        // This step's time is up within this frame: give it exactly what it
        // has left, then end it and move on with the rest of the time.
        a->step(std::max(0.0, end - elapsed_));
        if (interrupted(run)) return;
        if (!a->isDone()) {
            a->update(1.0);
            if (interrupted(run)) return;
        }
        if (a->isRunning()) a->stop();
        if (interrupted(run)) return;
        elapsed_ = end;
        ++current_;
        if (current_ < actions_.size()) {
            actions_[current_]->startWithTarget(target_);
            if (interrupted(run)) return;
        }
    }
    // All steps done: the sequence's clock reads its full duration.
    elapsed_ = std::max(elapsed_, duration_);
}

void Sequence::stop() {
    if (current_ < actions_.size() && actions_[current_]->isRunning()) actions_[current_]->stop();
    ActionInterval::stop();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) copies.push_back((*it)->reverse());
    return create(copies);
}

} // namespace platform
