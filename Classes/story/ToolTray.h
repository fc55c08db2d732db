#pragma once
// The doctor's tool tray: a row of thumbnails along the bottom edge, each
// with the tool that follows the finger while it is held. Both rounds of
// tools live in one tray; the second round waits below the screen until the
// first has been used up, then the rows swap.
//
// A thumbnail's state is its opacity: 255 usable, 254 finished or not yet
// unlocked (grey), 200 locked (grey). Only a usable thumbnail on screen can
// be picked; picking hides it and puts its tool in the hand, letting go
// shows it again and parks the tool off screen.
//
//     tray_.add(this, row);                 // thumbnail at z 0, tool at z 10
//     if (int k = tray_.pick(point)) ...     // touch began
//     if (int k = tray_.release()) ...       // touch ended: the tool's own release follows
//     tray_.finish(kHammer, {-5000, -5000}); // the step is done
#include <cstdint>
#include <vector>

#include "frame/Scenery.h"
#include "platform/core/Geometry.h"

namespace platform {
class Node;
class Sprite;
} // namespace platform

class ToolTray {
public:
    static constexpr uint8_t kUsable = 255, kUsed = 254, kLocked = 200;
    static constexpr float kParkedX = -500, kParkedY = -500;

    struct Row {
        const char* thumbnail;
        float x, y;  // where the thumbnail starts
        const char* tool;
        scenery::Point anchor;  // of the tool
        uint8_t state;          // the thumbnail's first state
    };

    // The thumbnail at (x, y), z 0, then its tool at (-300, -300), z 10;
    // tools are numbered from 1 in the order added.
    void add(platform::Node* parent, const Row& row);

    // The first usable, visible thumbnail containing `point`: hidden, its
    // tool held; 0 when none is.
    int pick(const platform::Vec2& point);
    // The held tool let go: its thumbnail shown, the tool parked; the tool's
    // number (0 when none was held).
    int release();
    // Nothing held any more (a step that ends by itself).
    void drop() { held_ = 0; }
    int held() const { return held_; }

    // The step of tool k is done: the thumbnail used (grey) and shown, the
    // tool parked at `park`, nothing held.
    void finish(int k, const platform::Vec2& park);
    // Grey and used, but left as it is (it shows when its tool comes back).
    void markUsed(int k);
    // Usable and white.
    void unlock(int k);

    // The rows swap: tools `from`..`from + count - 1` sink to y `away` over
    // 0.3 s, tools `to`..`to + count - 1` rise to y `up` after 0.2 s.
    void swapRows(int from, int to, int count, float away, float up);

    platform::Sprite* thumbnail(int k) const;
    platform::Sprite* tool(int k) const;
    int size() const { return static_cast<int>(thumbs_.size()); }

private:
    void setState(int k, uint8_t state);
    std::vector<platform::Sprite*> thumbs_;
    std::vector<platform::Sprite*> tools_;
    int held_ = 0;
};
