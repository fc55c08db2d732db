#pragma once
// The six eggs of the hatching hub as data: who hatches from each egg, how the
// egg cracks, and the landscape around it, one row per egg. A landscape is
// listed in the order its pieces are made, so later rows are drawn over
// earlier ones.
#include <cstddef>
#include <cstdint>

#include "frame/Scenery.h"

namespace eggs {

// Positions are the scenery rows' own: win * (window width or height) +
// own * (the picture's w or h) + add.
using scenery::at;
using scenery::Coord;
using scenery::mid;
using scenery::Point;

// The extra slots of a care scene's skeleton that the hatchling must not show.
enum class HiddenSlots : uint8_t { None, Wearables, InjuriesAndStory, Shadows, Bath };

// The baby dinosaur of an egg, made from its care scene's own skeleton.
struct Hatchling {
    const char* json;
    const char* atlas;
    Point start;
    Point startScale;   // a negative x mirrors the skeleton
    bool idleAtStart;   // a looping "Idle" on track 0 while it waits in the egg
    HiddenSlots hidden;
    bool logsAnimationsWhenMade;
    Point finalScale;
    Point landing;
    const char* greeting;  // played twice when it lands
    const char* laugh;
    double laughSeconds;
    unsigned laughTimes;
    const char* careScene;  // where the hatchling goes next
};

// How the two lights shrink onto the hatchling: A hides them at the end, B
// waits longer before shrinking and only fades.
enum class Lights : uint8_t { A, B };

struct EggLook {
    const char* picture;  // with 1 to 6, one per crack
    const char* piece;    // shell pieces, with 1 to 3
    Coord x;
    float y;
    bool stretched;
    Point piece1To;
    Point piece2To;
    double flight;
    bool piecesGrow;  // the pieces fly from scale 0.75 to 1
    Lights lights;
    Point lightsTo;
};

// What one landscape row makes.
enum class Part : uint8_t {
    Sky,         // the common sky placement
    Cloud,       // the n-th cloud of a landscape takes the n-th cloud route
    Background,  // the busy-lock sprite, centred and stretched
    Picture,     // a sprite of scenery
    Smoke,       // a particle system
    Tree,        // a swaying tree skeleton
    Nest,
    FrontNest,
    BackShell,
    StoneBack,
    Water,       // the water skeleton of the lake
    Hatchling,
    Egg,
    Pieces,
};

struct Scenery {
    Part part;
    const char* file = nullptr;
    Coord x{};
    Coord y{};
    Point anchor{0.5f, 0.5f};
    bool stretch = false;
    bool hidden = false;
    Point scale{1, 1};
    int z = 0;
    bool onSceneLayer = false;     // else on the root layer that zooms
    bool hideGroundSlots = false;  // a tree without its stone and grass

    // Its picture's placement as a scenery row.
    constexpr scenery::PictureRow picture() const {
        return scenery::PictureRow{.file = file, .x = x, .y = y, .anchor = anchor, .scale = scale, .stretch = stretch,
                                   .z = z, .hidden = hidden};
    }
};

// The common sky placement: anchor (0.5, 1) at (winW/2, winH), stretched.
constexpr scenery::PictureRow sky(const char* file) {
    return scenery::PictureRow{.file = file, .x = mid(), .y = {1, 0, 0}, .anchor = {0.5f, 1}, .stretch = true};
}

inline constexpr Hatchling kHatchlings[6] = {
    {"Care_View.json", "Care_View.atlas", {467.5f, 209}, {0.37f, 0.37f}, true, HiddenSlots::None, true,
     {0.78f, 0.78f}, {467.5f, 79}, "Egg", "Laguh1.mp3", 1.33, 2, "Care_View"},
    {"Trampoline_Dino.json", "Trampoline_Dino.atlas", {477.5f, 209}, {0.5f, 0.5f}, false, HiddenSlots::None, false,
     {1.8f, 1.8f}, {467.5f, 199}, "Tap", "Laguh2.mp3", 1.33, 2, "Rescue_View"},
    {"Dressup.json", "Dressup.atlas", {467.5f, 179}, {0.37f, 0.37f}, true, HiddenSlots::Wearables, true,
     {0.95f, 0.95f}, {487, 119}, "Egg", "Bath_Laguh2.mp3", 1.33, 2, "Character_DressUp"},
    {"Injury_View.json", "Injury_View.atlas", {515.5f, 225.5f}, {0.47f, 0.47f}, true, HiddenSlots::InjuriesAndStory,
     true, {0.85f, 0.85f}, {526, 117.5f}, "Egg", "Laguh2.mp3", 1.33, 2, "Injury_View"},
    {"Fishing_Dino.json", "Fishing_Dino.atlas", {520.5f, 225.5f}, {-0.42f, 0.42f}, false, HiddenSlots::Shadows, false,
     {-1.2f, 1.2f}, {526, 117.5f}, "Egg", "Laguh4.mp3", 1.34, 1, "Fishing_View"},
    {"Bath_View.json", "Bath_View.atlas", {535.5f, 225.5f}, {-0.47f, 0.47f}, false, HiddenSlots::Bath, true,
     {1.1f, 1.1f}, {526, 82.5f}, "Egg", "Bath_Laguh1.mp3", 1.33, 2, "BathView"},
};

inline constexpr EggLook kEggs[6] = {
    {"Egg1_Front_%d.png", "Egg1_Part_%d.png", mid(-30), 115, false, {194.5f, 160.5f}, {766.5f, 177.5f}, 0.25, false,
     Lights::A, {467.5f, 89}},
    {"Egg2_Front_%d.png", "Egg2_Part_%d.png", mid(), 200, false, {159.5f, 270.5f}, {766.5f, 177}, 0.25, false,
     Lights::A, {467.5f, 89}},
    {"Egg3_Front_%d.png", "Egg3_Part_%d.png", mid(30), 140, false, {284.5f, 175.5f}, {796.5f, 177}, 0.25, false,
     Lights::A, {467.5f, 89}},
    {"Egg4_Front_%d.png", "Egg4_Part_%d.png", mid(), 140, true, {234.5f, 170.5f}, {831.5f, 177}, 0.25, false,
     Lights::B, {526, 117.5f}},
    {"Egg5_Front_%d.png", "Egg5_Part_%d.png", mid(), 205, true, {214.5f, 240.5f}, {831.5f, 177}, 0.2, true,
     Lights::B, {526, 117.5f}},
    {"Egg6_Front_%d.png", "Egg6_Part_%d.png", mid(-30), 185, true, {214.5f, 240.5f}, {831.5f, 177}, 0.2, true,
     Lights::B, {526, 67.5f}},
};

// Volcano valley.
inline constexpr Scenery kEgg1[] = {
    {.part = Part::Sky, .file = "Egg1_Sky.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_1.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_1.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_2.png"},
    {.part = Part::Picture, .file = "Egg1_Bg_Back.png", .x = mid(), .y = {0, 0.5f, 0}, .anchor = {0.5f, 0},
     .stretch = true},
    {.part = Part::Smoke, .file = "Egg_Smok.plist", .x = at(330), .y = at(578.5f)},
    {.part = Part::Picture, .file = "Egg1_Valcano.png", .x = mid(-150), .y = mid(-80), .anchor = {0.5f, 0.1f},
     .stretch = true},
    {.part = Part::Picture, .file = "Egg1_Mountain_front.png", .x = mid(), .y = mid(), .stretch = true},
    {.part = Part::Tree, .file = "Tree_2", .x = at(58.5f), .y = at(226), .scale = {-0.7f, 0.7f},
     .hideGroundSlots = true},
    {.part = Part::Background, .file = "Egg1_bg.png"},
    {.part = Part::Tree, .file = "Tree_2", .x = at(932), .y = at(226), .hideGroundSlots = true},
    {.part = Part::Picture, .file = "Egg1_Grass.png", .x = at(932), .y = {0, 0.5f, 240}},
    {.part = Part::Nest, .file = "Egg1_Nest_Back.png", .x = mid(-30), .y = at(175)},
    {.part = Part::BackShell, .file = "Egg1_Back_5.png", .x = mid(-30), .y = at(110), .anchor = {0.5f, 0},
     .stretch = true, .hidden = true},
    {.part = Part::Hatchling},
    {.part = Part::Egg},
    {.part = Part::FrontNest, .file = "Egg1_Nest_Front.png", .x = mid(-30), .y = at(170)},
    {.part = Part::Pieces},
};

// Rocks and trees.
inline constexpr Scenery kEgg2[] = {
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
    {.part = Part::Nest, .file = "Egg2_Nest.png", .x = mid(), .y = at(208), .stretch = true},
    {.part = Part::FrontNest, .file = "Egg2_Shadow.png", .x = mid(), .y = at(205), .stretch = true},
    {.part = Part::BackShell, .file = "Egg2_Back_5.png", .x = mid(), .y = at(200), .anchor = {0.5f, 0},
     .hidden = true},
    {.part = Part::Hatchling},
    {.part = Part::Egg},
    {.part = Part::Pieces},
    {.part = Part::Picture, .file = "Egg2_Front_tree.png", .x = at(0), .y = at(0), .anchor = {0, 0}},
    {.part = Part::Picture, .file = "Egg2_Front_tree2.png", .x = {1, 0, 0}, .y = at(0), .anchor = {1, 0}},
};

// Meadow with bushes; this nest has no front.
inline constexpr Scenery kEgg3[] = {
    {.part = Part::Sky, .file = "Egg3_Sky.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_1.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_1.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_2.png"},
    {.part = Part::Background, .file = "Egg3_bg.png"},
    {.part = Part::Nest, .file = "Egg3_Nest.png", .x = mid(30), .y = at(150)},
    {.part = Part::BackShell, .file = "Egg3_Back_5.png", .x = mid(30), .y = at(130), .anchor = {0.5f, 0},
     .stretch = true, .hidden = true},
    {.part = Part::Hatchling},
    {.part = Part::Egg},
    {.part = Part::Pieces},
    {.part = Part::Picture, .file = "Egg3_Bush.png", .x = at(0), .y = at(-20), .anchor = {0, 0}},
    {.part = Part::Picture, .file = "Egg3_Bush1.png", .x = {1, 0.5f, 0}, .y = at(-20), .anchor = {1, 0}},
};

// Meadow; the front nest is a hidden twin of the back shell.
inline constexpr Scenery kEgg4[] = {
    {.part = Part::Sky, .file = "Egg4_Sky.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_1.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_1.png"},
    {.part = Part::Cloud, .file = "Care_Cloud_2.png"},
    {.part = Part::Background, .file = "Egg4_bg.png"},
    {.part = Part::Nest, .file = "Egg4_Nest.png", .x = mid(), .y = at(150), .stretch = true},
    {.part = Part::BackShell, .file = "Egg4_Back_5.png", .x = mid(), .y = at(140), .anchor = {0.5f, 0},
     .stretch = true, .hidden = true},
    {.part = Part::Hatchling},
    {.part = Part::FrontNest, .file = "Egg4_Back_5.png", .x = mid(), .y = at(140), .anchor = {0.5f, 0},
     .stretch = true, .hidden = true},
    {.part = Part::Egg},
    {.part = Part::Pieces},
    {.part = Part::Picture, .file = "Egg3_Bush1.png", .x = at(-25), .y = at(-25), .anchor = {0, 0}},
};

// Lake: the egg lies on a stone that gives way to water when it bursts.
inline constexpr Scenery kEgg5[] = {
    {.part = Part::Sky, .file = "Egg5_Sky.png"},
    {.part = Part::Cloud, .file = "Egg5_Cloud1.png"},
    {.part = Part::Cloud, .file = "Egg5_Cloud1.png"},
    {.part = Part::Cloud, .file = "Egg5_Cloud2.png"},
    {.part = Part::Background, .file = "Egg5_bg.png"},
    {.part = Part::Nest, .file = "Egg5_Water_grass.png", .x = mid(), .y = at(190), .stretch = true},
    {.part = Part::StoneBack, .file = "Egg5_Ston_Back.png", .x = at(519), .y = at(225.5f), .stretch = true},
    {.part = Part::BackShell, .file = "Egg5_Back_5.png", .x = mid(), .y = at(215), .anchor = {0.5f, 0},
     .stretch = true, .hidden = true},
    {.part = Part::Hatchling},
    {.part = Part::Water, .file = "Water_Animation", .x = at(597.5f), .y = at(65.5f), .hidden = true, .z = 4},
    {.part = Part::Egg},
    {.part = Part::FrontNest, .file = "Egg5_Ston_Front.png", .x = at(519), .y = at(225.5f), .stretch = true},
    {.part = Part::Pieces},
    {.part = Part::Picture, .file = "Egg5_Front-grass.png", .x = {1, -0.5f, 20}, .y = {0, 0.5f, -30}},
    {.part = Part::Picture, .file = "Egg5_Front-Grass_.png", .x = {0, 0.5f, -40}, .y = {0, 0.5f, -30}},
};

// Pond: the back shell is an egg picture parked off screen behind everything.
inline constexpr Scenery kEgg6[] = {
    {.part = Part::Sky, .file = "Egg6_Sky.png"},
    {.part = Part::Cloud, .file = "Egg5_Cloud1.png"},
    {.part = Part::Cloud, .file = "Egg5_Cloud1.png"},
    {.part = Part::Cloud, .file = "Egg5_Cloud2.png"},
    {.part = Part::Background, .file = "Egg6_bg.png"},
    {.part = Part::Nest, .file = "Egg6_Nest.png", .x = mid(), .y = at(145), .stretch = true},
    {.part = Part::FrontNest, .file = "Egg6_Shadow.png", .x = at(499), .y = at(185)},
    {.part = Part::Hatchling},
    {.part = Part::BackShell, .file = "Egg6_Front_1.png", .x = at(-500), .y = at(-500), .z = -1,
     .onSceneLayer = true},
    {.part = Part::Egg},
    {.part = Part::Pieces},
};

struct Landscape {
    const Scenery* rows;
    size_t count;
};

template <size_t N>
constexpr Landscape landscape(const Scenery (&rows)[N]) {
    return Landscape{rows, N};
}

inline constexpr Landscape kLandscapes[6] = {landscape(kEgg1), landscape(kEgg2), landscape(kEgg3),
                                             landscape(kEgg4), landscape(kEgg5), landscape(kEgg6)};

// The three clouds drift to and fro for ever, the same in every landscape.
struct CloudRoute {
    Point start;
    double legA;
    Point to;
    double legB;
    Point back;
};
inline constexpr CloudRoute kCloudRoutes[3] = {
    {{-150, 710}, 22, {1200, 710}, 22, {-150, 710}},
    {{1350, 640}, 24, {-200, 640}, 24, {1300, 640}},
    {{-150, 530}, 22, {1200, 550}, 22, {-150, 570}},
};

} // namespace eggs
