#pragma once
// Robot building as data: the ten parts of the robot dinosaur, one row each,
// with the pictures of the part (tray icon, the copy that follows the finger,
// the placed picture) and the place on the robot's outline it snaps into.
#include "frame/Scenery.h"

namespace robomaking {

struct Part {
    const char* thumbnail;
    const char* dragCopy;
    const char* placed;
    const char* outline;  // the black hint at the target while the part is dragged
    scenery::Point target;
    int placedZ;
};

inline constexpr int kParts = 10;
// Part n is kPartRows[n - 1]. Parts 7 to 10 share one look but each has its own place.
inline constexpr Part kPartRows[kParts] = {
    {"Robo_Part_Thumb1.png", "Robo_Part_Pick_1.png", "Robo_Part_Use1.png", "Robo_Part_Use1.png", {484.5f, 514.5f}, 1},
    {"Robo_Part_Thumb2.png", "Robo_Part_Pick_2.png", "Robo_Part_Use2.png", "Robo_Part_Use2.png", {712, 253.5f}, 1},
    {"Robo_Part_Thumb3.png", "Robo_Part_Pick_3.png", "Robo_Part_Use3.png", "Robo_Part_Use3.png", {453.5f, 314.5f}, 1},
    {"Robo_Part_Thumb4.png", "Robo_Part_Pick_4.png", "Robo_Part_Use4.png", "Robo_Part_Use4.png", {295, 422.5f}, 1},
    {"Robo_Part_Thumb5.png", "Robo_Part_Pick_5.png", "Robo_Part_Use5.png", "Robo_Part_Use5.png", {191, 554}, 1},
    {"Robo_Part_Thumb6.png", "Robo_Part_Pick_6.png", "Robo_Part_Use6.png", "Robo_Part_Use6_1.png", {313, 361}, 1},
    {"Robo_Part_Thumb7.png", "Robo_Part_Pick_7.png", "Robo_Part_Use7.png", "Robo_Part_Use7.png", {366.5f, 228.5f}, 1},
    {"Robo_Part_Thumb7.png", "Robo_Part_Pick_7.png", "Robo_Part_Use7.png", "Robo_Part_Use7.png", {577, 228.5f}, 1},
    {"Robo_Part_Thumb7.png", "Robo_Part_Pick_7.png", "Robo_Part_Use7.png", "Robo_Part_Use7.png", {304, 247}, 0},
    {"Robo_Part_Thumb7.png", "Robo_Part_Pick_7.png", "Robo_Part_Use7.png", "Robo_Part_Use7.png", {503, 247}, 0},
};

// Part 6's second picture, shown at its place when part 6 is placed.
inline constexpr const char* kPartSixSecond = "Robo_Part_Use6_1.png";

// A drop snaps to a place within this many points of it.
inline constexpr float kSnapDistance = 40;
// The tray shows this many parts at a time, the first at (kTrayX, kTrayTop),
// each next one lower by the one above's height + kTrayGap.
inline constexpr int kTraySlots = 4;
inline constexpr float kTrayX = 960;
inline constexpr float kTrayTop = 580;
inline constexpr float kTrayGap = 30;

} // namespace robomaking
