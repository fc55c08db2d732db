#pragma once
// The action bases: Action, FiniteTimeAction, ActionInterval, ActionInstant.
//
// Timing rules the whole game leans on:
// - An action run during frame N gets its first step in frame N+1, and that
//   step counts dt, so a 0.5 s action finishes after exactly 30 frames.
// - Elapsed time and durations are doubles; an action is done once its elapsed
//   time reaches its duration less 1e-9 s, so a whole number of frames ends on
//   that frame and not one later through rounding.
// - Instant actions and 0-duration interval actions finish on their first step.
// - `stop` is called exactly once on every action that was started: when it
//   finishes, when it is stopped, when its node is removed or cleaned up.
#include <cstdint>

#include "platform/core/Ref.h"

namespace platform {

class Node;

// Elapsed-time comparisons allow this much slack.
inline constexpr double kTimeEpsilon = 1e-9;
// A repeat with this count runs for the life of its node.
inline constexpr unsigned kRepeatForever = 4294967295u;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    virtual Action* reverse() const = 0;
    virtual bool isDone() const { return done_; }
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped. Overrides call the base.
    virtual void stop();
    // Called once per frame with dt by the action manager.
    virtual void step(double dt) = 0;
    // Progress t in [0, 1].
    virtual void update(double t) { (void)t; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTarget(Node* t) { target_ = t; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Whether startWithTarget ran and stop did not yet.
    bool isRunning() const { return started_ && !stopped_; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
    bool done_ = false;
    bool started_ = false;
    bool stopped_ = false;
};

class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    double duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(double d);
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;
};

} // namespace platform
