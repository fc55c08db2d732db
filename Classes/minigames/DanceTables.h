#pragma once
// The dance party's stage: the six dancers with their places, z-orders and
// pick-up rectangles (lower-left corner, width, height; an edge counts as
// inside, no two overlap), the speakers, the light stands and the notes.
#include "frame/Scenery.h"

namespace dance {

struct Dancer {
    float x, y;
    int z;
    float rx, ry, rw, rh;  // the pick-up rectangle
    const char* shadow;    // the shadow slot, hidden while carried
};
inline constexpr int kDancers = 6;
// Dancer i is row i - 1, skeleton "Dino_%d_Dance.json".
inline constexpr Dancer kDancerRows[kDancers] = {
    {267, 54, 1, 50.5f, 162.5f, 370, 125, "Dino_Shadow"},
    {803.5f, 269, 2, 656.5f, 343, 315, 238, "Dino_Shadow"},
    {483.5f, 436.5f, 3, 398.5f, 433, 170, 178, "Shadow_Dino"},
    {589.5f, 21.5f, 4, 570.5f, 60, 80, 210, "Dino_Shadow"},
    {815.5f, 99, 5, 726.5f, 139, 245, 138, "Dino_Shadow"},
    {193, 299, 6, 41, 351, 310, 290, "Dino_Shadow"},
};
inline constexpr int kDances = 3;
inline constexpr int kCarriedZ = 20;
inline constexpr int kIdleEntries = 300;

using scenery::at;
using scenery::mid;

inline constexpr scenery::PictureRow kSky = {
    .file = "Dance_Sky.png", .x = mid(), .y = {1, 0, 0}, .anchor = {0.5f, 1}, .stretch = true};
inline constexpr scenery::PictureRow kBackground = scenery::fullScreen("Dance_Bg.png");
// Placed, stretched, then standing on their bottom centre; the middle at height 470.
inline constexpr scenery::PictureRow kRightSpeaker = {
    .file = "Dance_Speaker_01.png", .x = at(981), .y = {0, -0.5f, 470}, .anchor = {0.5f, 0}, .stretch = true};
inline constexpr scenery::PictureRow kLeftSpeaker = {
    .file = "Dance_Speaker_02.png", .x = at(43), .y = {0, -0.5f, 470}, .anchor = {0.5f, 0}, .stretch = true};

// The light stands, right then left (the left ones mirrored); a lamp swings.
struct Light {
    scenery::PictureRow row;
    bool mirrored;
    float swing;  // degrees the lamp rotates to and back; 0 for none
};
inline constexpr Light kLights[] = {
    {{.file = "Dnc_Light_Back.png", .x = {1, -0.5f, 25}, .y = {0, 0.5f, -18}}, false, 0},
    {{.file = "Dnc_Light_1.png", .x = {1, 0, 3}, .y = at(51), .anchor = {0.9f, 0.3f}}, false, 5},
    {{.file = "Dnc_Light_Stand.png", .x = {1, -0.5f, 25}, .y = {0, 0.5f, -15}}, false, 0},
    {{.file = "Dnc_Light_Back.png", .x = {0, 0.5f, -20}, .y = {0, 0.5f, -15}}, true, 0},
    {{.file = "Dnc_Light_1.png", .x = at(47), .y = at(55), .anchor = {0.3f, 0.3f}}, true, -5},
    {{.file = "Dnc_Light_Stand.png", .x = {0, 0.5f, -20}, .y = {0, 0.5f, -15}}, true, 0},
};
inline constexpr double kSwingHalf = 0.5;

// A music note rises from a speaker: start, the end's x and lowest y (plus
// up to 30), and the drift of its fade.
struct Note {
    float startX, startY, endX, endY, driftX, driftY;
    double every;  // seconds between two notes of this speaker
};
inline constexpr Note kRightNote = {973, 475, 1003, 625, 5, 15, 1.0};
inline constexpr Note kLeftNote = {50, 470, 30, 625, -5, 15, 1.2};
inline constexpr int kNotePictures = 7;  // "nodes_1.png" to "nodes_7.png"

} // namespace dance
