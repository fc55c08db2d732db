#pragma once
// The fossil dig's six dinosaurs as data, one row each (looked up by
// Dino_No, 1 to 6): how many bones it has, where each bone sits on its
// shadow, the living dinosaur that replaces the shadow at the end, and the
// landscape it stands in. The dinosaurs are the six hatchlings of the egg
// hub, made from the same skeleton files, so they lose the same extra slots.
#include <cstddef>
#include <span>

#include "story/EggScenery.h"

namespace fossil {

using eggs::HiddenSlots;
using eggs::Part;
using eggs::Point;
using scenery::at;
using scenery::Coord;
using scenery::mid;

inline constexpr int kMounds = 9;
inline constexpr int kMostBones = 9;

// The nine mound places, before they are shuffled.
inline constexpr Point kMoundPlaces[kMounds] = {
    {220.44f, 526.22f}, {201.35f, 196.83f}, {286.34f, 356.03f}, {497.3f, 596.86f},  {448.42f, 129.42f},
    {686.93f, 159.29f}, {623.41f, 390.16f}, {758.52f, 549.45f}, {850.01f, 374.99f},
};

// The cloud pictures of a landscape (A, A, B): the drift is the egg hub's.
inline constexpr const char* kCareClouds[2] = {"Care_Cloud_1.png", "Care_Cloud_2.png"};
inline constexpr const char* kEgg5Clouds[2] = {"Egg5_Cloud1.png", "Egg5_Cloud2.png"};

// Landscapes: the children of the assembly layer before the shadow, in the
// order they are added, all at z 0; the dinosaur goes in after the row count
// its table gives. Part::Cloud rows take the cloud drift's routes in turn.
// Dinosaur 1 stands in the egg hub's volcano valley, without its nest and egg.
inline constexpr std::span<const eggs::Scenery> kLand1 = std::span(eggs::kEgg1).first(12);
inline constexpr eggs::Scenery kLand2[] = {
    {.part = Part::Sky, .file = "Egg2_Sky.png"},
    {.part = Part::Picture, .file = "Egg2_Back_stone.png", .x = {1, 0.5f, 0}, .y = mid(), .anchor = {1, 0.5f},
     .stretch = true},
    {.part = Part::Picture, .file = "Egg2_BackStone1.png", .x = at(310), .y = mid(), .anchor = {1, 0.5f},
     .stretch = true},
    {.part = Part::Tree, .file = "Tree_2", .x = at(832), .y = at(-100), .scale = {1.3f, 1.3f}},
    {.part = Part::Tree, .file = "Tree_2", .x = at(44.5f), .y = at(128.5f), .scale = {-0.7f, 0.7f}},
    {.part = Part::Cloud, .file = "Care_Cloud_1.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_1.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_2.png"},
    {.part = Part::Background, .file = "Egg2_bg.png"},
    {.part = Part::Picture, .file = "Egg2_Front_tree.png", .x = at(0), .y = at(0), .anchor = {0, 0}},
    {.part = Part::Picture, .file = "Egg2_Front_tree2.png", .x = {1, 0, 0}, .y = at(0), .anchor = {1, 0}},
};
inline constexpr eggs::Scenery kLand3[] = {
    {.part = Part::Sky, .file = "Egg3_Sky.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_1.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_1.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_2.png"},
    {.part = Part::Background, .file = "Egg3_bg.png"},
    {.part = Part::Picture, .file = "Egg3_Bush.png", .x = at(0), .y = at(-20), .anchor = {0, 0}},
    {.part = Part::Picture, .file = "Egg3_Bush1.png", .x = {1, 0.5f, 0}, .y = at(-20), .anchor = {1, 0}},
};
inline constexpr eggs::Scenery kLand4[] = {
    {.part = Part::Sky, .file = "Egg4_Sky.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_1.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_1.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_2.png"},
    {.part = Part::Background, .file = "Egg4_bg.png"},
    {.part = Part::Picture, .file = "Egg3_Bush1.png", .x = at(-25), .y = at(-25), .anchor = {0, 0}},
};
inline constexpr eggs::Scenery kLand5[] = {
    {.part = Part::Sky, .file = "Egg5_Sky.png"},
    {.part = Part::Cloud, .file = "Egg5_Cloud1.png"},
    {.part = Part::Cloud, .file = "Egg5_Cloud1.png"},
    {.part = Part::Cloud, .file = "Egg5_Cloud2.png"},
    {.part = Part::Background, .file = "Egg5_bg.png"},
    {.part = Part::Picture, .file = "Egg5_Front-grass.png", .x = {1, -0.5f, 20}, .y = {0, 0.5f, -30}},
    {.part = Part::Picture, .file = "Egg5_Front-Grass_.png", .x = {0, 0.5f, -40}, .y = {0, 0.5f, -30}},
};
inline constexpr eggs::Scenery kLand6[] = {
    {.part = Part::Sky, .file = "Egg6_Sky.png"},
    {.part = Part::Cloud, .file = "Egg5_Cloud1.png"},
    {.part = Part::Cloud, .file = "Egg5_Cloud1.png"},
    {.part = Part::Cloud, .file = "Egg5_Cloud2.png"},
    {.part = Part::Background, .file = "Egg6_bg.png"},
};

struct DigDinosaurEntry {
    int bones;
    const char* json;
    const char* atlas;
    Point position;
    Point scale;  // a negative x mirrors the dinosaur
    Point shadow;
    const char* shownWith;  // queued twice when the dinosaur appears
    const char* laugh;
    double laughSeconds;
    unsigned laughTimes;
    HiddenSlots hidden;
    std::span<const eggs::Scenery> land;
    size_t rowsBehind;  // the landscape rows added before the dinosaur
    Point places[kMostBones];  // bone k's place on the shadow, k = 1 first
};

inline constexpr DigDinosaurEntry kDinosaurs[6] = {
    {7, "Care_View.json", "Care_View.atlas", {440.41f, 127.05f}, {1, 1}, {481, 344}, "Egg", "Laguh1.mp3", 1.33, 2,
     HiddenSlots::None, kLand1, 12,
     {{462, 294.5f}, {257.5f, 390}, {296, 236.5f}, {353, 233.5f}, {587.5f, 279}, {471.5f, 404}, {754.5f, 313}}},
    {7, "Trampoline_Dino.json", "Trampoline_Dino.atlas", {510.1f, 158.82f}, {2.7f, 2.7f}, {512, 415.5f}, "Tap",
     "Laguh2.mp3", 1.33, 2, HiddenSlots::None, kLand2, 9,
     {{501.5f, 279.5f}, {367.5f, 518.5f}, {314.31f, 246.99f}, {608.71f, 237.99f}, {664.18f, 411.02f},
      {522.9f, 201.96f}, {508.21f, 304.83f}}},
    {8, "Dressup.json", "Dressup.atlas", {493.98f, 118.05f}, {0.9f, 0.9f}, {512.95f, 382.58f}, "Egg",
     "Bath_Laguh2.mp3", 1.33, 2, HiddenSlots::Wearables, kLand3, 5,
     {{495.41f, 338.02f}, {465.5f, 493}, {427.61f, 353.18f}, {443.26f, 240.83f}, {476, 395}, {468.38f, 339.44f},
      {517, 220.5f}, {596.38f, 289.66f}}},
    {9, "Injury_View.json", "Injury_View.atlas", {520.06f, 130.37f}, {0.95f, 0.95f}, {521.48f, 374.04f}, "Egg",
     "Laguh2.mp3", 1.33, 2, HiddenSlots::InjuriesAndStory, kLand4, 5,
     {{522.43f, 333.75f}, {337.54f, 485.5f}, {417.18f, 256.47f}, {450.84f, 245.1f}, {561.3f, 229.93f},
      {606.81f, 251.26f}, {388.74f, 339.91f}, {708.27f, 252.68f}, {566.99f, 457.01f}}},
    {6, "Fishing_Dino.json", "Fishing_Dino.atlas", {419.56f, 127.05f}, {-1.1f, 1.1f}, {476, 353.5f}, "Egg",
     "Laguh4.mp3", 1.34, 1, HiddenSlots::Shadows, kLand5, 5,
     {{468, 283.5f}, {354.5f, 490.5f}, {482, 208.5f}, {628.5f, 222.5f}, {318.5f, 230}, {538, 341.5f}}},
    {8, "Bath_View.json", "Bath_View.atlas", {495.5f, 145.5f}, {1.2f, 1.2f}, {500.15f, 411.02f}, "Egg",
     "Bath_Laguh1.mp3", 1.33, 2, HiddenSlots::Bath, kLand6, 5,
     {{588.32f, 339.44f}, {455.11f, 329.96f}, {267.5f, 580.5f}, {365.51f, 259.32f}, {451.32f, 255.53f},
      {554.67f, 250.79f}, {604.92f, 245.57f}, {565.1f, 425.72f}}},
};

// The tray: five places top to bottom; later thumbnails wait off screen.
inline constexpr float kTrayX = 970;
inline constexpr float kTrayTop = 650;
inline constexpr float kTrayStep = 134;
inline constexpr int kTraySlots = 5;
inline constexpr Point kWaitingThumb{1300, 500};

} // namespace fossil
