#pragma once
// Scenery as data: a picture of a scene's landscape is one row (file,
// position, anchor, scale, stretched or not, z, hidden or not), and a table
// of rows is added in one call (GameLayer::addPictures), in row order, so
// that later rows are drawn over earlier ones of the same z.
//
//     constexpr scenery::PictureRow kHills[] = {
//         scenery::fullScreen("Care_Sky.png"),
//         {.file = "Care_Mountain.png", .x = scenery::at(366.5f), .y = scenery::at(424.5f), .stretch = true},
//         {.file = "Care_Tree_1.png", .x = scenery::at(91.5f), .y = scenery::at(377), .anchor = {0.5f, 0},
//          .stretch = true, .z = 4},
//     };
//     addPictures(kHills);
//
// A position is built from the window's size and the picture's own size, so
// that "(winW + w/2, winH/2)" or "(w/2 − 40, h/2 − 30)" are rows too:
// x = win * window width + own * picture width + add (and alike for y).
#include "platform/core/Geometry.h"

namespace platform {
class Node;
}

namespace scenery {

struct Point {
    float x, y;
};

// win * (window width or height) + own * (picture width or height) + add.
struct Coord {
    float win = 0, own = 0, add = 0;
};
// A fixed design coordinate.
constexpr Coord at(float add) { return Coord{0, 0, add}; }
// The window's middle, plus add.
constexpr Coord mid(float add = 0) { return Coord{0.5f, 0, add}; }

struct PictureRow {
    const char* file = nullptr;
    Coord x{};
    Coord y{};
    Point anchor{0.5f, 0.5f};
    // With stretch the picture's scale is (SCALE_RATIO_X · scale.x, SCALE_RATIO_Y · scale.y),
    // so "stretch × 0.9" is .scale = {0.9f, 0.9f}, .stretch = true.
    Point scale{1, 1};
    bool stretch = false;
    int z = 0;
    bool hidden = false;
};

// A full-screen picture: centred in the window and stretched.
constexpr PictureRow fullScreen(const char* file, int z = 0) {
    return PictureRow{.file = file, .x = mid(), .y = mid(), .stretch = true, .z = z};
}

// Gives `node` the row's anchor, position (from its content size), scale and
// visibility; the file and z are the caller's business.
void place(platform::Node* node, const PictureRow& row);

} // namespace scenery
