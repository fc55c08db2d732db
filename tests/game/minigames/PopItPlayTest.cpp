// The pop-it board through the harness on the fixed clock: the six pictures'
// bubble rows, the pulsing hand, a tap popping every live bubble under the
// finger and none twice, the burst and the round's end (TryCount and
// ImageNo advancing, the page turn to the next jigsaw or, after the third
// picture, the lit level-done button once), the cancelled touch, the back
// key, and the mended faults (a picture number outside 1 to 6; arrays used
// from 1 hold N + 1 entries). The bubbles are 64-point squares.
#include <cmath>
#include <vector>

#include "PopItSupport.h"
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

// Plays the bubble board from outside, as a finger would: the fixture opens the scene, sends taps
// through the harness, then reads the bubbles, the hand, the sounds, the log and the globals back.
// Tap points are worked out in the board's own space and converted with onScreen, because the
// board is drawn scaled. ImageNo, HintSet and TryCount are globals that carry data between scenes,
// so open() sets them before the scene is created. Several tests run a table of cases on one
// harness and clear the audio record where they count sounds per case.
class Board : public popit_test::PopIt {
protected:
    // Taps bubble k's centre on the screen.
    void tapBubble(Pop_It_Play* b, int k) { game.tap(Pop_It_Play::onScreen(b->bubble(k)->getPosition())); }
    static std::string look(const Sprite* s) { return TextureCache::instance().keyOf(s->getTexture()); }
    // A screen point that lands on exactly `onBoard` in the board's space.
    static bool exactly(const Pop_It_Play* b, const Vec2& onBoard, Vec2& out) {
        // The way to the screen and back goes through the board's 0.87 scale, so a round trip may
        // come back a rounding error off. A seam needs the exact value, hence the search over
        // neighbouring floats.
        const Vec2 guess = Pop_It_Play::onScreen(onBoard);
        for (int i = -64; i <= 64; ++i) {
            float x = guess.x;
            // Moves x by |i| representable floats, down for a negative i and up for a positive
            // one, so up to 129 candidates are tried from the lowest up. At i = 0 the guess itself
            // is tested.
            for (int s = 0; s < std::abs(i); ++s) x = std::nextafter(x, i > 0 ? 2000.0f : -2000.0f);
            const Vec2 p(x, guess.y);
            // Only x has to match exactly; y keeps the converted guess, which is enough for an
            // edge that runs vertically between two bubbles of a row.
            if (b->board()->convertToNodeSpace(p).x == onBoard.x) {
                out = p;
                return true;
            }
        }
        // `out` is left untouched on this path, so callers assert on the result before they use
        // the point.
        return false;
    }
};

TEST_F(Board, EachPictureStandsItsBubblesInTheirRows) {
    struct Spot {
        int bubble;
        Vec2 at;
    };
    struct Case {
        int picture;
        std::vector<int> counts;
        int total;
        std::vector<Spot> spots;  // a bubble of each kind of row: chained (x + 64 + gap) or on its own point
    } cases[] = {
        {1, {4, 2, 4, 5, 3, 2}, 20, {{1, {153, 620}}, {4, {360, 620}}, {10, {859, 417}}, {15, {721, 318}},
                                     {18, {670, 215}}, {19, {525.5f, 112.5f}}, {20, {737, 112.5f}}}},
        {2, {2, 3, 9, 7, 3}, 24, {{2, {255, 620}}, {5, {264, 518}}, {14, {629, 417}}, {24, {614, 218}}}},
        {3, {2, 5, 7, 9, 8, 2}, 33, {{1, {420.5f, 637}}, {2, {560, 637}}, {7, {594, 536}}, {31, {721, 234}},
                                     {33, {658, 132}}}},
        {4, {3, 6, 8, 9, 7, 2}, 35, {{3, {452, 618}}, {25, {633, 317}}, {26, {949, 317}}, {35, {672, 114}}}},
        {5, {3, 4, 2, 3, 5, 1}, 18, {{9, {477, 417}}, {17, {672, 217}}, {18, {476, 113}}}},
        {6, {2, 4, 5, 5, 5, 3}, 24, {{2, {531, 617}}, {21, {594, 215}}, {22, {411, 114}}, {24, {539, 114}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Pop_It_Play* b = open<Pop_It_Play>(c.picture);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->bubbleCounts(), c.counts);
        ASSERT_EQ(b->bubbleCount(), c.total);
        for (const Spot& s : c.spots) EXPECT_EQ(b->bubble(s.bubble)->getPosition(), s.at) << "bubble " << s.bubble;
        // Numbered by colour, each live in its first look.
        int k = 1;
        // k is not reset between colours: in picture 1 the counts 4, 2, 4 make bubbles 1 to 4
        // colour 1, bubbles 5 and 6 colour 2, and bubbles 7 to 10 colour 3.
        for (size_t colour = 1; colour <= c.counts.size(); ++colour)
            for (int i = 0; i < c.counts[colour - 1]; ++i, ++k) {
                EXPECT_EQ(b->bubble(k)->getTag(), static_cast<int>(colour));
                EXPECT_EQ(b->bubble(k)->getOpacity(), 255);
                EXPECT_EQ(look(b->bubble(k)), "Pop_btn_Color_" + std::to_string(colour) + "_1.png");
                EXPECT_EQ(b->bubble(k)->getParent(), b->board());
            }
        EXPECT_FLOAT_EQ(b->board()->getScaleX(), 0.87f);
        EXPECT_EQ(b->picture()->getPosition(), Vec2(511, 376));
        EXPECT_EQ(look(b->picture()), "Pop_Img_" + std::to_string(c.picture) + ".png");
        EXPECT_EQ(b->settingPanel()->getLocalZOrder(), 20);
        EXPECT_EQ(b->settingPanel()->levelDoneItem->getPositionX(), 467);
        // The hand on one of the first five bubbles (four for picture 2), pulsing.
        const int last = c.picture == 2 ? 4 : 5;
        bool onOne = false;
        // Which bubble gets the hand is drawn at random, so each candidate is tried with the
        // hand's offset of (35, -40) and one match is enough.
        for (int h = 1; h <= last; ++h)
            onOne |= b->hintHand()->getPosition() == b->bubble(h)->getPosition() + Vec2(35, -40);
        EXPECT_TRUE(onOne);
        EXPECT_EQ(b->hintHand()->getLocalZOrder(), 8);
        game.advance(0.15);
        EXPECT_FLOAT_EQ(b->hintHand()->getScaleY(), 0.9f);
        game.advance(0.15);
        EXPECT_FLOAT_EQ(b->hintHand()->getScaleY(), 1.0f);
        // One full pulse has ended by now, 0.15 s down to 0.9 and 0.15 s back to 1.0, so an action
        // still running shows that the pulse repeats.
        EXPECT_GT(b->hintHand()->getNumberOfRunningActions(), 0);
    }
}

TEST_F(Board, TheHandStandsOnEachOfTheFirstBubblesForSomeDraw) {
    // Picture 2 has the shorter range of four bubbles; picture 1 represents those with five.
    for (int picture : {1, 2}) {
        SCOPED_TRACE(picture);
        // Seven entries let the bubble numbers 1 to 6 index it directly; entry 0 is not used.
        std::vector<bool> seen(7, false);
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            Random::seed(seed);
            Pop_It_Play* b = open<Pop_It_Play>(picture);
            for (int h = 1; h <= 6; ++h)
                if (b->hintHand()->getPosition() == b->bubble(h)->getPosition() + Vec2(35, -40))
                    seen[static_cast<size_t>(h)] = true;
        }
        const int last = picture == 2 ? 4 : 5;
        // The comparison works both ways: bubbles up to `last` must turn up for at least one of
        // the 40 seeds, and the ones after it, up to 6, for none. The seeds are fixed, so the
        // outcome does not vary between runs.
        for (int h = 1; h <= 6; ++h) EXPECT_EQ(seen[static_cast<size_t>(h)], h <= last) << "bubble " << h;
    }
}

TEST_F(Board, ATapPopsEveryLiveBubbleUnderTheFingerAndNoneTwice) {
    struct Case {
        const char* what;
        int picture;
        std::vector<Vec2> taps;  // board points
        std::vector<int> popped;
        bool exact = false;      // the point must land exactly (a seam)
    } cases[] = {
        {"on a bubble", 1, {{360, 620}}, {4}},
        {"twice on the same bubble", 1, {{360, 620}, {360, 620}}, {4}},
        {"between two bubbles of a row", 1, {{393, 620}}, {}},  // 360 + 32 < 393 < 429 - 32
        {"beside the rows", 1, {{60, 60}}, {}},
        {"on the seam of two touching bubbles", 6, {{443, 114}}, {22, 23}, true},
        {"on the seam again", 6, {{443, 114}, {443, 114}}, {22, 23}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sounds add up over the harness's life, so each case starts from an empty record.
        game.audio().clear();
        Pop_It_Play* b = open<Pop_It_Play>(c.picture);
        for (const Vec2& t : c.taps) {
            Vec2 p = Pop_It_Play::onScreen(t);
            // Bubble 22 stands at x 411 and bubble 24 at 539, so 23 is at 475 and the shared edge
            // at 411 + 32 = 475 - 32 = 443. A point a rounding error to one side could miss one of
            // the two, so this case needs the exact search.
            if (c.exact) {
                ASSERT_TRUE(exactly(b, t, p));
            }
            game.tap(p);
        }
        std::vector<int> popped;
        for (int k = 1; k <= b->bubbleCount(); ++k) {
            Sprite* s = b->bubble(k);
            // Opacity 254, one below a live bubble's 255, marks a popped one; a bubble with
            // neither value fails in the else branch.
            if (s->getOpacity() == 254) {
                popped.push_back(k);
                EXPECT_EQ(look(s), "Pop_btn_Color_" + std::to_string(s->getTag()) + "_2.png");
            } else {
                EXPECT_EQ(s->getOpacity(), 255);
            }
        }
        EXPECT_EQ(popped, c.popped);
        EXPECT_EQ(b->poppedCount(), static_cast<int>(c.popped.size()));
        EXPECT_EQ(effects("Puzzle_Tap.mp3"), static_cast<int>(c.popped.size()));
        // The hand goes at the first pop.
        EXPECT_EQ(b->hintHand()->isVisible(), c.popped.empty());
        // Hiding the hand is not enough: its pulse has to be stopped as well.
        EXPECT_EQ(b->hintHand()->getNumberOfRunningActions() > 0, c.popped.empty());
    }
}

TEST_F(Board, TheLastPopsBurstOnceAndEndTheRound) {
    struct Case {
        int picture, tries;
        int nextImage;
        bool overlay;  // the third board of a visit
    } cases[] = {{3, 0, 4, false}, {6, 1, 1, false}, {5, 2, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        game.audio().clear();
        Pop_It_Play* b = open<Pop_It_Play>(c.picture, 0, c.tries);
        const int total = b->bubbleCount();
        // Leaves exactly one bubble live, so that a burst coming too early would show in the check
        // that follows.
        for (int k = 1; k < total; ++k) tapBubble(b, k);
        EXPECT_EQ(effects("Complete.mp3"), 0);
        tapBubble(b, total);
        EXPECT_EQ(b->poppedCount(), total);
        EXPECT_EQ(effects("Complete.mp3"), 1);
        auto bursts = game.findAll<ParticleSystem>();
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0]->getParent(), b);
        EXPECT_EQ(bursts[0]->getPosition(), Vec2(511, 376));
        EXPECT_EQ(bursts[0]->getLocalZOrder(), 30);
        // Half a second later: the counters advance, then the page turn or the overlay.
        game.step(29);
        // Steps 29 and 31 bracket the delay: the count must still be the old one at the first and
        // advanced at the second.
        EXPECT_EQ(TryCount, c.tries);
        game.step(2);
        EXPECT_EQ(TryCount, c.tries + 1);
        // The picture number wraps: 3 goes on to 4 and 5 to 6, but 6 goes back to 1.
        EXPECT_EQ(ImageNo, c.nextImage);
        EXPECT_EQ(Director::getInstance()->isInTransition(), !c.overlay);
        game.advance(1.2);
        if (c.overlay) {
            EXPECT_EQ(game.sceneName(), "Pop_It_Play");
            EXPECT_TRUE(b->settingPanel()->levelDoneItem->isEnabled());
            EXPECT_EQ(effects("Complete.mp3"), 2);  // the burst and the lit button
            // Two more seconds show that the end does not run again; a second pass would raise
            // TryCount or the sound count.
            game.advance(2.0);
            EXPECT_EQ(TryCount, c.tries + 1);
            EXPECT_EQ(effects("Complete.mp3"), 2);
        } else {
            EXPECT_EQ(game.sceneName(), "Pop_It_Puzzle");
            EXPECT_EQ(game.find<Pop_It_Puzzle>()->pictureNumber(), c.nextImage);
        }
    }
}

TEST_F(Board, ATapOnTheLastTwoTogetherStillEndsTheRoundOnce) {
    // Starting with TryCount at 2 makes this the third board of the visit. It ends in the overlay,
    // so no page turn hides a second end, which would show as TryCount 4 or ImageNo 2.
    Pop_It_Play* b = open<Pop_It_Play>(6, 0, 2);
    for (int k = 1; k <= 24; ++k)
        if (k != 22 && k != 23) tapBubble(b, k);
    Vec2 seam;
    ASSERT_TRUE(exactly(b, Vec2(443, 114), seam));
    // One tap takes the count from 22 to 24, so the end has to be noticed after a jump of two and
    // still run once, not once per bubble.
    game.tap(seam);
    EXPECT_EQ(b->poppedCount(), 24);
    EXPECT_EQ(effects("Complete.mp3"), 1);
    EXPECT_EQ(game.findAll<ParticleSystem>().size(), 1u);
    game.advance(3.0);
    EXPECT_EQ(TryCount, 3);
    EXPECT_EQ(ImageNo, 1);
    EXPECT_EQ(effects("Complete.mp3"), 2);
}

TEST_F(Board, ACancelledTouchPopsNothing) {
    Pop_It_Play* b = open<Pop_It_Play>(1);
    game.touchDown(Pop_It_Play::onScreen(b->bubble(1)->getPosition()));
    // No lift is sent: going to the background ends the touch. The count staying at 0 also shows
    // that a press alone does not pop a bubble.
    game.toBackground();
    game.toForeground();
    EXPECT_EQ(b->poppedCount(), 0);
    EXPECT_EQ(b->bubble(1)->getOpacity(), 255);
    EXPECT_EQ(effects("Puzzle_Tap.mp3"), 0);
}

TEST_F(Board, TheBackKeyLeavesThroughTheLoadingScreen) {
    open<Pop_It_Play>(2);
    game.back();
    EXPECT_TRUE(game.log().contains("Minigame back......"));
    EXPECT_EQ(effects("Tap.mp3"), 1);
    game.advance(0.3);
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
}

TEST_F(Board, APictureNumberOutsideOneToSixIsBroughtOntoTheCycle) {
    // Each number is shifted by six into the range 1 to 6: 8 - 6 = 2, 0 + 6 = 6, -1 + 6 = 5 and 9
    // - 6 = 3.
    struct Case {
        int imageNo, picture, bubbles;
    } cases[] = {{8, 2, 24}, {0, 6, 24}, {-1, 5, 18}, {9, 3, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageNo);
        Pop_It_Play* b = open<Pop_It_Play>(c.imageNo);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->pictureNumber(), c.picture);
        // The global is corrected along with the scene's own number, since the next scene takes
        // its picture from it.
        EXPECT_EQ(ImageNo, c.picture);
        EXPECT_EQ(b->bubbleCount(), c.bubbles);
        ASSERT_NE(b->bubble(1), nullptr);
        EXPECT_TRUE(game.log().contains("ImageNo " + std::to_string(c.imageNo) + " names no picture"));
        tapBubble(b, 1);
        EXPECT_EQ(b->poppedCount(), 1);
    }
}

TEST_F(Board, ArraysFromOneHoldEveryBubbleAndNothingBeyond) {
    Pop_It_Play* b = open<Pop_It_Play>(4);  // the most bubbles: 35
    // Bubbles count from 1, so 0 and 36 both answer with a null pointer.
    EXPECT_EQ(b->bubble(0), nullptr);
    EXPECT_NE(b->bubble(35), nullptr);
    EXPECT_EQ(b->bubble(36), nullptr);
}

TEST_F(Board, APoppedBoardLeavesTheSameStateOnTheSameSeed) {
    // The seed has to come before the scene opens, because the hand's place is drawn while it
    // opens.
    Random::seed(23);
    Pop_It_Play* b = open<Pop_It_Play>(4);
    // The odd numbers pop 18 of the 35 bubbles. The other 17 stay live, so the round does not end
    // and `b` is still the running scene when it is hashed.
    for (int k = 1; k <= 35; k += 2) tapBubble(b, k);
    game.advance(0.4);
    const uint64_t state = sceneStateHash(b);
    const uint64_t sounds = audioLogHash(game.audio());
    // The expected numbers pin the scene's state and the sound record; on a mismatch the printed
    // description shows the state that was reached.
    EXPECT_EQ(state, 5084935344760908252u) << describeSceneState(b);
    EXPECT_EQ(sounds, 12371713256419672666u);
}

} // namespace
