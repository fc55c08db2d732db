#pragma once
// The busy lock: a node of the scene (usually its background) whose running
// actions lock the scene. Every action on the node counts, delays and sound
// sequences alike, so the lock lasts as long as the longest of them:
//
//     lock_ = BusyLock(background_);
//     lock_.hold(0.47);                                   // taps wait 0.47 s
//     lock_.holdThen(1.3, [this] { Complete_Set(); });    // and then a call
//     if (lock_.isBusy()) return;                          // in a touch handler
//
// A hold run during frame N counts from frame N + 1, like every action: a
// 0.3 s hold is over after 18 frames. A lock without a node is never busy.
#include <functional>

namespace platform {
class Action;
class FiniteTimeAction;
class Node;
} // namespace platform

class BusyLock {
public:
    BusyLock() = default;
    explicit BusyLock(platform::Node* node) : node_(node) {}

    // Locks for `seconds` (a delay on the node).
    void hold(double seconds) const;
    // Locks while `action` runs (a sound sequence, a delay then a call).
    void hold(platform::FiniteTimeAction* action) const;
    // Locks for `seconds`, then calls `then` (still in the lock's last step).
    void holdThen(double seconds, std::function<void()> then) const;
    // Ends the lock at once: stops every action on the node.
    void release() const;

    bool isBusy() const;
    platform::Node* node() const { return node_; }

private:
    platform::Node* node_ = nullptr;
};
