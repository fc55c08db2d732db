#pragma once
// Runs a progress bar's percentage from where it stands to a target value.
#include "platform/actions/Action.h"

namespace platform {

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(double duration, float percentage);
    bool init(double duration, float percentage);
    // On a node that is not a ProgressTimer the action only lets time pass.
    void startWithTarget(Node* target) override;
    void update(double t) override;
    ProgressTo* clone() const override;
    // A run to a value has no way back: the reverse is a copy.
    ProgressTo* reverse() const override;

private:
    float to_ = 0;
    float from_ = 0;
};

} // namespace platform
