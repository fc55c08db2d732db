/*
 * Runs several actions side by side on one node, lasting as long as the longest. Every advance
 * offers the same slice of time to each unfinished action; one whose time is up gets its
 * remainder, its final update and its stop, and is then flagged and skipped. The actions may stop
 * or restart the group from inside a call, so run_ is compared after such calls.
 */
#include "platform/actions/Spawn.h"

#include <algorithm>

namespace platform {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createWith<Spawn>(actions); }

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    double longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        // Kept parallel to actions_: the same index gives an action, its length and its finished
        // flag.
        durations_.push_back(a->getDuration());
        longest = std::max(longest, a->getDuration());
    }
    finished_.assign(actions_.size(), 0);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const unsigned run = ++run_;
    std::fill(finished_.begin(), finished_.end(), 0);
    for (FiniteTimeAction* a : actions_) {
        a->startWithTarget(target);
        // The group was stopped or restarted by the action just started, so the rest must not be
        // started for the old run.
        if (interrupted(run)) return;
    }
}

void Spawn::step(double dt) { advance(dt); }

void Spawn::update(double t) {
    // An ease that overshoots past the end must not end the last step early:
    // that happens only with the final update(1).
    double to = t * duration_;
    if (t != 1.0) to = std::min(to, duration_ - 2 * kTimeEpsilon);
    advance(to - elapsed_);
}

void Spawn::advance(double dt) {
    const unsigned run = run_;
    dt = std::max(dt, -elapsed_);  // an ease pulls back no further than the start
    const double to = elapsed_ + dt;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        const double end = durations_[i];
        // When pulled back, only unfinished actions go back; finished ones keep their end state.
        if (dt < 0 || to < end - kTimeEpsilon) {
            a->step(dt);
            if (interrupted(run)) return;
            continue;
        }
        // With lengths 1 and 2, 0.8 elapsed and dt 0.5, the first action gets 0.2 and ends while
        // the second gets the full 0.5.
        a->step(std::max(0.0, end - elapsed_));
        if (interrupted(run)) return;
        if (!a->isDone()) {
            a->update(1.0);
            if (interrupted(run)) return;
        }
        // Flagged before stop(), so a group stop triggered from there does not stop this action
        // twice.
        finished_[i] = 1;
        if (a->isRunning()) a->stop();
        if (interrupted(run)) return;
    }
    // Written after the loop, because each action's remainder is measured from the old time.
    elapsed_ = to;
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i] && actions_[i]->isRunning()) actions_[i]->stop();
    ActionInterval::stop();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (FiniteTimeAction* a : actions_) copies.push_back(a->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions_.size());
    for (FiniteTimeAction* a : actions_) copies.push_back(a->reverse());
    return create(copies);
}

} // namespace platform
