#include <gtest/gtest.h>

#include "frame/OpacityStep.h"

namespace {

TEST(OpacityStep, AFadeStopsAtClearAndAtOpaque) {
    const struct {
        int from, step, to;
    } kSteps[] = {
        {250, 20, 255},  // lathered past full: opaque, not 14
        {4, -5, 0},      // rinsed past clear: clear, not 255
        {2, -3, 0},      // a drop wiped dry
        {252, 10, 255},  // a drop filled past full
        {0, -5, 0},      {255, 2, 255}, {100, 20, 120}, {100, -3, 97},
    };
    for (const auto& s : kSteps)
        EXPECT_EQ(opacityStep(static_cast<uint8_t>(s.from), s.step), s.to) << s.from << " " << s.step;
}

} // namespace
