/*
 * Keeps timers and per-frame callbacks in two lists of heap entries that the scheduler owns, and
 * walks both from update. Timers are found by target and key, updates by target alone; a target is
 * only an address to compare and is not kept alive. Unscheduling just flags an entry as removed.
 * The sweep that deletes flagged entries runs at once outside the callback loops, and after them
 * when a callback did the unscheduling.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/actions/Action.h"
#include "platform/actions/ActionManager.h"

namespace platform {

Scheduler::Scheduler() : actionManager_(new ActionManager()) {}

Scheduler::~Scheduler() {
    delete actionManager_;
    for (Timer* t : timers_) delete t;
    for (Update* u : updates_) delete u;
}

// Skips flagged entries, so a key unscheduled during a tick can be scheduled again before the
// sweep and gets a new timer at the end of the list.
Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) {
    for (Timer* t : timers_)
        if (!t->removed && t->target == target && t->key == key) return t;
    return nullptr;
}
const Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) const {
    for (const Timer* t : timers_)
        if (!t->removed && t->target == target && t->key == key) return t;
    return nullptr;
}

void Scheduler::schedule(Callback cb, const void* target, const std::string& key, double interval,
                         unsigned repeat, double delay, bool paused) {
    if (interval < 0) interval = 0;
    if (delay < 0) delay = 0;
    if (Timer* t = findTimer(target, key)) {
        // Re-arm the existing timer; its place in the firing order stays.
        t->cb = std::move(cb);
        t->interval = interval;
        t->repeat = repeat;
        t->delay = delay;
        t->elapsed = 0;
        // Measured against elapsed, which restarts at 0: with a delay of 0.5 and an interval of 2
        // the timer fires at 2.5, 4.5 and so on.
        t->nextFire = delay + interval;
        t->timesFired = 0;
        t->armedFrame = frame_;
        return;
    }
    timers_.push_back(new Timer{target, key, std::move(cb), interval, repeat, delay, 0,
                                delay + interval, 0, frame_, paused, false});
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    if (Timer* t = findTimer(target, key)) t->removed = true;
    // The loops in update hold raw entry pointers and indices, so nothing may be deleted or moved
    // while they run.
    if (!inTick_) sweep();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Timer* t : timers_)
        if (t->target == target) t->removed = true;
    for (Update* u : updates_)
        if (u->target == target) u->removed = true;
    if (!inTick_) sweep();
}

void Scheduler::scheduleUpdate(Callback cb, const void* target, bool paused) {
    for (Update* u : updates_) {
        if (!u->removed && u->target == target) {
            u->cb = std::move(cb);
            return;
        }
    }
    updates_.push_back(new Update{target, std::move(cb), paused, false});
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (Update* u : updates_)
        if (u->target == target) u->removed = true;
    if (!inTick_) sweep();
}

bool Scheduler::hasUpdate(const void* target) const {
    for (const Update* u : updates_)
        if (!u->removed && u->target == target) return true;
    return false;
}

void Scheduler::pauseTarget(const void* target) {
    for (Timer* t : timers_)
        if (t->target == target) t->paused = true;
    for (Update* u : updates_)
        if (u->target == target) u->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    for (Timer* t : timers_)
        if (t->target == target) t->paused = false;
    for (Update* u : updates_)
        if (u->target == target) u->paused = false;
}

// The first live timer of the target decides, then its update callback; a target with neither
// counts as not paused.
bool Scheduler::isTargetPaused(const void* target) const {
    for (const Timer* t : timers_)
        if (!t->removed && t->target == target) return t->paused;
    for (const Update* u : updates_)
        if (!u->removed && u->target == target) return u->paused;
    return false;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const Timer* t : timers_)
        if (!t->removed) ++n;
    return n;
}

// The number has to be set before callbacks run, because schedule stamps it on new timers and
// update compares against it.
void Scheduler::beginFrame(uint64_t frame) {
    frame_ = frame;
    actionManager_->setCurrentFrame(frame);
}

void Scheduler::update(double dt, uint64_t frame) {
    beginFrame(frame);
    actionManager_->update(dt, frame);

    inTick_ = true;
    // Callbacks registered during the tick join at the end and first run next frame.
    size_t nu = updates_.size();
    for (size_t i = 0; i < nu; ++i) {
        Update* u = updates_[i];
        if (u->removed || u->paused) continue;
        Callback cb = u->cb;  // the callback may unschedule itself
        cb(dt);
    }

    // Counted after the update callbacks, so timers they added are within the range; the
    // armedFrame test passes over them for this frame.
    size_t nt = timers_.size();
    for (size_t i = 0; i < nt; ++i) {
        Timer* t = timers_[i];
        if (t->removed || t->paused || t->armedFrame == frame) continue;
        t->elapsed += dt;
        // A timer fires at most once per frame, even when its interval is shorter.
        if (t->elapsed < t->nextFire - kTimeEpsilon) continue;
        Callback cb = t->cb;  // the callback may unschedule or re-arm its own timer
        unsigned fired = ++t->timesFired;
        // Flagged before the call, so a callback that schedules its own key again gets a fresh
        // timer instead of reviving this spent one. With repeat 0 the first firing gives 1 > 0 and
        // ends it; with repeat 2 the third does.
        if (t->repeat != kRepeatForever && fired > t->repeat) t->removed = true;
        double armedAt = t->nextFire;
        cb(dt);
        // Re-arming inside the callback resets timesFired to 0, which differs from fired, and the
        // new nextFire must then be left alone.
        bool rearmed = t->timesFired != fired || t->nextFire != armedAt;
        // Steps from the planned time and not from elapsed, so lateness does not add up: with an
        // interval of 1 and frames of 0.4 the timer fires at 1.2, 2.0 and 3.2.
        if (!t->removed && !rearmed) t->nextFire += t->interval;
    }
    inTick_ = false;
    sweep();
}

void Scheduler::sweep() {
    // Deleting inside the predicate works because remove_if calls it exactly once for each element
    // and does not look at a rejected pointer again.
    auto t = std::remove_if(timers_.begin(), timers_.end(), [](Timer* x) {
        if (!x->removed) return false;
        delete x;
        return true;
    });
    timers_.erase(t, timers_.end());
    auto u = std::remove_if(updates_.begin(), updates_.end(), [](Update* x) {
        if (!x->removed) return false;
        delete x;
        return true;
    });
    updates_.erase(u, updates_.end());
}

} // namespace platform
