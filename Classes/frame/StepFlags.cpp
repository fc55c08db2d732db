/*
 * Counts finished steps by adding bytes that are 0 or 1, so repeating a step changes no sum.
 */
#include "StepFlags.h"

#include <algorithm>

#include "Setting_panel.h"
#include "platform/core/Log.h"

StepFlags::StepFlags(int steps) : steps_(std::clamp(steps, 1, kMaxSteps)) {}

void StepFlags::done(int step) {
    if (step < 1 || step > steps_) {
        platform::log("StepFlags: no step %d of %d", step, steps_);
        return;
    }
    bytes_[static_cast<size_t>(step - 1)] = 1;
}

bool StepFlags::isDone(int step) const {
    return step >= 1 && step <= steps_ && bytes_[static_cast<size_t>(step - 1)] != 0;
}

int StepFlags::count() const {
    int n = 0;
    for (int k = 0; k < steps_; ++k) n += bytes_[static_cast<size_t>(k)];
    return n;
}

bool StepFlags::openWhenComplete(Setting_panel* panel) {
    // With 4 steps all done, the sum is 0 + 4 and the panel opens; the next call starts from 1,
    // gets 5 and returns false.
    uint8_t sum = opened_;
    for (int k = 0; k < steps_; ++k) sum = static_cast<uint8_t>(sum + bytes_[static_cast<size_t>(k)]);
    if (sum != steps_) return false;
    if (panel) panel->OpenSettingPanel();
    opened_ = 1;
    return true;
}
