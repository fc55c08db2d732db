#pragma once
// How the memory game lays out its cards for each round. Two rows of N/2
// cards up to 12 cards, measured on the cover picture (w, h): the first row at
// y 550, the second 10 below the first card's height. The 14-card round lies
// in rows of 4, 6 and 4 instead, measured on the card picture itself.
namespace memory {

// Two rows: x of card 1 and of card N/2 + 1, the step between cards as
// w + stepAdd, and the cards' scale.
struct TwoRows {
    int cards;
    float firstRowX;
    float secondRowX;
    float stepAdd;
    float cardScale;
};

inline constexpr TwoRows kTwoRows[] = {
    {4, 400, 400, 10, 1.0f},  {6, 305, 305, 10, 1.0f},   {8, 190, 190, 10, 1.0f},
    {10, 140, 140, 0, 0.9f},  {12, 95, 95, -25, 0.8f},
};
inline constexpr float kFirstRowY = 550;
inline constexpr float kRowGap = 10;

// One row of the 14-card round: cards first to last, x = x0 + (k - first)(w + stepAdd),
// y = y0 - hTimes * h.
struct Row {
    int first, last;
    float x0, stepAdd;
    float y0, hTimes;
};

inline constexpr int kMostCards = 14;
inline constexpr float kMostCardsScale = 0.8f;
inline constexpr Row kRowsOfFourteen[] = {
    {1, 4, 300, -15, 630, 0},
    {5, 10, 85, -20, 645, 1},
    {11, 14, 300, -15, 660, 2},
};

} // namespace memory
