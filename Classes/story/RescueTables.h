#pragma once
// The rescue's tables: the four tools, the net's cut points and what each
// scissors cut does, one row each.
#include "platform/core/Geometry.h"

namespace rescue {

using platform::Vec2;

enum Tool { kNoTool = 0, kBlower = 1, kScissors = 2, kChainCutter = 3, kPliers = 4 };

// Tool n (1 to 4): its anchor, and where its tip probe stands from the finger.
struct ToolRow {
    Vec2 anchor;
    Vec2 tip;
};
inline constexpr ToolRow kTools[4] = {
    {{0.5f, 0.15f}, {-80, 120}},  // blower: blows the dust
    {{0.5f, 0.15f}, {0, 135}},    // scissors: four cuts in the net
    {{0.5f, 0.1f}, {0, 145}},     // chain cutter
    {{0.5f, 0.1f}, {0, 140}},     // pliers: three ropes
};
inline constexpr Vec2 kThumbs[4] = {{240, 75}, {430, 70}, {610, 70}, {780, 70}};

inline constexpr Vec2 kNetAt{527.5f, 456};
inline constexpr Vec2 kChainPoint{454.5f, 281.5f};
inline constexpr Vec2 kRopePoint{401, 482};
inline constexpr float kScissorsReach = 20, kChainReach = 20, kPliersReach = 40;
inline constexpr Vec2 kParked{-500, -500};

// The dust thins by 2 per touch-move, at most once per 0.1 s; the blower is
// done at 20 or less.
inline constexpr int kDustStep = 2;
inline constexpr int kDustDone = 20;

// A net piece falling away after a cut: it waits, moves by `by`, then falls
// to y -300 at its set-up x plus `endX`. Pieces: 0 to 3 the front pieces
// 1 to 4, 4 and 5 the back pieces 1 and 2.
struct Fall {
    int piece;
    double wait;
    Vec2 by;
    double bySeconds;
    float endX;
};

// Scissors cut k (1 to 4): where the tool is put from the cut point, its
// rotation, its sweep (or a 1 s wait when sweepSeconds is 0), how often the
// cutting voice and the frames repeat, when thumbnail 2 shows again, and the
// pieces that fall.
struct Cut {
    Vec2 point;
    Vec2 toolFrom;
    float rotation;
    Vec2 sweep;
    double sweepSeconds;
    int repeats;
    double thumbBack;
    Fall falls[2];
    int fallCount;
};
inline constexpr Cut kCuts[4] = {
    {{603, 622.5f}, {130, -35}, -80, {-280, -10}, 0.8, 2, 1.0, {{0, 0.2, {0, 20}, 0.6, 0}}, 1},
    {{694.5f, 520.5f}, {130, -35}, -80, {-550, -10}, 1.0, 3, 1.2, {{1, 0.2, {0, 20}, 0.8, 0}}, 1},
    {{545.5f, 215}, {0, -135}, 0, {-20, 200}, 1.0, 2, 1.2,
     {{2, 0.3, {-20, -20}, 0.8, 0}, {3, 0.3, {20, -20}, 0.8, 0}}, 2},
    {{478, 689.5f}, {0, -135}, 0, {}, 0, 2, 1.0, {{4, 0.3, {30, 0}, 0.5, 30}, {5, 0.3, {-30, 0}, 0.5, -30}}, 2},
};

// Where the pliers are put for rope n (1 to 3), from the rope's spot.
inline constexpr Vec2 kPliersAt[3] = {{5, -110}, {5, -110}, {0, -100}};

}  // namespace rescue
