#pragma once
// The dinosaur jigsaw's fixed places as data: the two stone fields, the
// box, the tray places in the box and the drifting clouds both scenes share.
// Lists used from 1 keep an empty entry 0.
#include <array>

#include "platform/core/Geometry.h"

namespace jigsaw {

inline constexpr int kMostPieces = 10;
// Dinosaur 3 comes in seven pieces, every other in ten.
constexpr int piecesOf(int dino) { return dino == 3 ? 7 : 10; }

// Stone k (from 1) of each field; both halves of a stone share its place.
inline constexpr std::array<platform::Vec2, kMostPieces + 1> kTenStones = {{
    {0, 0},
    {275, 284}, {396, 203.5f}, {162.5f, 221}, {283, 125}, {627, 211},
    {528.5f, 125.5f}, {745.5f, 287.5f}, {862.5f, 194.5f}, {477, 298.5f}, {720.5f, 115},
}};
inline constexpr std::array<platform::Vec2, 7 + 1> kSevenStones = {{
    {0, 0},
    {176.5f, 294}, {245.5f, 191}, {469, 264}, {715, 276}, {495.5f, 146.5f}, {713.5f, 180.5f}, {127.5f, 122},
}};
inline constexpr int kStoneShapes = 5;  // "Stone_Down_%d.png" / "Stone_Up_%d.png", 1 to 5 over and over

// The stones scene.
inline constexpr platform::Vec2 kHammerHome{1011, 295};
inline constexpr platform::Vec2 kHammerAnchor{1, 0.1f};
inline constexpr platform::Vec2 kHeadFromFinger{-175, 5};  // the hammer's striking point
inline constexpr platform::Vec2 kStonesBox{933, 64};
inline constexpr float kStonesBoxScale = 0.8f;
inline constexpr platform::Vec2 kGlow{913, 89};  // the box opening: box + (-20, 25)
inline constexpr platform::Vec2 kPartWaiting{-300, -300};
inline constexpr platform::Vec2 kParked{-500, -500};

// The assembly scene.
inline constexpr platform::Vec2 kAssemblyBox{920, 68.5f};
inline constexpr platform::Vec2 kCopyWaiting{-500, -560};
// Where the thumbnails lie in the box before the shuffle, index 0 first.
inline constexpr std::array<platform::Vec2, kMostPieces> kTrayPlaces = {{
    {962, 92.5f}, {882.5f, 98}, {925.5f, 123.5f}, {843, 115}, {909, 93.5f},
    {969.5f, 74}, {899.5f, 129.5f}, {824, 92}, {908.5f, 94}, {958.5f, 106},
}};

// Three clouds drifting to and fro for ever: from `start` to `there` in
// `out` seconds, then to `back` in `home` seconds.
struct CloudPath {
    platform::Vec2 start, there;
    double out;
    platform::Vec2 back;
    double home;
};
inline constexpr CloudPath kClouds[3] = {
    {{-150, 710}, {1200, 710}, 22, {-150, 710}, 22},
    {{1350, 670}, {-200, 670}, 24, {1300, 670}, 24},
    {{-150, 530}, {1200, 550}, 22, {-150, 570}, 22},
};

} // namespace jigsaw
