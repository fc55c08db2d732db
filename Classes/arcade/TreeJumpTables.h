#pragma once
// Tree jumping's tables: where the branch rows, the trunk and the items go,
// and the two sides of a jump. Coordinates are in the tree layer's space.
#include <cstdint>

#include "platform/core/Geometry.h"

namespace treejump {

// The counters' first values (the Part's numbering of rows, trunk pairs,
// background pieces and items; kept as numbers, never as node tags).
inline constexpr int kFirstTarget = 701;      // the right branch of row 0; +2 a row
inline constexpr int kFirstTrunk = 501;       // the first trunk pair
inline constexpr int kFirstBackground = 601;  // the first upper background piece
inline constexpr int kFirstItem = 10001;
// Clocks grow only on rows added once the next jump goes to this target or beyond.
inline constexpr int kClocksFromTarget = 710;

inline constexpr float kFirstRowY = 390;
inline constexpr float kRowStep = 240;  // a row higher, and the tree's scroll per jump
inline constexpr int kRowsAtSetUp = 10;
inline constexpr float kRightBranchX = 705, kLeftBranchX = 315;
inline constexpr float kRightTrunkX = 903, kLeftTrunkX = 111, kFirstTrunkY = 691;

// A branch's kind r (0 to 2) is carried in its opacity: right 255 - r, left 253 - r.
inline constexpr uint8_t kRightKind = 255, kLeftKind = 253;

// An item's kind, carried in its opacity.
enum Item : uint8_t { kTaken = 0, kBomb = 253, kClock = 254, kGift = 255 };
inline constexpr int kGiftPoints = 20, kBombPoints = 20;

// Where an item sits beside the branch of kind r: the offset from (branch
// side's x, row y), right and left.
struct ItemPlace {
    platform::Vec2 right, left;
    float rightRotation = 0, leftRotation = 0;
};
// [kind r]
inline constexpr ItemPlace kGiftPlaces[3] = {
    {{760, 27}, {260, 27}},
    {{750, 25}, {270, 25}, -10, 10},
    {{755, 13}, {265, 13}},
};
inline constexpr ItemPlace kClockPlaces[3] = {
    {{760, 42}, {260, 42}},
    {{760, 37}, {260, 35}},
    {{755, 40}, {265, 40}},
};
inline constexpr ItemPlace kBombPlaces[3] = {
    {{745, 48}, {275, 48}},
    {{758, 44}, {262, 43}},
    {{755, 45}, {265, 47}},
};

// A side of the jump: where the probe goes, where the dinosaur lands and
// what it aims at (the jump's length is measured to the aim).
struct Side {
    float probeX, landingX, aimX;
    float facing;  // the dinosaur's x scale once it has landed
};
inline constexpr Side kRight{795, 795, 795, 1};
inline constexpr Side kLeft{255, 220, 295, -1};
// The dinosaur stands this far below the row: 30 on kinds 0 and 1, 45 on kind 2.
inline constexpr float kStandBelow = 30, kStandBelowThin = 45;

inline constexpr platform::Vec2 kDinoHome{-30, 85};  // from the window's middle x
inline constexpr platform::Vec2 kProbeHome{0, 155};  // from the window's middle x

}  // namespace treejump
