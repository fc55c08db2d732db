#pragma once
// Leaf jumping's tables: the world's twelve scenery pieces (three each of
// sky, mountain, water and front grass, side by side), what stands on them,
// and the leaves' numbers.
#include "frame/Scenery.h"

namespace waterjump {

using scenery::Coord;
using scenery::PictureRow;

// Piece k (0 to 2) of a strip: the window's middle plus k widths of its picture.
constexpr PictureRow strip(const char* file, float k) {
    return PictureRow{.file = file, .x = Coord{0.5f, k, 0}, .y = scenery::mid(), .stretch = true};
}

// In the order they are added, all at z 0: later ones lie on top.
inline constexpr PictureRow kSkies[3] = {strip("Jump_Sky.png", 0), strip("Jump_Sky.png", 1), strip("Jump_Sky.png", 2)};
inline constexpr PictureRow kMountains[3] = {strip("Jump_mountain.png", 0), strip("Jump_mountain.png", 1),
                                             strip("Jump_mountain.png", 2)};
inline constexpr PictureRow kWaters[3] = {strip("Jump_Water.png", 0), strip("Jump_Water.png", 1),
                                          strip("Jump_Water.png", 2)};
inline constexpr PictureRow kGrasses[3] = {strip("Jump_Front_grass.png", 0), strip("Jump_Front_grass.png", 1),
                                           strip("Jump_Front_grass.png", 2)};

constexpr PictureRow tree(float x, float y) {
    return PictureRow{.file = "Jump_Tree_1.png", .x = scenery::at(x), .y = scenery::at(y)};
}
// The trees on each mountain, in its own space.
inline constexpr PictureRow kTreesOn1[] = {tree(100, 625), tree(500, 625), tree(970, 625)};
inline constexpr PictureRow kTreesOn2[] = {tree(200, 625), tree(800, 625)};
inline constexpr PictureRow kTreesOn3[] = {tree(300, 625), tree(820, 625), tree(0, 0)};

// House (behind its grass), bush and trunk on each grass, in its own space.
constexpr PictureRow on(const char* file, float x, float y, int z = 0) {
    return PictureRow{.file = file, .x = scenery::at(x), .y = scenery::at(y), .z = z};
}
inline constexpr PictureRow kOnGrass1[] = {on("Jump_House.png", 160, 550, -1), on("Jump_Bush.png", 180, 480),
                                           on("Jump_Trunk.png", 690, 498)};
inline constexpr PictureRow kOnGrass2[] = {on("Jump_House.png", 220, 550, -1), on("Jump_Bush.png", 220, 490),
                                           on("Jump_Trunk.png", 695, 498)};
inline constexpr PictureRow kOnGrass3[] = {on("Jump_House.png", 350, 550, -1), on("Jump_Bush.png", 420, 480),
                                           on("Jump_Trunk.png", 695, 498)};

inline constexpr PictureRow kButtons[] = {on("Jump_Button_1.png", 180, 70), on("Jump_Button_2.png", 844, 70)};

// The leaves: 30 points apart in a row at y 245, tagged 501, 502, ... in
// row order; the first at the landing point.
inline constexpr int kFirstLeafTag = 501;
inline constexpr float kLeafGap = 30;
inline constexpr float kLeafY = 245;
inline constexpr float kLandingX = 245;
inline constexpr int kFirstLeaves = 10;
// A leaf counts as reached when it lies this close to the landing point.
inline constexpr float kLandingTolerance = 1;

// A leaf's kind, carried in its opacity.
enum Kind : uint8_t { kPlain = 255, kClockLeaf = 254, kThornFish = 253 };

inline constexpr float kDinoX = 240, kDinoY = 220;
// A scenery piece this far left goes round to the right end.
inline constexpr float kRecycleAt = -512;

}  // namespace waterjump
