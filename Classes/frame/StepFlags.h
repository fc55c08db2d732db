#pragma once
// Step flags: a game's completion record. One byte per step, set to 1 the
// first time the step is done and never cleared, and a trailing opened byte.
// The completion check opens the overlay once: when the step bytes plus the
// opened byte add up to the number of steps (byte arithmetic), it calls the
// panel's OpenSettingPanel and sets the opened byte, so the sum then passes
// the number of steps and the overlay is never opened again.
//
//     StepFlags steps_{4};                    // meat, vegetables, ball, feather
//     steps_.done(kMeat);                     // steps count from 1
//     if (diamondStored) steps_.openWhenComplete(panel());
//
// A step number outside 1 to the number of steps is ignored with a log line.
#include <array>
#include <cstdint>

class Setting_panel;

class StepFlags {
public:
    static constexpr int kMaxSteps = 16;

    // 1 to kMaxSteps steps (held to that range).
    explicit StepFlags(int steps);

    void done(int step);
    bool isDone(int step) const;
    bool isOpened() const { return opened_ != 0; }
    int steps() const { return steps_; }
    // Steps done so far.
    int count() const;

    // The completion check; true when it opened the overlay now. A null
    // panel opens nothing but the check still counts as made.
    bool openWhenComplete(Setting_panel* panel);

private:
    int steps_;
    std::array<uint8_t, kMaxSteps> bytes_{};
    uint8_t opened_ = 0;
};
