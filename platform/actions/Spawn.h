#pragma once
// Spawn: runs its actions together.
//
// All of them start with the spawn. Each one ends (its last update(1) and its
// stop) in the frame its own time is reached; the spawn lasts as long as the
// longest. Stopping the spawn stops those still running.
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "platform/actions/Action.h"

namespace platform {

class Spawn : public ActionInterval {
public:
    // Null entries are skipped; an empty spawn finishes on its first step.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <typename... Rest>
        requires(std::is_convertible_v<Rest, FiniteTimeAction*> && ...)
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }

    Spawn() = default;
    ~Spawn() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void step(double dt) override;
    // Progress driven from outside (an ease): moves to t * duration.
    void update(double t) override;
    void stop() override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

    size_t getActionCount() const { return actions_.size(); }

private:
    void advance(double dt);
    bool interrupted(unsigned run) const { return !isRunning() || run != run_; }

    std::vector<FiniteTimeAction*> actions_;  // retained
    std::vector<double> durations_;
    std::vector<char> finished_;
    unsigned run_ = 0;  // bumped by every start, to notice a restart from a child
};

} // namespace platform
