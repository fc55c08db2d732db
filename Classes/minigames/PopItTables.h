#pragma once
// The six pictures of the pop-it game as data: where each piece of the
// jigsaw lies on the picture's shadow, how many bubbles of each colour cover
// the board, and the rows the bubbles stand in.
//
// Pieces and bubbles are numbered from 1, in the order of the rows below.
// Bubbles are numbered by colour: all of colour 1, then colour 2, and so on.
// A bubble row starts with a bubble at its point; each further bubble of the
// row has the same y and the x of the bubble before it plus that bubble's
// content width plus the gap. A row marked kOwnPoint is one bubble at its
// own point. Board points are design coordinates before the board's 0.87
// scale.
#include <cstdint>
#include <span>

#include "frame/SharedState.h"
#include "platform/core/Geometry.h"
#include "platform/core/Log.h"

namespace popit {

inline constexpr int32_t kPictures = 6;

// The picture a number names: 1 to 6 as they are; any other number is
// brought onto the cycle 1, 2, ..., 6, 1 (0 is 6, 7 is 1, 8 is 2).
constexpr int32_t pictureNumber(int32_t n) { return ((n - 1) % kPictures + kPictures) % kPictures + 1; }

// The picture both scenes of the game show on entry: ImageNo, brought onto
// the cycle and written back when it names no picture, with a log line.
inline int32_t enterPicture(const char* scene) {
    const int32_t n = pictureNumber(ImageNo);
    if (n != ImageNo) {
        platform::log("%s: ImageNo %d names no picture; picture %d is shown", scene, ImageNo, n);
        ImageNo = n;
    }
    return n;
}

// --- the jigsaw ---------------------------------------------------------------

// Where the shadow and the whole picture stand.
inline constexpr platform::Vec2 kShadowAt{443, 380};

// The centre of each piece on the shadow, piece 1 first.
inline constexpr platform::Vec2 kPieces1[] = {
    {443, 193.5f}, {534, 227}, {643.5f, 194}, {252.5f, 369}, {482.5f, 376.5f}, {713, 389.5f}, {155.5f, 565},
    {385.5f, 566},
};
inline constexpr platform::Vec2 kPieces2[] = {
    {101, 397},     {80.5f, 542}, {241, 553.5f},  {303.5f, 462}, {297.5f, 285},
    {614, 446.5f},  {491.5f, 376}, {791.5f, 297.5f}, {637.5f, 266}, {487.5f, 190},
};
inline constexpr platform::Vec2 kPieces3[] = {
    {210, 393.5f}, {173.5f, 206}, {361.5f, 239}, {427.5f, 393}, {393.5f, 570.5f}, {227.5f, 557.5f},
    {575.5f, 573.5f}, {581, 393}, {711, 436},     {773.5f, 294.5f}, {594, 206},
};
inline constexpr platform::Vec2 kPieces4[] = {
    {435, 421.5f}, {266, 378.5f}, {107, 407.5f}, {272, 560.5f},   {535, 556.5f},
    {598, 378.5f}, {404.5f, 263}, {234, 191},    {598.5f, 193.5f}, {795.5f, 292},
};
inline constexpr platform::Vec2 kPieces5[] = {
    {388, 560}, {398.5f, 463}, {330.5f, 291}, {197, 537}, {385, 148}, {527.5f, 265.5f}, {714, 251},
};
inline constexpr platform::Vec2 kPieces6[] = {
    {335.5f, 420.5f}, {282, 552},      {471, 571.5f}, {548, 463.5f}, {255.5f, 291},
    {388.5f, 291},    {570, 291.5f},   {519.5f, 144}, {304.5f, 144.5f},
};

// Pictures 1 to 6, in that order.
inline constexpr std::span<const platform::Vec2> kPiecePlaces[] = {kPieces1, kPieces2, kPieces3,
                                                                    kPieces4, kPieces5, kPieces6};

// --- the board ----------------------------------------------------------------

// Where the picture behind the bubbles stands, on the board.
inline constexpr platform::Vec2 kBoardPictureAt{511, 376};

// Bubbles of each colour, colour 1 first; picture 2 has no colour 6.
inline constexpr int32_t kBubbles1[] = {4, 2, 4, 5, 3, 2};
inline constexpr int32_t kBubbles2[] = {2, 3, 9, 7, 3};
inline constexpr int32_t kBubbles3[] = {2, 5, 7, 9, 8, 2};
inline constexpr int32_t kBubbles4[] = {3, 6, 8, 9, 7, 2};
inline constexpr int32_t kBubbles5[] = {3, 4, 2, 3, 5, 1};
inline constexpr int32_t kBubbles6[] = {2, 4, 5, 5, 5, 3};

inline constexpr std::span<const int32_t> kBubbleCounts[] = {kBubbles1, kBubbles2, kBubbles3,
                                                              kBubbles4, kBubbles5, kBubbles6};

// The gap of a row that is a single bubble at its own point.
inline constexpr float kOwnPoint = -1;

struct BubbleRow {
    int32_t colour;
    int32_t first, last;  // bubble numbers, both included
    platform::Vec2 at;    // the first bubble's centre
    float gap;            // between neighbours, or kOwnPoint
};

inline constexpr BubbleRow kRows1[] = {
    {1, 1, 4, {153, 620}, 5},         {2, 5, 6, {340, 518}, 5},  {3, 7, 9, {409, 417}, 5},
    {3, 10, 10, {859, 417}, kOwnPoint}, {4, 11, 15, {405, 318}, 15}, {5, 16, 18, {512, 215}, 15},
    {6, 19, 19, {525.5f, 112.5f}, kOwnPoint}, {6, 20, 20, {737, 112.5f}, kOwnPoint},
};
inline constexpr BubbleRow kRows2[] = {
    {1, 1, 2, {186, 620}, 5}, {2, 3, 5, {106, 518}, 15}, {3, 6, 14, {77, 417}, 5},
    {4, 15, 21, {340, 316}, 5}, {5, 22, 24, {476, 218}, 5},
};
inline constexpr BubbleRow kRows3[] = {
    {1, 1, 1, {420.5f, 637}, kOwnPoint}, {1, 2, 2, {560, 637}, kOwnPoint}, {2, 3, 7, {320, 536}, 4.5f},
    {3, 8, 14, {243, 435}, 5},           {4, 15, 23, {200, 336}, 5},       {5, 24, 31, {231, 234}, 6},
    {6, 32, 32, {280.5f, 132}, kOwnPoint}, {6, 33, 33, {658, 132}, kOwnPoint},
};
inline constexpr BubbleRow kRows4[] = {
    {1, 1, 3, {310, 618}, 7},   {2, 4, 9, {240, 519}, 5},           {3, 10, 17, {96, 417}, 5},
    {4, 18, 25, {150, 317}, 5}, {4, 26, 26, {949, 317}, kOwnPoint}, {5, 27, 33, {242, 217}, 5},
    {6, 34, 34, {376.5f, 114}, kOwnPoint}, {6, 35, 35, {672, 114}, kOwnPoint},
};
inline constexpr BubbleRow kRows5[] = {
    {1, 1, 3, {209, 617}, 6},   {2, 4, 7, {174, 517}, 6},   {3, 8, 9, {406, 417}, 7},
    {4, 10, 12, {375, 317}, 5}, {5, 13, 17, {396, 217}, 5}, {6, 18, 18, {476, 113}, kOwnPoint},
};
inline constexpr BubbleRow kRows6[] = {
    {1, 1, 2, {443, 617}, 24},   {2, 3, 6, {344, 517}, 15},  {3, 7, 11, {299, 418}, 15},
    {4, 12, 16, {298, 318}, 15}, {5, 17, 21, {318, 215}, 5}, {6, 22, 24, {411, 114}, 0},  // the bubbles touch
};

inline constexpr std::span<const BubbleRow> kBubbleRows[] = {kRows1, kRows2, kRows3, kRows4, kRows5, kRows6};

// The tables of picture n, which must be 1 to 6 (see pictureNumber).
constexpr std::span<const platform::Vec2> piecePlaces(int32_t n) { return kPiecePlaces[n - 1]; }
constexpr std::span<const int32_t> bubbleCounts(int32_t n) { return kBubbleCounts[n - 1]; }
constexpr std::span<const BubbleRow> bubbleRows(int32_t n) { return kBubbleRows[n - 1]; }

// A thumbnail's scale in the tray, by the width of its picture: where it
// waits from the start (and where it goes back after a wrong drop), or where
// it enters after a placement (the widest pictures have no 0.28 step there).
constexpr float trayScale(float width, bool entering) {
    if (width >= 280) return entering ? 0.3f : 0.28f;
    if (width >= 230) return 0.3f;
    if (width > 200) return 0.37f;
    return 0.42f;
}

} // namespace popit
