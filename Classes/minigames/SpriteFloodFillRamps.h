#pragma once
// The painter's colour ramps: twelve ramps of 100 colours, entry 100 * k + i
// (i = 1 to 100) of ramp k. With c = 2 * (i - 1), each channel is
// base + step * c / 2 (step in halves, so that 25 + i is 26 + c / 2).
struct ColorRamp {
    int redBase, redStep, greenBase, greenStep, blueBase, blueStep;
};

inline constexpr ColorRamp kColorRamps[12] = {
    {27, 2, 25, 0, 25, 0},      // red rises
    {225, 0, 27, 2, 25, 0},     // green rises
    {225, 0, 225, 0, 27, 2},    // blue rises
    {223, -2, 225, 0, 225, 0},  // red falls
    {25, 0, 223, -2, 225, 0},   // green falls
    {25, 0, 25, 0, 223, -2},    // blue falls
    {27, 2, 27, 2, 25, 0},      // red and green rise
    {225, 0, 253, -2, 27, 2},   // green falls as blue rises
    {223, -2, 26, 1, 225, 0},   // red falls as green rises slowly
    {25, 0, 223, -2, 223, -2},  // green and blue fall
    {25, 0, 27, 2, 27, 2},      // green and blue rise
    {25, 0, 223, -2, 223, -2},  // green and blue fall again
};
