#pragma once
// Repeats: Repeat (a number of times) and RepeatForever.
//
// The inner action starts with the repeat. Each time its duration is up it
// gets its last update(1) and its stop, then it is started afresh and given
// the time left in the frame, so repetitions lose no time. Stopping the
// repeat stops the inner action.
//
// The count is unsigned: 4294967295 (kRepeatForever) repetitions run for the
// life of the node. An inner action of no duration repeats once per frame
// under RepeatForever or a count of kRepeatForever; under a smaller count all
// its repetitions run in the first frame.
#include "platform/actions/Action.h"

namespace platform {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat() = default;
    ~Repeat() override;
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void step(double dt) override;
    // Progress driven from outside (an ease): moves to t * duration.
    void update(double t) override;
    void stop() override;
    bool isDone() const override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_; }

private:
    void advance(double dt);
    bool interrupted(unsigned run) const { return !isRunning() || run != run_; }

    FiniteTimeAction* inner_ = nullptr;  // retained
    double innerDuration_ = 0;
    unsigned times_ = 1;
    unsigned count_ = 0;
    double inIteration_ = 0;  // time into the current repetition
    unsigned run_ = 0;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever() = default;
    ~RepeatForever() override;
    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return inner_; }

private:
    bool interrupted(unsigned run) const { return !isRunning() || run != run_; }

    ActionInterval* inner_ = nullptr;  // retained
    double innerDuration_ = 0;
    double inIteration_ = 0;
    unsigned run_ = 0;
};

} // namespace platform
