/*
 * Pins down how shuffles and praise voices use up random draws, in number and in order. Draws
 * hands out a scripted list and then a fixed value, and counts what is taken, so a test can check
 * the cost as well as the result. A shuffle repeats whole passes while its rule, given the pass
 * count and a draw, says yes. A praise voice first draws whether to play, then which file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "ToolkitSupport.h"
#include "frame/PraiseVoice.h"
#include "frame/ShufflePasses.h"
#include "platform/audio/recording/RecordingAudio.h"

using namespace platform;
using toolkittest::Draws;

namespace {

// One shuffle set-up. With drawFirst the rule is asked before a pass, otherwise after it, so then
// at least one pass is made.
struct PassCase {
    const char* scene;
    bool drawFirst;
    ShufflePasses::Rule rule;
    uint32_t draw;  // every draw
    uint32_t passes;
};

// The rules of the train (12 colours), the whack game (its list of 9), the
// robot (10 parts) and the memory game (10 pictures), each on draws that
// are all `draw`. A pass of n entries takes n − 1 draws.
TEST(ShufflePassesTest, EachRuleDrawsInItsOwnOrderAndStopsWhereItSays) {
    // The train with draw 11 goes on while k < 11 % 12 + 2 = 13, so k from 0 to 12 gives 13
    // passes. The memory game with draw 3 goes on after passes 1, 2 and 3 and stops after the 4th.
    const PassCase cases[] = {
        {"train", true, [](uint32_t k, uint32_t r) { return k < r % 12 + 2; }, 0, 2},
        {"train", true, [](uint32_t k, uint32_t r) { return k < r % 12 + 2; }, 11, 13},
        {"whack", true, [](uint32_t k, uint32_t r) { return k < r % 8 + 1; }, 0, 1},
        {"robot", false, [](uint32_t done, uint32_t r) { return done < r % 19 + 2; }, 0, 2},
        {"memory", false, [](uint32_t done, uint32_t r) { return done <= r % 10; }, 3, 4},
        {"memory", false, [](uint32_t done, uint32_t r) { return done <= r % 10; }, 0, 1},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.scene);
        Harness game;
        Draws draws({}, c.draw);
        // The scene's first letter picks the list length: a name that starts with neither t nor w
        // gets 10 entries.
        const size_t n = c.scene[0] == 't' ? 12 : c.scene[0] == 'w' ? 9 : 10;
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 1);
        uint32_t passes = c.drawFirst ? ShufflePasses::drawBeforeEach(order.data(), n, c.rule)
                                      : ShufflePasses::drawAfterEach(order.data(), n, c.rule);
        // For the train with draw 0 the count below is 2 passes of 11 swaps plus 3 tests, 25
        // draws.
        EXPECT_EQ(passes, c.passes);
        // One test per pass made, plus the one that failed; n − 1 swaps a pass.
        EXPECT_EQ(draws.taken, static_cast<int>(passes * (n - 1) + (c.drawFirst ? passes + 1 : passes)));
        // Sorted, the list must be 1 to n again: a shuffle may move entries but not lose or double
        // one.
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(sorted[i], static_cast<int>(i + 1));
    }
}

// Both rules always say yes, so only the cap on passes lets these calls return.
TEST(ShufflePassesTest, ARuleThatNeverEndsIsCut) {
    Harness game;
    int v[3] = {1, 2, 3};
    EXPECT_EQ(ShufflePasses::drawAfterEach(v, 3, [](uint32_t, uint32_t) { return true; }), ShufflePasses::kMostPasses);
    EXPECT_EQ(ShufflePasses::drawBeforeEach(v, 3, [](uint32_t, uint32_t) { return true; }), ShufflePasses::kMostPasses);
    EXPECT_TRUE(game.log().contains("ShufflePasses: stopped after 1000 passes"));
}

TEST(PraiseVoiceTest, TheChanceIsDrawnFirstThenTheVoiceOneToTen) {
    Harness game;
    {
        // The voice is the draw's remainder by 10, plus 1: 9 gives Snd10, 10 gives Snd1 and 13
        // gives Snd4.
        Draws draws({9, 10, 2, 13, 3});
        EXPECT_EQ(PraiseVoice::play(), "Snd10.mp3");
        EXPECT_EQ(PraiseVoice::play(), "Snd1.mp3");
        EXPECT_EQ(PraiseVoice::maybe(PraiseVoice::half), "Snd4.mp3");  // 2 is even, then 13
        EXPECT_EQ(PraiseVoice::maybe(PraiseVoice::half), "");          // 3 is odd: no second draw
        EXPECT_EQ(draws.taken, 5);
    }
    // Each chance is tried on both sides of its limit: 7 leaves 2 by 5 and plays, 8 leaves 3 and
    // does not. The voice draw of 4 then means Snd5.
    struct Chance {
        bool (*chance)();
        uint32_t draw;
        bool plays;
    } chances[] = {
        {PraiseVoice::threeInFive, 7, true}, {PraiseVoice::threeInFive, 8, false}, {PraiseVoice::oneInThree, 6, true},
        {PraiseVoice::oneInThree, 7, false}, {PraiseVoice::half, 4, true},         {PraiseVoice::half, 5, false},
    };
    for (const Chance& c : chances) {
        Draws draws({c.draw, 4});
        EXPECT_EQ(PraiseVoice::maybe(c.chance), c.plays ? "Snd5.mp3" : "") << c.draw;
    }
    EXPECT_EQ(game.audio().effectsPlayed("Snd10.mp3"), 1);
    // Three of the six chances play, and each one that does is heard once.
    EXPECT_EQ(game.audio().effectsPlayed("Snd5.mp3"), 3);
}

} // namespace
