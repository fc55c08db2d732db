#pragma once
// The river bank of the fishing game as data: where each fish kind's
// skeleton sits on its carrier, the fixed places of the scene, and the
// moments of the countdown to the round.
#include "frame/Scenery.h"
#include "platform/core/Geometry.h"

namespace fishing {

// Where the skeleton of fish kind k sits on its carrier: at
// (carrier width / 2 - dx, dy). One row per kind, 1 to 11 (11: the time fish).
struct KindOffset {
    int kind;
    float dx, dy;
};
inline constexpr KindOffset kKindOffsets[11] = {
    {1, 35, -10}, {2, 0, -10}, {3, 0, 0},  {4, 0, 0},   {5, 0, -5}, {6, 10, -5},
    {7, 0, -5},   {8, 10, -5}, {9, 25, -10}, {10, 10, -10}, {11, 0, 0},
};
inline constexpr int kTimeFishKind = 11;

// What an object's opacity says it is.
inline constexpr uint8_t kFish = 0;
inline constexpr uint8_t kTimeFish = 5;
inline constexpr uint8_t kBomb = 254;
inline constexpr uint8_t kIceCube = 255;
inline constexpr uint8_t kCaught = 1;  // a fish or time fish in (or on its way to) the bucket
inline constexpr uint8_t kSpent = 250;  // a tapped bomb or ice cube

inline constexpr int kFirstTag = 101;  // the first leaping object
inline constexpr int kSkeletonTag = 5;  // a carrier's skeleton; also the demo fish once tapped
inline constexpr int kRoundSeconds = 60;

inline constexpr platform::Vec2 kDinoHome{443.5f, 195};
inline constexpr platform::Vec2 kBucket{731.5f, 323};
inline constexpr platform::Vec2 kRightAim{567, 287};
inline constexpr platform::Vec2 kLeftAim{392.5f, 287};
inline constexpr platform::Vec2 kStrikeLeftAim{392.5f, 254};
inline constexpr platform::Vec2 kIceAtSetUp{344.5f, 420};
inline constexpr platform::Vec2 kIceWhenFrozen{374.5f, 400};
inline constexpr platform::Vec2 kIceCubeTarget{381, 400};
inline constexpr platform::Vec2 kDemoFishHangs{543, 420};
inline constexpr platform::Vec2 kHand{613, 365};
inline constexpr platform::Vec2 kPointsLabel{702, 661};

// When each of the four countdown pictures pops, after the demo fish is
// tapped; the round starts when the fourth has shrunk away.
inline constexpr double kCountdownPops[4] = {0.5, 1.1, 1.7, 2.3};
inline constexpr double kRoundStarts = 2.9;

using scenery::at;
using scenery::fullScreen;
using scenery::PictureRow;

// The sky under everything; the first one also hosts the spawners.
inline constexpr PictureRow kSky = fullScreen("Fish_Bg_sky.png");
inline constexpr PictureRow kMountains = fullScreen("Fish_Bg_mountains.png");
inline constexpr PictureRow kLand = fullScreen("Fish_Bg_land.png");
inline constexpr PictureRow kGrass = {.file = "Fish_back_grass.png", .x = at(126), .y = at(365)};
inline constexpr PictureRow kStone = {.file = "FishPop_stone.png", .x = at(14), .y = at(226)};
inline constexpr PictureRow kCatchPanel = {
    .file = "Fish_Prog_Panel.png", .x = scenery::mid(), .y = at(715), .stretch = true};
inline constexpr PictureRow kTimerPanel = {
    .file = "timer_Panel.png", .x = {1, 0, -150}, .y = {1, 0, -70}, .stretch = true};
inline constexpr PictureRow kBucketBack = {.file = "Fish_bucket_back.png", .x = at(731.5f), .y = at(323), .z = 1};
inline constexpr PictureRow kBucketFront = {.file = "Fish_bucket_up.png", .x = at(731.5f), .y = at(323), .z = 4};

// The pictures and skeletons a round shows after set-up, loaded at set-up so
// that no frame of the round reads a file.
inline constexpr const char* kRoundPictures[] = {
    "Dummy_Fish_1.png",  "Dummy_Fish_2.png",  "Dummy_Fish_3.png",  "Dummy_Fish_4.png",
    "Dummy_Fish_5.png",  "Dummy_Fish_6.png",  "Dummy_Fish_7.png",  "Dummy_Fish_8.png",
    "Dummy_Fish_9.png",  "Dummy_Fish_10.png", "Dummy_Fish_11.png", "Fish_Bomb.png",
    "Fish_Ice_cub.png",  "Fish_Water_Animation1.png", "Fish_Water_Animation2.png",
    "Fish_Water_Animation3.png", "Fish_Water_Animation4.png", "Fish_Water_Animation5.png",
    "Fish_Combo.png",    "Fish_Tap-effect.png", "Fish_Effect1.png", "Fish_Effect2.png",
    "Fish_Effect.png",   "Frozen_2_back.png", "Frozen_2_front.png", "Frozen_3_back.png",
    "Frozen_3_front.png", "Ice_piece_1.png",  "Ice_piece_2.png",  "Ice_piece_3.png",
    "Ice_piece_4.png",   "Ice_piece_5.png",   "Ice_piece_6.png",  "Ice_piece_7.png",
    "Ice_piece_8.png",   "Ice_piece_9.png",
};

} // namespace fishing
