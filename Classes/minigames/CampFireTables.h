#pragma once
// The camp-fire band: six dinosaurs round the fire, each with its skeleton,
// its place, its tap rectangle (lower-left corner, width, height; an edge
// counts as inside, the first in member order wins) and its looping track
// "Fir_Play_%d.mp3".
#include "frame/Scenery.h"

namespace campfire {

struct Member {
    const char* base;  // "%s.json" and "%s.atlas"
    float x, y;
    float rx, ry, rw, rh;
};
inline constexpr int kMembers = 6;
inline constexpr Member kMemberRows[kMembers] = {
    {"Dino_Fly", 452, 268.5f, 429, 326, 100, 160},   {"Dino_Water", 183, 220, 90, 263, 260, 249},
    {"Dino_Fish", 679, 257, 568, 295, 192, 188},     {"Dino_Blue", 270.5f, 51.5f, 84, 100, 331, 165},
    {"Dino_Green", 686.5f, 47, 618, 92, 155, 149},   {"Dino_Purple", 947, 184, 831, 194, 220, 200},
};
inline constexpr int kIdleEntries = 300;
inline constexpr uint8_t kSilent = 255;
inline constexpr uint8_t kPlaying = 254;

using scenery::at;
using scenery::mid;

inline constexpr scenery::PictureRow kSky = {
    .file = "Camp_Bg_Sky.png", .x = mid(), .y = {1, -0.5f, 0}, .stretch = true};
inline constexpr scenery::PictureRow kMoon = {
    .file = "Camp_Bg_Moon.png", .x = at(170), .y = at(680), .stretch = true};
inline constexpr scenery::PictureRow kBackground = scenery::fullScreen("Camp_Bg.png");
inline constexpr scenery::PictureRow kFireWood = {.file = "Camp_Fire_Wood.png", .x = at(522), .y = at(204)};
inline constexpr scenery::PictureRow kFlame = {.file = "Camp_Fire_1.png", .x = at(522), .y = at(294)};
inline constexpr double kFlameFrame = 0.11;  // "Camp_Fire_1.png" to "Camp_Fire_7.png"

} // namespace campfire
