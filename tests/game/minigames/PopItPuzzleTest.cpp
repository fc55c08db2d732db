// The pop-it jigsaw through the harness on the fixed clock: the six pictures'
// set-ups, the tray of five shuffled slots, drops within 40 of their place
// and the thumbnails that take the freed slots, every other drop going back,
// the tray scales by picture width, the whole picture and the cross-fade,
// the hint card, the back key, and the mended faults (a picture number
// outside 1 to 6; arrays used from 1 hold N + 1 entries).
#include <algorithm>
#include <vector>

#include "PopItSupport.h"
#include "frame/LevelComplete.h"
#include "frame/Setting_panel.h"
#include "minigames/Pop_It_Play.h"
#include "minigames/Pop_It_Puzzle.h"
#include "platform/core/Random.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/SceneState.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

// Plays the jigsaw as a finger would: a thumbnail is pressed in its tray slot, dragged and let go,
// and the tests then read its silhouette, the counter, the sounds and the log. Two numberings are
// kept apart: shuffled tray positions, which thumb() takes, and piece numbers, which silhouette()
// takes; pieceAt() leads from the first to the second. Five positions start in the slots, and a
// right drop brings the next waiting one into the freed slot, until the whole picture shows and
// the scene changes to the bubble board. The picture number and the hint flag reach the scene
// through globals set before it is created.
class Jigsaw : public popit_test::PopIt {
protected:
    // The hint card is off by default; a test that passes 1 has to tap the card away before it can
    // drag a thumbnail.
    Pop_It_Puzzle* openJigsaw(int picture, uint8_t hint = 0) {
        Pop_It_Puzzle* j = open<Pop_It_Puzzle>(picture, hint);
        game.advance(0.5);  // the five thumbnails grow into their slots
        return j;
    }
    // Drags the thumbnail at tray position `pos` onto its piece's place plus `off`.
    void drop(Pop_It_Puzzle* j, int pos, Vec2 off = {}) {
        // The press lands on the thumbnail's centre and the thumbnail follows the finger centre to
        // centre, so `off` is its exact distance from its place when it is let go.
        dragTo(j->thumb(pos)->getPosition(), j->silhouette(j->pieceAt(pos))->getPosition() + off);
    }
    // Slot 1 is at y 660 and slot 5 at 660 - 135 * 4 = 120.
    static constexpr float slotY(int slot) { return 660.0f - 135.0f * static_cast<float>(slot - 1); }
};

TEST_F(Jigsaw, EachPictureLaysItsPiecesAndFillsFiveSlotsInAShuffledOrder) {
    struct Case {
        int picture, pieces;
        Vec2 first, last;  // piece 1's and the last piece's place
    } cases[] = {
        {1, 8, {443, 193.5f}, {385.5f, 566}},   {2, 10, {101, 397}, {487.5f, 190}},
        {3, 11, {210, 393.5f}, {594, 206}},     {4, 10, {435, 421.5f}, {795.5f, 292}},
        {5, 7, {388, 560}, {714, 251}},         {6, 9, {335.5f, 420.5f}, {304.5f, 144.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Pop_It_Puzzle* j = openJigsaw(c.picture);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->pictureNumber(), c.picture);
        ASSERT_EQ(j->pieceCount(), c.pieces);
        // The counter starts at 5, not 0, because five tray positions are already in the slots.
        // After n right drops it is 5 + n, and while thumbnails are waiting that is also the
        // position that came in last.
        EXPECT_EQ(j->placedCounter(), 5);
        EXPECT_EQ(j->silhouette(1)->getPosition(), c.first);
        EXPECT_EQ(j->silhouette(c.pieces)->getPosition(), c.last);
        const std::string shadow = "Pop_Puzzle_Shadow" + std::to_string(c.picture) + ".png";
        EXPECT_EQ(TextureCache::instance().keyOf(j->shadow()->getTexture()), shadow);
        EXPECT_EQ(j->shadow()->getPosition(), Vec2(443, 380));
        EXPECT_EQ(j->fullPicture()->getPosition(), Vec2(443, 380));
        EXPECT_FALSE(j->fullPicture()->isVisible());
        EXPECT_EQ(j->colourPanel()->getPosition(), Vec2(974, 384));
        EXPECT_EQ(j->settingPanel()->getLocalZOrder(), 20);
        // The level-done button stands 90 to the left of where the overlay puts it.
        EXPECT_EQ(j->settingPanel()->levelDoneItem->getPositionX(), 467 - 90);

        std::vector<int> order;
        for (int k = 1; k <= c.pieces; ++k) {
            Sprite* part = j->silhouette(k);
            // Tags tell the two sprites of a piece apart: piece 3 has 103 on its silhouette and
            // 203 on its thumbnail, wherever the shuffle put it.
            EXPECT_EQ(part->getTag(), 100 + k);
            EXPECT_EQ(part->getOpacity(), 0);
            EXPECT_EQ(part->getColor(), Color3B::BLACK);
            const std::string file =
                "Pop_Puzzle_" + std::to_string(c.picture) + "_" + std::to_string(k) + ".png";
            EXPECT_EQ(TextureCache::instance().keyOf(part->getTexture()), file);
        }
        for (int pos = 1; pos <= c.pieces; ++pos) {
            Sprite* t = j->thumb(pos);
            order.push_back(j->pieceAt(pos));
            EXPECT_EQ(t->getTag(), 200 + j->pieceAt(pos));
            EXPECT_EQ(t->getTexture(), j->silhouette(j->pieceAt(pos))->getTexture());
            // Waiting positions run on down the same column: position 6 is at 660 - 675 = -15.
            EXPECT_EQ(t->getPosition(), Vec2(960, 660 - 135 * (pos - 1)));
            // The placeholder pictures are 64 wide: scale 0.42 in the slots,
            // 0 below the edge.
            EXPECT_FLOAT_EQ(t->getScaleX(), pos <= 5 ? 0.42f : 0.0f);
        }
        // Sorted, the order must read 1, 2, 3 and so on, which proves that no piece is missing
        // from the tray or in it twice.
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (int k = 1; k <= c.pieces; ++k) EXPECT_EQ(sorted[static_cast<size_t>(k - 1)], k);
        EXPECT_TRUE(game.log().contains("Puzzle_Thumb 5 64.00"));
    }
}

TEST_F(Jigsaw, TheShuffleLeavesTheTrayInManyOrders) {
    std::vector<std::vector<int>> seen;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Random::seed(seed);
        // The order is settled once the scene is open, so there is no need to wait for the
        // thumbnails to grow.
        Pop_It_Puzzle* j = open<Pop_It_Puzzle>(1);
        std::vector<int> order;
        for (int pos = 1; pos <= 8; ++pos) order.push_back(j->pieceAt(pos));
        if (std::find(seen.begin(), seen.end(), order) == seen.end()) seen.push_back(order);
    }
    // Two of the eight seeds may repeat an order already seen; more repeats than that would mean
    // that the shuffle hardly depends on the seed.
    EXPECT_GE(seen.size(), 6u);
}

TEST_F(Jigsaw, ADropWithinFortyOfItsPlacePutsThePieceAndAnyOtherGoesBack) {
    struct Case {
        const char* what;
        // The limit is tested with a 3-4-5 triangle: (24, 32) is sqrt(576 + 1024) = 40 long and
        // still counts, while (24, 32.5) is about 40.4 and does not.
        Vec2 offset;  // from the piece's own place
        bool onAnotherPlace;
        bool right;
    } cases[] = {
        {"on its place", {0, 0}, false, true},
        {"exactly 40 away", {24, 32}, false, true},
        {"a little further", {24, 32.5f}, false, false},
        {"on another piece's place", {0, 0}, true, false},
        {"on empty ground", {-300, -300}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.audio().clear();
        Pop_It_Puzzle* j = openJigsaw(1);
        // Position 2 is used and not 1, so that the sixth thumbnail has to enter the slot that was
        // freed and not simply the top one.
        const int piece = j->pieceAt(2);
        Sprite* t = j->thumb(2);
        const Vec2 home = t->getPosition();
        Vec2 to = j->silhouette(piece)->getPosition() + c.offset;
        // Piece 1's place serves as the wrong one, unless the thumbnail is piece 1 itself; then
        // piece 2's does.
        if (c.onAnotherPlace) to = j->silhouette(piece == 1 ? 2 : 1)->getPosition();

        // Picked: it grows to full size above the others, its place shows dimly.
        game.touchDown(home);
        game.advance(0.2);
        EXPECT_EQ(j->selectedThumb(), 2);
        EXPECT_EQ(j->hintedSilhouette(), piece);
        EXPECT_EQ(j->silhouette(piece)->getOpacity(), 100);
        EXPECT_FLOAT_EQ(t->getScaleX(), 1.0f);
        EXPECT_EQ(t->getLocalZOrder(), 15);
        EXPECT_EQ(effects("Tap.mp3"), 1);
        game.touchMove(to);
        EXPECT_EQ(t->getPosition(), to);
        game.touchUp(Vec2(5, 5));  // judged where the thumbnail is, not where the finger lifts

        EXPECT_EQ(j->selectedThumb(), 0);
        EXPECT_EQ(j->hintedSilhouette(), 0);
        if (c.right) {
            EXPECT_EQ(j->placedCounter(), 6);
            EXPECT_EQ(j->silhouette(piece)->getOpacity(), 255);
            EXPECT_EQ(j->silhouette(piece)->getColor(), Color3B::WHITE);
            // A piece just put starts at half size and grows; the check after 0.2 s catches the
            // other end of that growth.
            EXPECT_FLOAT_EQ(j->silhouette(piece)->getScaleX(), 0.5f);
            // The thumbnail of a placed piece is parked off the screen, and the silhouette, now
            // opaque and white, shows the piece from here on.
            EXPECT_EQ(t->getPosition(), Vec2(-500, -500));
            EXPECT_EQ(effects("Put_try.mp3"), 1);
            EXPECT_TRUE(game.log().contains("Puzzle_Parts[i]->getTag() 6"));
            // The sixth thumbnail takes the freed slot at once.
            EXPECT_EQ(j->thumb(6)->getPosition(), home);
            EXPECT_FLOAT_EQ(j->thumb(6)->getScaleX(), 0.42f);
            game.advance(0.2);
            EXPECT_FLOAT_EQ(j->silhouette(piece)->getScaleX(), 1.0f);
        } else {
            EXPECT_EQ(j->placedCounter(), 5);
            EXPECT_EQ(j->silhouette(piece)->getOpacity(), 0);
            // No time is advanced after the lift, so the way back is a jump and not a slide.
            EXPECT_EQ(t->getPosition(), home);
            EXPECT_FLOAT_EQ(t->getScaleX(), 0.42f);
            EXPECT_EQ(t->getLocalZOrder(), 1);
            EXPECT_EQ(effects("Put_try.mp3"), 0);
            // A wrong drop frees no slot, so the waiting thumbnail must keep its scale of 0.
            EXPECT_EQ(j->thumb(6)->getScaleX(), 0);
        }
        // A miss is silent in this game: neither outcome plays the wrong-answer sound.
        EXPECT_EQ(effects("Diamond_Wrong.mp3"), 0);
    }
}

TEST_F(Jigsaw, ThumbnailsTakeTheirTrayScaleFromTheirPictureWidth) {
    struct Case {
        // The widths sit on both sides of each threshold: 280 and up, 230 to 279, 201 to 229, and
        // 200 or less. The widest band alone has two scales, entering a freed slot at 0.3 but
        // resting at 0.28.
        int width;
        float inSlot;    // from the start and back after a wrong drop
        float entering;  // taking a freed slot
    } cases[] = {
        {300, 0.28f, 0.3f}, {280, 0.28f, 0.3f}, {279, 0.3f, 0.3f},   {230, 0.3f, 0.3f},
        {229, 0.37f, 0.37f}, {201, 0.37f, 0.37f}, {200, 0.42f, 0.42f}, {64, 0.42f, 0.42f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        for (int k = 1; k <= 8; ++k)
            Image::declareSolid("Pop_Puzzle_1_" + std::to_string(k) + ".png", c.width, 60, 200, 100, 50, 255);
        // Textures cached in the case before would keep their old width, so the cache is emptied
        // before the scene loads the newly declared pictures.
        TextureCache::instance().removeAllTextures();
        // The log is not cleared between cases, so the counts from before the opening are kept and
        // the difference is checked.
        const int wide = game.log().count("Size 1,,,,"), middle = game.log().count("Size230 1,,,,");
        Pop_It_Puzzle* j = openJigsaw(1);
        for (int pos = 1; pos <= 5; ++pos) EXPECT_FLOAT_EQ(j->thumb(pos)->getScaleX(), c.inSlot) << pos;
        EXPECT_EQ(game.log().count("Size 1,,,,") - wide, c.width >= 280 ? 1 : 0);
        EXPECT_EQ(game.log().count("Size230 1,,,,") - middle, c.width >= 230 && c.width < 280 ? 1 : 0);
        drop(j, 1);
        ASSERT_EQ(j->placedCounter(), 6);
        EXPECT_FLOAT_EQ(j->thumb(6)->getScaleX(), c.entering);
        // The entering thumbnail dropped wrong goes back at the first scale.
        dragTo(j->thumb(6)->getPosition(), Vec2(20, 20));
        EXPECT_FLOAT_EQ(j->thumb(6)->getScaleX(), c.inSlot);
        // Thumbnail 6 took slot 1 when position 1 was placed, so it returns there and not to its
        // starting point below the edge.
        EXPECT_EQ(j->thumb(6)->getPosition(), Vec2(960, 660));
    }
}

TEST_F(Jigsaw, FreedSlotsTakeTheWaitingThumbnailsUntilThePictureIsWhole) {
    struct Case {
        int picture, pieces;
    } cases[] = {{5, 7}, {3, 11}, {1, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        game.audio().clear();
        Pop_It_Puzzle* j = openJigsaw(c.picture);
        // slot s (1 to 5) holds tray position held[s], 0 when empty.
        int held[6] = {0, 1, 2, 3, 4, 5};
        for (int placed = 1; placed <= c.pieces; ++placed) {
            SCOPED_TRACE(placed);
            // Take from the slots in turn, skipping the empty ones.
            int slot = (placed - 1) % 5 + 1;
            while (held[slot] == 0) slot = slot % 5 + 1;
            const int pos = held[slot];
            ASSERT_EQ(j->thumb(pos)->getPosition(), Vec2(960, slotY(slot)));
            // Asked before each drop, the last one included, so that the picture cannot be whole
            // too early without failing here.
            ASSERT_FALSE(j->isComplete());
            drop(j, pos);
            ASSERT_EQ(j->placedCounter(), 5 + placed);
            // With 7 pieces the first drop brings position 6 into slot 1 and the second brings 7
            // into slot 2; from the third on nothing is waiting, so the slot is marked empty with
            // 0.
            held[slot] = 5 + placed <= c.pieces ? 5 + placed : 0;
            if (held[slot]) {
                EXPECT_EQ(j->thumb(held[slot])->getPosition(), Vec2(960, slotY(slot)));
            }
            for (int s = 1; s <= 5; ++s) {
                if (held[s]) {
                    EXPECT_GT(j->thumb(held[s])->getScaleX(), 0) << "slot " << s;
                }
            }
        }
        // The last drop: the whole picture and the burst in the same frame.
        EXPECT_EQ(j->placedCounter(), c.pieces + 5);
        EXPECT_TRUE(j->isComplete());
        EXPECT_TRUE(j->fullPicture()->isVisible());
        // The full picture takes over from the pieces, so none of them may stay visible with it.
        for (int k = 1; k <= c.pieces; ++k) EXPECT_FALSE(j->silhouette(k)->isVisible());
        EXPECT_EQ(effects("Complete.mp3"), 1);
        EXPECT_EQ(effects("Put_try.mp3"), c.pieces);
        auto bursts = game.findAll<ParticleSystem>();
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]->getPosition(), Vec2(443, 380));
        EXPECT_EQ(bursts[0]->getLocalZOrder(), 30);
        game.advance(0.25);
        EXPECT_EQ(j->colourPanel()->getPosition(), Vec2(1500, 384));
        // Half a second after the last drop the scene cross-fades (1 s) into the board.
        game.step(13);
        // At 60 frames a second the 0.25 s above are 15 frames; 13 more make 28, short of the 30
        // of half a second, and the next three go past it.
        EXPECT_FALSE(Director::getInstance()->isInTransition());
        game.step(3);
        EXPECT_TRUE(Director::getInstance()->isInTransition());
        game.advance(1.1);
        EXPECT_EQ(game.sceneName(), "Pop_It_Play");
        // Going from the jigsaw to the board keeps the picture number; it is the end of the board
        // that advances it.
        EXPECT_EQ(ImageNo, c.picture);
        // Nothing of the jigsaw is left to touch.
    }
}

TEST_F(Jigsaw, TheHintCardWaitsForItsTapWhenHintSetIsOne) {
    Pop_It_Puzzle* j = openJigsaw(2, 1);
    // Opening the scene uses the flag up, so a later jigsaw shows no card unless the flag is set
    // again.
    EXPECT_EQ(HintSet, 0);
    Sprite* card = j->hintCard().sprite();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(j->hintCard().isShown());
    EXPECT_EQ(card->getLocalZOrder(), 9);
    EXPECT_EQ(card->getPosition(), Vec2(512, 384));
    game.tap(512, 384);
    EXPECT_EQ(effects("Enter_Pop.mp3"), 1);
    EXPECT_EQ(effects("Tap.mp3"), 1);
    // The tap lowers the opacity by a single step, so the card still looks solid while it slides
    // off.
    EXPECT_EQ(card->getOpacity(), 254);
    // While it slides away the thumbnails do not answer.
    game.touchDown(j->thumb(1)->getPosition());
    EXPECT_EQ(j->selectedThumb(), 0);
    game.touchUp(j->thumb(1)->getPosition());
    game.advance(0.35);
    EXPECT_EQ(card->getPosition(), Vec2(512, -1300));
    game.touchDown(j->thumb(1)->getPosition());
    EXPECT_EQ(j->selectedThumb(), 1);
    game.touchUp(j->thumb(1)->getPosition());

    // Without the flag the card is hidden and never in the way.
    Pop_It_Puzzle* plain = openJigsaw(2, 0);
    EXPECT_FALSE(plain->hintCard().sprite()->isVisible());
    EXPECT_EQ(plain->hintCard().sprite()->getOpacity(), 0);
    game.tap(512, 384);
    // The count is still 1 from the first card: a hidden card must neither take the tap nor play
    // its sound.
    EXPECT_EQ(effects("Enter_Pop.mp3"), 1);
}

TEST_F(Jigsaw, ACancelledTouchDropsTheThumbnailWhereItWas) {
    Pop_It_Puzzle* j = openJigsaw(4);
    const int piece = j->pieceAt(3);
    game.touchDown(j->thumb(3)->getPosition());
    game.touchMove(j->silhouette(piece)->getPosition());
    // Cancelling counts as letting go where the thumbnail stands. It stands on its own place here,
    // so the piece is put, whereas a cancelled touch on the bubble board has no effect.
    game.toBackground();
    game.toForeground();
    EXPECT_EQ(j->selectedThumb(), 0);
    EXPECT_EQ(j->placedCounter(), 6);
    EXPECT_EQ(j->silhouette(piece)->getOpacity(), 255);
}

TEST_F(Jigsaw, TheBackKeyLeavesThroughTheLoadingScreen) {
    openJigsaw(3);
    game.back();
    EXPECT_EQ(effects("Tap.mp3"), 1);
    game.advance(0.3);
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
}

TEST_F(Jigsaw, APictureNumberOutsideOneToSixIsBroughtOntoTheCycle) {
    struct Case {
        // The numbers are shifted by sixes into 1 to 6: 8 - 6 = 2, 0 + 6 = 6, 7 - 6 = 1, -3 + 6 =
        // 3 and 13 - 12 = 1.
        int imageNo, picture, pieces;
    } cases[] = {{8, 2, 10}, {0, 6, 9}, {7, 1, 8}, {-3, 3, 11}, {13, 1, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageNo);
        Pop_It_Puzzle* j = openJigsaw(c.imageNo);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->pictureNumber(), c.picture);
        EXPECT_EQ(ImageNo, c.picture);
        ASSERT_EQ(j->pieceCount(), c.pieces);
        for (int pos = 1; pos <= 5; ++pos) ASSERT_NE(j->thumb(pos), nullptr);
        EXPECT_TRUE(game.log().contains("ImageNo " + std::to_string(c.imageNo) + " names no picture"));
        // One right drop shows that the corrected picture can also be played, not just opened.
        drop(j, 1);
        EXPECT_EQ(j->placedCounter(), 6);
    }
}

TEST_F(Jigsaw, ArraysFromOneHoldEveryPieceAndNothingBeyond) {
    Pop_It_Puzzle* j = openJigsaw(3);  // the most pieces: 11
    EXPECT_EQ(j->silhouette(0), nullptr);
    EXPECT_EQ(j->thumb(0), nullptr);
    EXPECT_NE(j->silhouette(11), nullptr);
    EXPECT_NE(j->thumb(11), nullptr);
    EXPECT_NE(j->pieceAt(11), 0);
    EXPECT_EQ(j->silhouette(12), nullptr);
    EXPECT_EQ(j->thumb(12), nullptr);
    // pieceAt answers 0 for a position that holds no piece, where the two sprite getters answer
    // null.
    EXPECT_EQ(j->pieceAt(12), 0);
}

TEST_F(Jigsaw, TheCelebrationsReplayDrawsAPictureAndOpensTheJigsaw) {
    ImageNo = 0;
    Director::getInstance()->replaceScene(LevelComplete::createScene());
    game.step();
    auto* done = game.find<LevelComplete>();
    ASSERT_NE(done, nullptr);
    // Set once the celebration is on screen and before its reload button is tapped; with 14 the
    // tap has to end in the jigsaw.
    Selectrd_Level = 14;
    game.advance(9.0);
    const Rect r = done->reloadButton()->getBoundingBox();
    game.tap(r.getMidX(), r.getMidY());
    game.advance(1.5);
    EXPECT_EQ(game.sceneName(), "Pop_It_Puzzle");
    EXPECT_GE(ImageNo, 1);
    EXPECT_LE(ImageNo, 6);
}

TEST_F(Jigsaw, AnAssembledJigsawLeavesTheSameStateOnTheSameSeed) {
    // The shuffle draws while the scene opens, so the seed comes first; otherwise the tray order,
    // and with it the state number, would vary.
    Random::seed(23);
    Pop_It_Puzzle* j = openJigsaw(6, 1);
    game.tap(512, 384);
    game.advance(0.5);
    // Four of the nine pieces are put, so the jigsaw stays unfinished and `j` is still the running
    // scene when it is hashed.
    for (int pos = 1; pos <= 4; ++pos) drop(j, pos);
    dragTo(j->thumb(5)->getPosition(), Vec2(300, 300));
    game.advance(0.3);
    const uint64_t state = sceneStateHash(j);
    const uint64_t sounds = audioLogHash(game.audio());
    // The scene and the sounds are hashed apart, so a failure tells which of the two changed.
    EXPECT_EQ(state, 3275790361835267095u) << describeSceneState(j);
    EXPECT_EQ(sounds, 3336288455323631799u);
}

} // namespace
