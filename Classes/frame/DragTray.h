#pragma once
// The drag tray: a column of slots at the right edge and the pieces waiting
// to enter it, numbered 1 to N in tray order (the order the scene shuffled).
// The first pieces fill the slots top to bottom; each later one enters the
// slot that a placed piece has freed, once, so when none is left a freed slot
// stays empty.
//
// A piece picked from its slot keeps that slot while it is in the hand: a
// drop that places it frees the slot for the next waiting piece, and any
// other drop sends it home to the same slot. Home is always the slot itself,
// never the spot where the thumbnail happened to be while it was still
// sliding in, so pieces never pile up beside their slots.
//
//     tray_ = DragTray({{955, 580}, {955, 400}, {955, 220}}, 26);
//     for (int s = 1; s <= tray_.slotCount(); ++s) slideIn(tray_.inSlot(s), tray_.slot(s));
//     // touch began:  if (tray_.pick(t)) ...            the piece leaves slot tray_.heldSlot()
//     // right drop:   if (int next = tray_.place()) slideIn(next, freed slot);
//     // other drop:   back to tray_.home(); tray_.putBack();
#include <vector>

#include "platform/core/Geometry.h"

class DragTray {
public:
    DragTray() = default;
    DragTray(std::vector<platform::Vec2> slots, int pieces);

    int slotCount() const { return static_cast<int>(slots_.size()); }
    int pieces() const { return pieces_; }
    // Where slot s (1 to slotCount) lies; (0, 0) for any other s.
    platform::Vec2 slot(int s) const;
    // The piece in slot s (the held one included); 0 when the slot is empty.
    int inSlot(int s) const;
    // The slot of piece t; 0 when it is in none (waiting, or placed).
    int slotOf(int t) const;
    // The next piece to enter the tray; 0 when every piece has entered.
    int waiting() const { return next_ <= pieces_ ? next_ : 0; }
    // Pieces placed so far.
    int placed() const { return placed_; }

    // The child takes piece t; false (and nothing changes) when t is in no
    // slot or another piece is in the hand.
    bool pick(int t);
    // The piece in the hand; 0 when the hand is empty.
    int held() const { return held_; }
    // The slot the held piece came from; 0 when the hand is empty.
    int heldSlot() const { return held_ ? slotOf(held_) : 0; }
    // The held piece's way home: its slot.
    platform::Vec2 home() const { return slot(heldSlot()); }

    // The held piece is placed: it leaves the tray, and the next waiting
    // piece, returned, takes its slot (0: the slot stays empty, or nothing
    // was held).
    int place();
    // The held piece goes back to its slot; which piece it was (0: none).
    int putBack();

    // `piece` lies `distance` points or less from `target` (the snap and
    // return rules of the games).
    static bool within(const platform::Vec2& piece, const platform::Vec2& target, float distance);

private:
    std::vector<platform::Vec2> slots_;
    std::vector<int> inSlot_;  // by slot - 1
    int pieces_ = 0;
    int next_ = 1;
    int held_ = 0;
    int placed_ = 0;
};
