// The animated label: each effect's letters start by the stagger rule on
// exact frames (dt = 1/60) and end where they stand; the runners' extras; the
// letter settings; empty, one-letter and spaced texts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "frame/AnimatedLabel.h"
#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

// A, B and C with pictures, a space without one; lines 12 high.
const char* kTinyFnt = R"(info face="Tiny" size=10
common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=1
page id=0 file="tiny.png"
chars count=4
char id=65 x=0  y=0 width=6 height=10 xoffset=0 yoffset=1 xadvance=7 page=0
char id=66 x=8  y=0 width=6 height=10 xoffset=1 yoffset=1 xadvance=8 page=0
char id=67 x=16 y=0 width=5 height=8  xoffset=0 yoffset=3 xadvance=6 page=0
char id=32 x=0  y=0 width=0 height=0  xoffset=0 yoffset=0 xadvance=4 page=0
)";
// The font is registered in memory under this name. Its page line says only "tiny.png", and the
// picture is declared as "fonts/tiny.png", in the same folder as this name, so the two names have
// to move together.
const char* kFont = "fonts/tiny.fnt";

// What the effects change on a letter.
struct LetterState {
    // The letter's place inside its label, not on the screen: a move or turn of the label itself
    // does not show here and has to be checked on the label.
    Vec2 position;
    float scale = 1, rotation = 0;
    int opacity = 255;
    Color3B colour;
};

// Copies the values out, so a state taken before an effect stays as it was while the actions go on
// changing the sprite.
LetterState stateOf(const Sprite* s) {
    return {s->getPosition(), s->getScale(), s->getRotation(), s->getOpacity(), s->getColor()};
}

// Positions within `near` points; colours within 1 (a tint truncates, so one
// that has just begun already shows 254 for 255).
bool same(const LetterState& a, const LetterState& b, float near = 0.01f) {
    // `near` loosens the position alone. Scale and rotation keep their own small margins, and
    // opacity must match exactly, so a letter that fades by one step already counts as changed.
    auto close = [](uint8_t x, uint8_t y) { return std::abs(int(x) - int(y)) <= 1; };
    return std::fabs(a.position.x - b.position.x) < near && std::fabs(a.position.y - b.position.y) < near &&
           std::fabs(a.scale - b.scale) < 1e-3f && std::fabs(a.rotation - b.rotation) < 1e-3f &&
           a.opacity == b.opacity && close(a.colour.r, b.colour.r) && close(a.colour.g, b.colour.g) &&
           close(a.colour.b, b.colour.b);
}

// Puts labels into a running scene, steps the frames by hand and compares each letter with a state
// noted earlier. The fixture is built anew for each test, so no label or scene is carried from one
// to the next.
class AnimatedLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The picture has the 32 by 16 size that the font's common line gives. Picture and font
        // both have to be declared before the first label is made from them.
        Image::declareSolid("fonts/tiny.png", 32, 16, 255, 255, 255, 255);
        std::string fnt(kTinyFnt);
        FileUtils::instance().addMemoryFile(kFont, std::vector<uint8_t>(fnt.begin(), fnt.end()));
        scene = Scene::create();
        game.runScene(scene);
        // The scene's first frame is spent here, so the frame counts in the tests begin with the
        // label's own first frame.
        game.step();
    }
    // The label comes back standing in the scene, which holds it. A test that still reads the
    // label after it has left the scene needs a RefPtr of its own.
    AnimatedLabel* make(const std::string& text) {
        AnimatedLabel* l = AnimatedLabel::createWithBMFont(kFont, text);
        EXPECT_NE(l, nullptr);
        l->setPosition(512, 384);
        scene->addChild(l);
        return l;
    }
    // Characters without a sprite are left out, so an index into the result is not always a
    // character index: "AB C" gives three states, and the C, character 3, is at index 2.
    std::vector<LetterState> letters(const AnimatedLabel* l) const {
        std::vector<LetterState> out;
        for (int i = 0; i < l->numLetters(); ++i)
            if (const Sprite* s = l->getLetter(i)) out.push_back(stateOf(s));
        return out;
    }
    // Per letter with a sprite: the first frame it leaves the state the
    // effect prepared (by more than half a point: an exponential in-out
    // starts with half a point at once), and the frame from which it stays
    // at `end`.
    struct Timeline {
        // Both lists go by the index in letters(), which passes over spaces. Frames count from 1,
        // the first step after the effect was called.
        std::vector<int> changes, settles;
    };
    // Calls the effect, then steps frame by frame and notes when each letter first moves and when
    // it comes to rest. `end` has to be taken before the call, because many effects shift or hide
    // the letters at once.
    Timeline watch(AnimatedLabel* l, const std::function<void(AnimatedLabel*)>& effect,
                   const std::vector<LetterState>& end, int frames) {
        effect(l);
        // Taken before any frame has run, so it holds what the effect set up by itself; what
        // differs later is the work of the actions.
        std::vector<LetterState> prepared = letters(l);
        // A letter that never leaves its prepared state keeps the change at -1. One that is at
        // `end` on every frame keeps the settling frame 1.
        Timeline t{std::vector<int>(prepared.size(), -1), std::vector<int>(prepared.size(), 1)};
        for (int f = 1; f <= frames; ++f) {
            game.step();
            std::vector<LetterState> now = letters(l);
            for (size_t i = 0; i < now.size(); ++i) {
                if (t.changes[i] < 0 && !same(now[i], prepared[i], 0.5f)) t.changes[i] = f;
                // Each frame away from `end` pushes the settling frame past it, so a letter that
                // only passes through `end` does not count as settled. Last seen away on frame 59,
                // it settles at 60.
                if (!same(now[i], end[i])) t.settles[i] = f + 1;
            }
        }
        // A letter still away on the last frame holds frames + 1, which no watched frame confirms,
        // so it becomes -1.
        for (int& s : t.settles) s = s > frames ? -1 : s;  // -1: never settled
        return t;
    }
    Harness game;
    Scene* scene = nullptr;
};

} // namespace

// Takes letter 2 of the flight from the left as an example: it waits 2 / 4 * 2 = 1 s, which is 60
// frames, first moves on frame 61 and, after a flight of 60 frames, is home on frame 120. The
// rainbow's last letter waits 120 frames and tints for 8 * 12 = 96, so it settles at 216.
TEST_F(AnimatedLabelTest, EachStaggeredEffectStartsItsLettersByTheStaggerAndEndsWhereTheyStand) {
    // Five letters over a spread of 2 s: letter i waits 2 / 4 * i s (the
    // reverse: 2 / 4 * (4 - i) s). A letter's action changes it from the frame
    // after its delay (letter 0 from the first frame) and ends after its own
    // length: 1 s for the flights and the drop, 0.4 s for a swell, 8 tints of
    // 0.2 s for the rainbow, 0.5 s for a jump, at once for the typewriter.
    struct Row {
        const char* effect;
        std::function<void(AnimatedLabel*)> run;
        // One entry for each letter from left to right. Where the stagger is reversed, as in the
        // flight from the right, the numbers fall, since the last letter goes first.
        std::vector<int> changes, settles;
    };
    const Row rows[] = {
        {"typewriter", [](AnimatedLabel* l) { l->animateInTypewriter(2); }, {1, 30, 60, 90, 120}, {1, 30, 60, 90, 120}},
        {"fly in from the left", [](AnimatedLabel* l) { l->animateInFlyInFromLeft(2); }, {1, 31, 61, 91, 121},
         {60, 90, 120, 150, 180}},
        {"fly in from the right", [](AnimatedLabel* l) { l->animateInFlyInFromRight(2); }, {121, 91, 61, 31, 1},
         {180, 150, 120, 90, 60}},
        {"fly in from the top", [](AnimatedLabel* l) { l->animateInFlyInFromTop(2); }, {1, 31, 61, 91, 121},
         {60, 90, 120, 150, 180}},
        {"fly in from the bottom", [](AnimatedLabel* l) { l->animateInFlyInFromBottom(2); }, {1, 31, 61, 91, 121},
         {60, 90, 120, 150, 180}},
        {"drop from the top", [](AnimatedLabel* l) { l->animateInDropFromTop(2); }, {1, 31, 61, 91, 121},
         {60, 90, 120, 150, 180}},
        {"swell in", [](AnimatedLabel* l) { l->animateInSwell(2); }, {1, 31, 61, 91, 121}, {24, 54, 84, 114, 144}},
        {"swell", [](AnimatedLabel* l) { l->animateSwell(2); }, {1, 31, 61, 91, 121}, {24, 54, 84, 114, 144}},
        {"rainbow", [](AnimatedLabel* l) { l->animateRainbow(2); }, {1, 31, 61, 91, 121}, {96, 126, 156, 186, 216}},
        {"jump", [](AnimatedLabel* l) { l->animateJump(2, 40); }, {1, 31, 61, 91, 121}, {30, 60, 90, 120, 150}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.effect);
        AnimatedLabel* l = make("ABCAB");
        // Has to come before the effect: this is where the letters stand by layout, and the place
        // they must return to.
        std::vector<LetterState> home = letters(l);
        ASSERT_EQ(home.size(), 5u);
        // The latest settling in the table is frame 216, so 240 frames also show that the letters
        // stay home afterwards.
        Timeline t = watch(l, row.run, home, 240);
        EXPECT_EQ(t.changes, row.changes);
        EXPECT_EQ(t.settles, row.settles);
        l->removeFromParent();
    }
}

TEST_F(AnimatedLabelTest, TheRainbowRunsThroughItsColoursInFifthsOfASecond) {
    AnimatedLabel* l = make("AB");
    // A spread of 0 makes every delay 0. The second letter is the one watched below, since the
    // first would start at once under any spread.
    l->animateRainbow(0);  // both letters at once
    const Color3B colours[] = {{255, 0, 0}, {255, 153, 51}, {255, 255, 0},  {0, 255, 0},
                               {0, 0, 255}, {102, 0, 204},  {255, 51, 255}, {255, 255, 255}};
    for (const Color3B& c : colours) {
        // 12 frames are the 0.2 s of one tint, so each check falls on the frame where a tint has
        // just reached its colour.
        game.step(12);
        // The wanted state is the present one with only the colour replaced, so this compares
        // nothing but the colour, within 1. The last colour is checked exactly after the loop.
        LetterState want = letters(l)[1];
        want.colour = c;
        EXPECT_TRUE(same(letters(l)[1], want));
    }
    EXPECT_EQ(l->getLetter(1)->getColor(), Color3B(255, 255, 255));
}

TEST_F(AnimatedLabelTest, StretchElasticPullsEveryLetterAtOnceAndSpringsBack) {
    AnimatedLabel* l = make("ABCAB");
    const float w = l->getContentSize().width;
    std::vector<LetterState> home = letters(l);
    // The stretch takes 0.5 s, the way back 1 s, and the factor is 1.2.
    l->animateStretchElastic(0.5, 1.0, 1.2f);
    game.step(30);
    for (size_t i = 0; i < home.size(); ++i) {
        // The stretch is measured from a quarter of the width: a letter at w / 4 goes to 0, and a
        // point at w would go to 0.75 * 1.2 = 0.9 w. Heights stay as they were.
        Vec2 want((home[i].position.x - w / 4) * 1.2f, home[i].position.y);
        EXPECT_NEAR(letters(l)[i].position.x, want.x, 1e-3) << i;
        EXPECT_NEAR(letters(l)[i].position.y, want.y, 1e-3) << i;
    }
    // 60 frames are the whole way back. The positions in between are not checked, as only the end
    // of the spring has to be home.
    game.step(60);
    for (size_t i = 0; i < home.size(); ++i) EXPECT_TRUE(same(letters(l)[i], home[i])) << i;
}

TEST_F(AnimatedLabelTest, RevealFromLeftSlidesTheLettersOutFromUnderTheFirst) {
    AnimatedLabel* l = make("ABC");
    std::vector<LetterState> home = letters(l);
    Sprite* first = l->getLetter(0);
    // Noted before the effect, which raises the first letter for the length of the slide and has
    // to put back exactly this order.
    const int z = first->getLocalZOrder();
    l->animateInRevealFromLeft(0.5);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(first->getLocalZOrder(), z + 10);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(l->getLetter(i)->getOpacity(), 0);
        // The other letters start at the first one's x but keep their own y, since letters of
        // different heights stand at different heights in the line.
        EXPECT_EQ(l->getLetter(i)->getPosition(), Vec2(home[0].position.x, home[i].position.y));
    }
    // The slide of 0.5 s is 30 frames: on frame 29 the first letter is still on top, and on frame
    // 30 it is back in its old order.
    game.step(29);
    EXPECT_EQ(first->getLocalZOrder(), z + 10);
    game.step(1);
    EXPECT_EQ(first->getLocalZOrder(), z);
    for (size_t i = 0; i < home.size(); ++i) EXPECT_TRUE(same(letters(l)[i], home[i])) << i;
}

TEST_F(AnimatedLabelTest, SpinInTurnsTheLettersOneWayAndTheLabelTheOther) {
    AnimatedLabel* l = make("ABC");
    std::vector<LetterState> home = letters(l);
    const float w = l->getContentSize().width;
    l->animateInSpin(1.0, 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l->getLetter(i)->getOpacity(), 0);
        // Every letter starts from the middle of the label, whatever its place in the text.
        EXPECT_EQ(l->getLetter(i)->getPosition().x, w / 2);
    }
    game.step(60);
    for (size_t i = 0; i < home.size(); ++i) {
        LetterState s = letters(l)[i];
        // Two turns are 720 degrees. The letters end at -720 and the label at +720, which cancel
        // on the screen, so the text stands upright.
        EXPECT_NEAR(s.rotation, -720.0f, 1e-3) << i;
        // The rotation has been checked by itself and is not brought back to 0 by the effect, so
        // it is cleared before the rest is compared with home.
        s.rotation = 0;
        EXPECT_TRUE(same(s, home[i])) << i;
    }
    EXPECT_NEAR(l->getRotation(), 720.0f, 1e-3);
}

TEST_F(AnimatedLabelTest, TheVortexTurnsEachLetterHomeAndItsThreeGhostsLeaveAfterThreeSpreads) {
    AnimatedLabel* l = make("ABCAB");
    std::vector<LetterState> home = letters(l);
    // The count includes the label itself, so the ghosts are exactly what comes on top of it.
    const size_t before = scene->getChildrenCount();
    l->animateInVortex(1.0, 2);
    std::vector<AnimatedLabel*> ghosts;
    // The ghosts are labels too and are added beside the label, not under it, so they are found
    // among the scene's children by type.
    for (Node* n : scene->getChildren())
        if (auto* g = dynamic_cast<AnimatedLabel*>(n); g && g != l) ghosts.push_back(g);
    ASSERT_EQ(ghosts.size(), 3u);
    EXPECT_EQ(scene->getChildrenCount(), before + 3);
    // The opacities are 100 divided by 1, 2 and 3, cut to whole numbers.
    EXPECT_EQ(ghosts[0]->getOpacity(), 100);
    EXPECT_EQ(ghosts[1]->getOpacity(), 50);
    EXPECT_EQ(ghosts[2]->getOpacity(), 33);
    for (AnimatedLabel* g : ghosts) EXPECT_EQ(g->getPosition(), l->getPosition());

    // Two spins: letters 0, 2 and 4 turn once, 1 twice, 3 three times; every
    // turn ends at home, within a spread plus at most 0.9 s.
    game.step(1);
    for (size_t i = 0; i < home.size(); ++i) EXPECT_FALSE(same(letters(l)[i], home[i])) << i;
    // With the frame above this makes 114, which is 1.9 s: the spread of 1 s and the longest 0.9
    // s.
    game.step(113);
    for (size_t i = 0; i < home.size(); ++i) EXPECT_TRUE(same(letters(l)[i], home[i])) << i;

    // Three spreads of 1 s are 180 frames. This stops on frame 179, with the ghosts still there,
    // and the next step sees them go.
    game.step(179 - 114);
    EXPECT_EQ(scene->getChildrenCount(), before + 3);
    game.step(1);
    EXPECT_EQ(scene->getChildrenCount(), before);  // the ghosts are gone; the label stays
    EXPECT_EQ(l->getParent(), scene);
}

TEST_F(AnimatedLabelTest, OneSpinLeavesTheEvenLettersInPlace) {
    AnimatedLabel* l = make("ABC");
    std::vector<LetterState> home = letters(l);
    l->animateInVortex(false, false, 1.0, 1);
    // Gathered over all the frames, because a turn ends where it began: a look at the last frame
    // alone could not tell a letter that turned from one that stood still.
    bool evenMoved = false, oddMoved = false;
    for (int f = 0; f < 60; ++f) {
        game.step();
        std::vector<LetterState> now = letters(l);
        evenMoved |= !same(now[0], home[0]) || !same(now[2], home[2]);
        oddMoved |= !same(now[1], home[1]);
    }
    EXPECT_FALSE(evenMoved);
    EXPECT_TRUE(oddMoved);
}

TEST_F(AnimatedLabelTest, FlyPastCrossesTheScreenLastLetterFirstAndRemovesTheLabel) {
    // Reverse stagger over 0.7 s: letter i waits 0.7 / 4 * (4 - i) s, then
    // flies 0.5 s, pauses 0.9 s and flies 0.5 s: letter 0, the last to start,
    // lands 2.6 s in, a window's width right of where it stood.
    AnimatedLabel* l = make("ABCAB");
    // The scene lets go of the label when the flight is over, and the letters are read once more
    // after that.
    RefPtr<AnimatedLabel> keep(l);
    std::vector<LetterState> end = letters(l);
    for (LetterState& s : end) s.position.x += 1024;
    // The label goes on frame 156 (42 frames of delay and 114 of flight and pause), so the watch
    // stops one frame short. That is why letter 0 reads -1 below: it arrives with the removal.
    Timeline t = watch(l, [](AnimatedLabel* a) { a->flyPastAndRemove(); }, end, 155);
    // One step of the stagger is 0.175 s, or 10.5 frames, so the gaps between the letters
    // alternate between 10 and 11 frames.
    EXPECT_EQ(t.changes, (std::vector<int>{43, 32, 22, 11, 1}));
    EXPECT_EQ(t.settles, (std::vector<int>{-1, 146, 135, 125, 114}));
    EXPECT_EQ(l->getParent(), scene);
    game.step();
    EXPECT_EQ(l->getParent(), nullptr);
    for (size_t i = 0; i < end.size(); ++i) EXPECT_TRUE(same(letters(l)[i], end[i])) << i;
}

TEST_F(AnimatedLabelTest, RunnersCopyTheActionAndTheLastLetterCallsAndRemovesTheLabel) {
    AnimatedLabel* l = make("ABC");
    RefPtr<AnimatedLabel> keep(l);
    bool called = false;
    auto* move = MoveBy::create(0.5, Vec2(0, 10));
    // The callback runs on the last frame of the action, which is 30 frames long, and still finds
    // the label in its scene.
    l->runActionOnAllSprites(move, true, [&] {
        called = true;
        EXPECT_EQ(l->getParent(), scene);  // the call comes before the removal
    });
    for (int i = 0; i < 3; ++i) EXPECT_EQ(l->getLetter(i)->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(move->isRunning());  // each letter runs a copy
    game.step(29);
    EXPECT_FALSE(called);
    EXPECT_EQ(l->getParent(), scene);
    game.step(1);
    EXPECT_TRUE(called);
    EXPECT_EQ(l->getParent(), nullptr);

    // The staggered runners: the extras follow the letter that starts last.
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        AnimatedLabel* s = make("ABC");
        int called = 0;
        auto count = [&] { ++called; };
        if (reverse)
            s->runActionOnAllSpritesSequentiallyReverse(MoveBy::create(0.5, Vec2(0, 10)), 1.0, false, count);
        else
            s->runActionOnAllSpritesSequentially(MoveBy::create(0.5, Vec2(0, 10)), 1.0, false, count);
        game.step(89);
        EXPECT_EQ(called, 0);
        EXPECT_EQ(s->getLetter(reverse ? 0 : 2)->getNumberOfRunningActions(), 1u);
        game.step(1);
        // Exactly one call for three letters: the callback hangs on the last letter alone. The
        // label stays, as removal was not asked for.
        EXPECT_EQ(called, 1);
        EXPECT_EQ(s->getParent(), scene);
    }
}

TEST_F(AnimatedLabelTest, LetterSettingsReachOneLetterAndLogOutOfRange) {
    AnimatedLabel* l = make("AB C");
    // The space counts as a character, so the valid indexes are 0 to 3 although only three letters
    // have sprites.
    EXPECT_EQ(l->numLetters(), 4);
    l->setCharScale(1, 2);
    // The fraction is cut off, not rounded: 127.9 becomes 127.
    l->setCharOpacity(1, 127.9f);
    l->setCharRotation(1, 30);
    EXPECT_EQ(l->getLetter(1)->getScale(), 2.0f);
    EXPECT_EQ(l->getLetter(1)->getOpacity(), 127);
    EXPECT_EQ(l->getLetter(1)->getRotation(), 30.0f);
    EXPECT_EQ(l->getLetter(0)->getScale(), 1.0f);

    // Values outside 0 to 255 are held at the nearer end instead of wrapping round.
    l->setAllCharsOpacity(300);
    EXPECT_EQ(l->getLetter(3)->getOpacity(), 255);
    l->setAllCharsOpacity(-5);
    EXPECT_EQ(l->getLetter(3)->getOpacity(), 0);
    l->setAllCharsScale(0.5f);
    l->setAllCharsRotation(-10);
    l->offsetAllCharsPositionBy(Vec2(3, -4));
    EXPECT_EQ(l->getLetter(3)->getScale(), 0.5f);
    EXPECT_EQ(l->getLetter(3)->getRotation(), -10.0f);
    // The A is 6 wide, so its centre is at x 3. Its top is 1 below the line's 12, at 11, and half
    // its height of 10 puts the centre at y 6. The offset then gives (6, 2).
    EXPECT_EQ(l->getLetter(0)->getPosition(), Vec2(3 + 3, 6 - 4));

    const char* lines[] = {
        "AnimatedLabel - Could not set character sprite scale, index out of bounds",
        "AnimatedLabel - Could not set character sprite opacity, index out of bounds",
        "AnimatedLabel - Could not set character sprite rotation, index out of bounds",
        "AnimatedLabel::runActionOnSpriteAtIndex - index out of bounds",
    };
    // The calls take the index just past the end, one below 0 and one well beyond, and each has to
    // log its own line once.
    l->setCharScale(4, 1);
    l->setCharOpacity(-1, 1);
    l->setCharRotation(7, 1);
    l->runActionOnSpriteAtIndex(4, MoveBy::create(1, Vec2(1, 1)));
    for (const char* line : lines) EXPECT_EQ(game.log().count(line), 1) << line;

    // The space is in range but has no sprite: nothing to set, nothing logged.
    l->setCharScale(2, 3);
    l->runActionOnSpriteAtIndex(2, MoveBy::create(1, Vec2(1, 1)));
    // Still the four lines from above, so the two calls on the space added none.
    EXPECT_EQ(game.log().count("out of bounds"), 4);

    // Actions on a letter add up: the one given to it alone and its copy of the common one run
    // side by side, which makes two.
    l->runActionOnSpriteAtIndex(0, MoveBy::create(1, Vec2(1, 1)));
    l->runActionOnAllSprites(MoveBy::create(1, Vec2(1, 1)));
    EXPECT_EQ(l->getLetter(0)->getNumberOfRunningActions(), 2u);
    l->stopActionsOnAllSprites();
    // Index 2 is passed over because the space has no sprite to ask.
    for (int i : {0, 1, 3}) EXPECT_EQ(l->getLetter(i)->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimatedLabelTest, FactoriesRefuseFontsThatCannotBeHad) {
    EXPECT_EQ(AnimatedLabel::createWithBMFont("fonts/none.fnt", "AB"), nullptr);
    EXPECT_EQ(AnimatedLabel::createWithTTF("AB", "fonts/none.ttf", 20), nullptr);
    AnimatedLabel* bm = AnimatedLabel::createWithBMFont(kFont, "AB", TextHAlignment::CENTER, 100, Vec2::ZERO);
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(bm->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(bm->getMaxLineWidth(), 100.0f);
    // This needs the DejaVu Sans file at this path on the machine that runs the test.
    AnimatedLabel* ttf = AnimatedLabel::createWithTTF("AB", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20,
                                                      Size(200, 50), TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->numLetters(), 2);
    EXPECT_NE(ttf->getLetter(1), nullptr);
    // The label takes the size it was given, not the size of its text.
    EXPECT_EQ(ttf->getContentSize(), Size(200, 50));
    EXPECT_EQ(ttf->getVerticalAlignment(), TextVAlignment::BOTTOM);
}

// --- texts the stagger cannot divide -----------------------------------------------------

// Every effect, as a child calls it.
const std::pair<const char*, std::function<void(AnimatedLabel*)>> kEveryEffect[] = {
    {"typewriter", [](AnimatedLabel* l) { l->animateInTypewriter(1); }},
    {"left", [](AnimatedLabel* l) { l->animateInFlyInFromLeft(1); }},
    {"right", [](AnimatedLabel* l) { l->animateInFlyInFromRight(1); }},
    {"top", [](AnimatedLabel* l) { l->animateInFlyInFromTop(1); }},
    {"bottom", [](AnimatedLabel* l) { l->animateInFlyInFromBottom(1); }},
    {"drop", [](AnimatedLabel* l) { l->animateInDropFromTop(1); }},
    {"swell in", [](AnimatedLabel* l) { l->animateInSwell(1); }},
    {"swell", [](AnimatedLabel* l) { l->animateSwell(1); }},
    {"rainbow", [](AnimatedLabel* l) { l->animateRainbow(1); }},
    {"jump", [](AnimatedLabel* l) { l->animateJump(1, 30); }},
    {"stretch", [](AnimatedLabel* l) { l->animateStretchElastic(0.5, 0.5, 1.5f); }},
    {"reveal", [](AnimatedLabel* l) { l->animateInRevealFromLeft(1); }},
    {"spin", [](AnimatedLabel* l) { l->animateInSpin(1, 2); }},
    {"vortex", [](AnimatedLabel* l) { l->animateInVortex(1, 2); }},
    {"fly past", [](AnimatedLabel* l) { l->flyPastAndRemove(); }},
    {"all at once, removed", [](AnimatedLabel* l) { l->runActionOnAllSprites(MoveBy::create(0.5, Vec2(1, 1)), true); }},
};

// With one letter the stagger's divisor, the number of letters less one, is 0, so the positions
// are also checked to be finite.
TEST_F(AnimatedLabelTest, EveryEffectEndsHomeOnEmptyOneLetterAndSpacedTexts) {
    // Where the last letter is a space the extras go to the last letter
    // that has a sprite; a space is passed over by every effect.
    for (const char* text : {"", "A", "AB C ", " A"}) {
        for (const auto& [name, run] : kEveryEffect) {
            SCOPED_TRACE(std::string(name) + " on \"" + text + "\"");
            AnimatedLabel* l = make(text);
            // Two of the effects take the label out of the scene, and its letters are still read
            // afterwards.
            RefPtr<AnimatedLabel> keep(l);
            std::vector<LetterState> home = letters(l);
            bool removes = std::string(name) == "fly past" || std::string(name) == "all at once, removed";
            run(l);
            // 4 s outlast every effect here. The longest letters take 2.6 s: the rainbow's 1 s
            // spread with 1.6 s of tints, and the flight past.
            game.step(240);
            std::vector<LetterState> now = letters(l);
            for (size_t i = 0; i < now.size(); ++i) {
                EXPECT_TRUE(std::isfinite(now[i].position.x) && std::isfinite(now[i].position.y)) << i;
                LetterState s = now[i];
                // These two effects end away from home by a known distance, which is taken off
                // first: a window's width for the flight and (1, 1) for the plain move.
                if (removes) s.position -= (name == std::string("fly past") ? Vec2(1024, 0) : Vec2(1, 1));
                // Whole turns count as none, so the spin's -720 compares equal to 0.
                s.rotation = std::fmod(s.rotation, 360.0f);
                EXPECT_TRUE(same(s, home[i])) << i;
            }
            // A text with letters is removed by the effects that remove it.
            if (removes && !now.empty()) {
                EXPECT_EQ(l->getParent(), nullptr);
            } else if (!removes) {
                EXPECT_EQ(l->getParent(), scene);
            }
            l->removeFromParent();
            game.step(200);  // the ghosts leave
        }
    }
}

// The 2 s spread must not delay a lone letter: it changes on frame 1 and settles after its
// action's own length, for example 0.4 s or 24 frames for the swell.
TEST_F(AnimatedLabelTest, AOneLetterTextStartsItsLetterAtOnce) {
    struct Row {
        const char* effect;
        std::function<void(AnimatedLabel*)> run;
        int settles;
    };
    const Row rows[] = {
        {"typewriter", [](AnimatedLabel* l) { l->animateInTypewriter(2); }, 1},
        {"swell in", [](AnimatedLabel* l) { l->animateInSwell(2); }, 24},
        {"fly in from the right", [](AnimatedLabel* l) { l->animateInFlyInFromRight(2); }, 60},
        {"jump", [](AnimatedLabel* l) { l->animateJump(2, 40); }, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.effect);
        AnimatedLabel* l = make("A");
        std::vector<LetterState> home = letters(l);
        Timeline t = watch(l, row.run, home, 120);
        EXPECT_EQ(t.changes, std::vector<int>{1});
        EXPECT_EQ(t.settles, std::vector<int>{row.settles});
        l->removeFromParent();
    }
    // One letter is a normal case for the effects, so the line about too few children must not
    // appear.
    EXPECT_EQ(game.log().count("requires at least 2 children"), 0);
}

// No letter means that nothing carries the extras: the callback is not called, and the label stays
// in the scene although all three calls ask for its removal.
TEST_F(AnimatedLabelTest, AnEmptyTextRunsNothingAndSaysWhy) {
    AnimatedLabel* l = make("");
    int called = 0;
    l->runActionOnAllSpritesSequentially(MoveBy::create(1, Vec2(1, 1)), 1, true, [&] { ++called; });
    l->runActionOnAllSpritesSequentiallyReverse(MoveBy::create(1, Vec2(1, 1)), 1, true, [&] { ++called; });
    l->runActionOnAllSprites(MoveBy::create(1, Vec2(1, 1)), true, [&] { ++called; });
    game.step(90);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(l->getParent(), scene);
    // The brackets after the name keep the two counts apart, since the reverse runner's line
    // continues with "Reverse" at that point.
    EXPECT_EQ(game.log().count(
                  "AnimatedLabel - runActionOnAllSpritesSequentially() requires at least 2 children to operate"),
              1);
    EXPECT_EQ(game.log().count(
                  "AnimatedLabel - runActionOnAllSpritesSequentiallyReverse() requires at least 2 children to operate"),
              1);
}

TEST_F(AnimatedLabelTest, SpacesKeepTheirPlaceInTheStagger) {
    // Four characters over 3 s: the C, fourth, waits 3 s though the space
    // before it has no sprite.
    AnimatedLabel* l = make("AB C");
    std::vector<LetterState> home = letters(l);
    Timeline t = watch(l, [](AnimatedLabel* a) { a->animateInTypewriter(3); }, home, 200);
    // The B's frame 60 shows that the space counts: four characters give steps of 3 / 3 = 1 s.
    // With only three counted, the B would wait 1.5 s, until frame 90, while the C would come at
    // 180 either way.
    EXPECT_EQ(t.settles, (std::vector<int>{1, 60, 180}));
}
