#pragma once
// The frame's clock work: per-frame updates and timers.
//
// A tick runs, in order: the action manager, the per-frame `update` callbacks
// (in the order they were registered), then the timers in the order they were
// scheduled. Timer rules:
// - schedule(callback, interval, repeat, delay) fires first one interval plus
//   its delay after it was scheduled, then every interval; it fires repeat + 1
//   times in all (kRepeatForever: for ever). An interval of 0 fires every frame.
// - scheduleOnce(delay) fires once, on the first tick at which the time
//   accumulated since scheduling reaches the delay.
// - Scheduling a key that is already scheduled on the same target re-arms that
//   timer with the new interval, repeat and delay; there is never a second one.
// - Unscheduling a key that is not scheduled does nothing.
// - A paused target's timers and updates stand still and resume with the time
//   they had left.
// Every comparison of elapsed time with a duration allows 1e-9 s.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class ActionManager;

class Scheduler {
public:
    using Callback = std::function<void(double)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void schedule(Callback cb, const void* target, const std::string& key, double interval,
                  unsigned repeat, double delay, bool paused);
    void scheduleOnce(Callback cb, const void* target, const std::string& key, double delay,
                      bool paused) {
        schedule(std::move(cb), target, key, 0, 0, delay, paused);
    }
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    void unscheduleAllForTarget(const void* target);

    // Per-frame update for a target (its `update(dt)`); one per target.
    void scheduleUpdate(Callback cb, const void* target, bool paused);
    void unscheduleUpdate(const void* target);
    bool hasUpdate(const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Callbacks that are not tied to a node (the director's own housekeeping)
    // use nullptr as target.
    ActionManager& actionManager() { return *actionManager_; }

    // One frame of dt seconds. `frame` is the frame number (actions added in
    // this frame wait for the next one).
    void update(double dt, uint64_t frame);
    uint64_t currentFrame() const { return frame_; }
    void beginFrame(uint64_t frame);

    size_t timerCount() const;

private:
    struct Timer {
        const void* target;
        std::string key;
        Callback cb;
        double interval;
        unsigned repeat;
        double delay;
        double elapsed;
        double nextFire;
        unsigned timesFired;
        uint64_t armedFrame;  // the frame it was (re-)armed in: its time counts from the next
        bool paused;
        bool removed;
    };
    struct Update {
        const void* target;
        Callback cb;
        bool paused;
        bool removed;
    };
    Timer* findTimer(const void* target, const std::string& key);
    const Timer* findTimer(const void* target, const std::string& key) const;
    void sweep();

    std::vector<Timer*> timers_;
    std::vector<Update*> updates_;
    ActionManager* actionManager_;
    uint64_t frame_ = 0;
    bool inTick_ = false;
};

} // namespace platform
