#pragma once
// Robot fishing as data: where each of the ten fish skeletons sits in its
// carrier, where the six decoys lie, and how the robot lunges for a catch,
// by the x of the tap.
#include "frame/Scenery.h"

namespace robofish {

inline constexpr int kFishTypes = 10;
// The skeleton of fish type t sits at (carrier width / 2 - x, y): kFishOffsets[t - 1].
inline constexpr scenery::Point kFishOffsets[kFishTypes] = {
    {35, -10}, {0, -10}, {0, 0}, {0, 0}, {0, -5}, {10, -5}, {0, -5}, {10, -5}, {25, -10}, {10, -10},
};

// The decoys, made in this order (grass, shell, grass, shell, ...), the tags
// 101 to 106 in turn; the opacity tells the robot's mouth slot.
struct Decoy {
    const char* file;
    unsigned char kind;  // its opacity: 140 grass, 145 shell
    scenery::Point at;
};
inline constexpr unsigned char kGrass = 140;
inline constexpr unsigned char kShell = 145;
inline constexpr Decoy kDecoys[6] = {
    {"Robo_Grass.png", kGrass, {191, 270}},       {"Robo_Shell.png", kShell, {313.84f, 338.96f}},
    {"Robo_Grass.png", kGrass, {505.84f, 200}},   {"Robo_Shell.png", kShell, {314.31f, 161.66f}},
    {"Robo_Grass.png", kGrass, {801.27f, 190}},   {"Robo_Shell.png", kShell, {664.74f, 113.3f}},
};

inline constexpr int kFirstTag = 101;
inline constexpr int kFirstFishTag = 107;

// The robot's home, where it stands between catches.
inline constexpr scenery::Point kHome{664, 277.72f};
inline constexpr double kBackAfter = 0.98;

// Where the robot goes for a decoy.
enum class DecoyReach {
    AlongX,  // (tap x + dx, the robot's own y)
    Home,    // it stays where it is
    Offset,  // tap + (dx, dy)
};

// One band of the catch: a tap at x >= fromX (and below the band above)
// plays `animation`; a fish brings the robot to tap + fish, a decoy by `decoy`.
struct Catch {
    float fromX;
    const char* animation;
    scenery::Point fish;
    DecoyReach decoy;
    scenery::Point decoyOffset;
    const char* log;
};
// Read top down: the first band whose fromX the tap reaches.
inline constexpr Catch kCatches[4] = {
    {650, "Catch_fish_back", {-40, 80}, DecoyReach::AlongX, {-10, 0}, "Catch_fish3..."},
    {450, "Catch_fish_down", {100, 80}, DecoyReach::Home, {0, 0}, "Catch_fish2..."},
    {250, "Catch_fish_down2", {350, 10}, DecoyReach::Home, {0, 0}, "Catch_fish4..."},
    {-1e9f, "Catch_fish", {550, -20}, DecoyReach::Offset, {550, -20}, "Catch_fish...%f"},
};

// The band of a tap at x.
constexpr const Catch& catchFor(float x) {
    for (const Catch& c : kCatches)
        if (x >= c.fromX) return c;
    return kCatches[3];
}

// Each fish fills this much of the bar; the bar is full at 100.
inline constexpr float kFillPerFish = 5;

} // namespace robofish
