// The drag tray: the first pieces fill the slots, a placed piece's slot
// takes the next waiting one (each enters once), a piece sent back goes to
// the slot it was picked from, and the hand holds one piece at a time.
#include <gtest/gtest.h>

#include "frame/DragTray.h"

using platform::Vec2;

namespace {

DragTray threeSlots(int pieces) { return DragTray({{955, 580}, {955, 400}, {955, 220}}, pieces); }

TEST(DragTrayTest, TheFirstPiecesFillTheSlotsTopToBottom) {
    DragTray tray = threeSlots(26);
    EXPECT_EQ(tray.slotCount(), 3);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(tray.inSlot(s), s);
    EXPECT_EQ(tray.slot(2), Vec2(955, 400));
    EXPECT_EQ(tray.waiting(), 4);
    EXPECT_EQ(tray.slotOf(4), 0);
    // Fewer pieces than slots: the last slots stay empty.
    DragTray few = threeSlots(2);
    EXPECT_EQ(few.inSlot(3), 0);
    EXPECT_EQ(few.waiting(), 0);
}

TEST(DragTrayTest, APlacedPiecesSlotTakesTheNextWaitingPieceOnceEach) {
    DragTray tray = threeSlots(5);
    // Middle slot first, then the top twice: pieces 4 and 5 enter where the
    // freed slots are; after that a freed slot stays empty.
    struct Step {
        int pick, freedSlot, entering;
    } steps[] = {{2, 2, 4}, {1, 1, 5}, {5, 1, 0}, {3, 3, 0}, {4, 2, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pick);
        ASSERT_TRUE(tray.pick(s.pick));
        EXPECT_EQ(tray.heldSlot(), s.freedSlot);
        EXPECT_EQ(tray.place(), s.entering);
        EXPECT_EQ(tray.inSlot(s.freedSlot), s.entering);
        EXPECT_EQ(tray.held(), 0);
    }
    EXPECT_EQ(tray.placed(), 5);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(tray.inSlot(s), 0);
}

TEST(DragTrayTest, APieceSentBackKeepsItsSlotAndOnlyOneIsHeld) {
    DragTray tray = threeSlots(26);
    ASSERT_TRUE(tray.pick(3));
    EXPECT_EQ(tray.home(), Vec2(955, 220));
    EXPECT_FALSE(tray.pick(1));      // the hand is full
    EXPECT_EQ(tray.putBack(), 3);
    EXPECT_EQ(tray.slotOf(3), 3);
    EXPECT_EQ(tray.waiting(), 4);   // nothing entered
    EXPECT_FALSE(tray.pick(4));     // still waiting: not in the tray
    EXPECT_FALSE(tray.pick(0));
    EXPECT_EQ(tray.place(), 0);     // nothing held, nothing placed
    EXPECT_EQ(tray.placed(), 0);
}

TEST(DragTrayTest, WithinCountsTheDistanceItself) {
    struct Case {
        Vec2 piece, target;
        float distance;
        bool within;
    } cases[] = {
        {{230.5f, 529.5f}, {215.5f, 509.5f}, 25, true},       // 15, 20: exactly 25
        {{230.5f, 529.51f}, {215.5f, 509.5f}, 25, false},
        {{865, 460}, {955, 580}, 150, true},                  // 90, 120: exactly 150
        {{864.9f, 460}, {955, 580}, 150, false},
    };
    for (const Case& c : cases) EXPECT_EQ(DragTray::within(c.piece, c.target, c.distance), c.within);
}

} // namespace
