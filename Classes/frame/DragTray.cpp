/*
 * Tracks which numbered piece sits in which slot and which one is held, as plain numbers; the
 * scene moves the sprites itself.
 */
#include "DragTray.h"

#include <algorithm>

using namespace platform;

DragTray::DragTray(std::vector<Vec2> slots, int pieces)
    : slots_(std::move(slots)), inSlot_(slots_.size(), 0), pieces_(std::max(pieces, 0)) {
    // With 3 slots and 26 pieces the slots get 1, 2, 3 and next_ ends at 4; with 2 pieces the
    // third slot stays 0.
    for (int& piece : inSlot_)
        if (next_ <= pieces_) piece = next_++;
}

Vec2 DragTray::slot(int s) const { return (s >= 1 && s <= slotCount()) ? slots_[s - 1] : Vec2(); }

int DragTray::inSlot(int s) const { return (s >= 1 && s <= slotCount()) ? inSlot_[s - 1] : 0; }

int DragTray::slotOf(int t) const {
    if (t < 1) return 0;
    for (int s = 1; s <= slotCount(); ++s)
        if (inSlot_[s - 1] == t) return s;
    return 0;
}

bool DragTray::pick(int t) {
    if (held_ || !slotOf(t)) return false;
    held_ = t;
    return true;
}

int DragTray::place() {
    // Read before held_ is cleared, because heldSlot() depends on it.
    int s = heldSlot();
    if (!s) return 0;
    held_ = 0;
    ++placed_;
    int entering = waiting();
    inSlot_[s - 1] = entering;
    if (entering) ++next_;
    return entering;
}

int DragTray::putBack() {
    int t = held_;
    held_ = 0;
    return t;
}

bool DragTray::within(const Vec2& piece, const Vec2& target, float distance) {
    const float dx = piece.x - target.x, dy = piece.y - target.y;
    return dx * dx + dy * dy <= distance * distance;
}
