#pragma once
// Sequence: runs its steps one after the other.
//
// A step is started (startWithTarget) when its turn comes and stopped when
// its time is up. Within one frame the sequence may cross several steps: the
// finished one gets its last update(1) and its stop, the next one is started
// and given exactly the time that is left (kept in double seconds), so steps
// that follow each other lose no time. Instant steps run in the frame their
// time is reached. The first step starts with the sequence. Stopping the
// sequence stops the step that is running.
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "platform/actions/Action.h"

namespace platform {

class Sequence : public ActionInterval {
public:
    // Null entries are skipped; an empty sequence finishes on its first step.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    template <typename... Rest>
        requires(std::is_convertible_v<Rest, FiniteTimeAction*> && ...)
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }

    Sequence() = default;
    ~Sequence() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void step(double dt) override;
    // Progress driven from outside (an ease): moves to t * duration.
    void update(double t) override;
    void stop() override;
    Sequence* clone() const override;
    // The reversed steps in reverse order.
    Sequence* reverse() const override;

    size_t getActionCount() const { return actions_.size(); }

private:
    void advance(double dt);
    bool interrupted(unsigned run) const { return !isRunning() || run != run_; }

    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<double> ends_;                // end time of each step
    size_t current_ = 0;
    unsigned run_ = 0;  // bumped by every start, to notice a restart from a step
};

} // namespace platform
