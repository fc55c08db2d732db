#pragma once
// Fish cleaning as data: the dinosaur's four spoken lines, and the twelve
// dirt items of the close-up, one row each in the order they are added to
// the close-up (so later rows draw over earlier ones), with the rule by which
// the hose rubs each kind off.
#include "frame/Scenery.h"

namespace fishclean {

// One line of the thought bubble: its text, its voice and how long the
// dinosaur talks (the input waits that long).
struct Line {
    const char* text;
    const char* voice;
    double seconds;
};

// Line n is kLines[n - 1].
inline constexpr Line kLines[4] = {
    {"I'm not feeling well,and I think it's because I have dirt on me.", "Cleani_1.mp3", 3.81},
    {"Could you please assist me in removing the dirt?", "Cleani_2.mp3", 2.43},
    {"Due to my injury,I am helpless please do some magic for me.", "Cleani_3.mp3", 4},
    {"So I can get food,I am so hungry.", "Cleani_4.mp3", 2.69},
};

// How an item counts the hose's rubs and what finishing does.
enum class Kind {
    Spot,     // a dirt spot: its opacity falls by one a rub; it slides down and fades
    Shell,    // a shell or a starfish: its tag counts rubs while it lies still; it spins away
    Grass,    // a grass tuft: its tag counts every rub, swaying or not; it spins away and hides
    Octopus,  // an octopus shell: one rub a frame while it lies still; the octopus peeps out at 40
};

// The counting rule of a kind: the counter's start, the highest value at
// which a rub still counts, the value that finishes the item and the value
// it is given then. A spot counts in its opacity, the others in their tag.
struct Rule {
    int start;
    int countsUpTo;  // a spot: counts while above this
    int finishedAt;  // a spot: finished at this or less
    int afterwards;
    bool onlyWhenIdle;
    float leaveToY;  // where it goes when finished: (its x, leaveToY); a spot slides by this
};

constexpr Rule ruleOf(Kind k) {
    switch (k) {
    case Kind::Spot: return {255, 90, 95, 90, false, -50};
    case Kind::Shell: return {-1, 40, 38, 30, true, -100};
    case Kind::Grass: return {0, 35, 32, 35, false, -150};
    case Kind::Octopus: return {0, 80, 70, 92, true, -100};
    }
    return {0, 0, 0, 0, false, 0};
}

// One item of the close-up.
struct Item {
    Kind kind;
    const char* file;
    scenery::Point at;
    scenery::Point anchor;
    float scale;
    float rotation;
};

inline constexpr int kItems = 12;
inline constexpr Item kItemRows[kItems] = {
    {Kind::Spot, "Clean_Dirt_1.png", {853.81f, 189.16f}, {0.5f, 0.5f}, 1, 0},
    {Kind::Spot, "Clean_Dirt_2.png", {373.57f, 338.96f}, {0.5f, 0.5f}, 1, 0},
    {Kind::Spot, "Clean_Dirt_3.png", {638.1f, 507.26f}, {0.5f, 0.5f}, 1, 0},
    {Kind::Spot, "Clean_Dirt_4.png", {631.94f, 301.99f}, {0.5f, 0.5f}, 1, 0},
    // Pair 1.
    {Kind::Octopus, "Clean_Octopus_Shell.png", {685.04f, 593.54f}, {1, 1}, 1, 0},
    {Kind::Grass, "Clean_Grass.png", {881.3f, 454.64f}, {0.5f, 1}, 1, 0},
    {Kind::Shell, "Clean_Shell.png", {778.43f, 427.61f}, {0.5f, 0.5f}, 1, 0},
    {Kind::Shell, "Clean_Starfish.png", {798.81f, 229.45f}, {0.5f, 0.5f}, 1, 0},
    // Pair 2.
    {Kind::Octopus, "Clean_Octopus_Shell.png", {393.48f, 404.39f}, {1, 1}, 1, 0},
    {Kind::Grass, "Clean_Grass.png", {485.45f, 635.73f}, {0.5f, 1}, 1, 0},
    {Kind::Shell, "Clean_Shell.png", {473.13f, 282.07f}, {0.5f, 0.5f}, 1, 280},
    {Kind::Shell, "Clean_Starfish.png", {428.09f, 438.52f}, {0.5f, 0.5f}, 0.7f, -30},
};

// Rows of the table by the names the rubbing goes through: for k = 1 to 4,
// dirt spot k, then the k-th of (shell 1, shell 2, starfish 1, starfish 2),
// then for k = 1 and 2 grass k and octopus shell k.
inline constexpr int kSpotRow[4] = {0, 1, 2, 3};
inline constexpr int kShellRow[4] = {6, 10, 7, 11};
inline constexpr int kGrassRow[2] = {5, 9};
inline constexpr int kOctopusRow[2] = {4, 8};

// Where the hose works: strictly between these heights.
inline constexpr float kHoseBandLow = 165;
inline constexpr float kHoseBandHigh = 670;

} // namespace fishclean
