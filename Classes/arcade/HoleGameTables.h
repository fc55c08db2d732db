#pragma once
// Whack-a-dinosaur's tables: the ten holes and the four kinds of pop-up.
#include <cstdint>

namespace hole {

struct Point {
    float x, y;
};

// Hole centres, hole 1 to hole 10: top row, middle row, bottom row.
inline constexpr Point kHoles[10] = {
    {253, 300}, {522, 300}, {765, 300},                // top
    {125, 170}, {380, 170}, {630, 170}, {885, 170},    // middle
    {267, 40},  {525, 40},  {780, 40},                 // bottom
};
// The pad (and the bomb) of a hole sits this far above its centre.
inline constexpr float kPadAbove = 95;
inline constexpr float kPadScaleX = 2.3f, kPadScaleY = 3;

// A hole's state, carried in its pad's opacity.
enum State : uint8_t {
    kFree = 255,
    kBusy = 180,     // the pop-up rises, or the hole cools down after it
    kDinoUp = 170,   // hittable from here down
    kBombUp = 171,
    kClockUp = 172,
};
inline constexpr uint8_t kMostHittable = 179;

// The z-order of a pop-up, by its pad's y: each row between its front pieces.
constexpr int rowZ(float padY) {
    if (padY == 135) return 5;  // bottom row
    if (padY == 265) return 3;  // middle row
    return 1;                   // top row
}

// One kind of pop-up: the node's motion and the pad's state sequence. Every
// sequence ends with a wait of 0.3 + 0.35u s, the hole free and the chain's
// next pop-up.
struct PopUp {
    const char* name;
    // Motion: (a wait of leadIn + leadInSpread · u first), placed at the
    // hole's y - 200, shown, (scale 1 at once), a jump up by riseBy of height
    // 100 in 0.3 s, 1.5 s up, a jump by sinkBy of height 30 in 0.3 s, hidden.
    double leadIn, leadInSpread;
    bool scalesToOne;
    float riseBy, sinkBy;
    // The pad: busy for riseWait s first (none when 0), then `up` (hittable)
    // for upWait s (plus the motion's lead-in), then busy again when
    // busyAfter, then sinkWait s more before the last wait.
    uint8_t up;
    double riseWait, upWait;
    bool busyAfter;
    double sinkWait;
};

inline constexpr PopUp kBombA{"bomb, timing A", 0, 0, true, 300, -250, kBombUp, 0.2, 1.8, true, 0.3};
inline constexpr PopUp kBombB{"bomb, timing B", 0, 0, true, 300, -250, kBombUp, 0, 1.9, false, 0.2};
inline constexpr PopUp kClock{"clock", 0, 0, true, 300, -250, kClockUp, 0.15, 1.8, false, 0.2};
inline constexpr PopUp kDinosaur{"dinosaur", 0.1, 0.25, false, 200, -200, kDinoUp, 0.2, 1.9, false, 0.2};

// Points of a hit, and the score from which bombs pop up.
inline constexpr int kDinoPoints = 20;
inline constexpr int kBombPoints = -20;
inline constexpr int kBombsFrom = 20;

}  // namespace hole
