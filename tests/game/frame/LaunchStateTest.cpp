// What one game leaves behind in the process never reaches the next: each
// test runs two harnesses one after the other, as a test program runs its
// tests, and the second sees the state of a freshly launched process.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fixtures/skeleton_fixtures.h"
#include "frame/HitDetectHelper.h"
#include "frame/SharedState.h"
#include "frame/mHelper.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Image.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

TEST(LaunchState, EveryProgramWideValueStartsAtItsLaunchValue) {
    {
        // The inner block ends this harness before the second is built. Each value set below
        // differs from the one expected afterwards, so a variable that was not put back would
        // show.
        Harness first;
        ImageNo = 6;
        Selectrd_Level = 19;
        TryCount = 2;
        HintSet = 1;
        Dino_No = 5;
        Memory_Cnt = 14;
        ToolSet = 3;
        LevelScreenNo = 2;
        MiniGameNo = 7;
        isSoundOnOff = isMusicOnOff = isBgChange = isMainScreen = isMinigame = isIphone5 = 1;
        Level_Scroll = 42.5f;
        Min_Scroll = 12;
        ScreenScal = 0.69f;
        Iphone_Pos = 3;
        DRAW_SX = DRAW_SY = 2;
        OUT_SCREEN = Vec2(0, 0);
    }
    Harness second;
    EXPECT_EQ(ImageNo, 2);
    EXPECT_EQ(Selectrd_Level, 0);
    EXPECT_EQ(TryCount, 0);
    EXPECT_EQ(HintSet, 0);
    EXPECT_EQ(Dino_No, 1);
    EXPECT_EQ(Memory_Cnt, 4);
    EXPECT_EQ(ToolSet, 1);
    EXPECT_EQ(LevelScreenNo, 1);
    EXPECT_EQ(MiniGameNo, 0);
    EXPECT_EQ(isSoundOnOff, 0);
    EXPECT_EQ(isMusicOnOff, 0);
    EXPECT_EQ(isBgChange, 0);
    EXPECT_EQ(isMainScreen, 0);
    EXPECT_EQ(isMinigame, 0);
    EXPECT_EQ(Level_Scroll, 0);
    EXPECT_EQ(Min_Scroll, 0);
    EXPECT_EQ(isIphone5, 0);
    EXPECT_EQ(ScreenScal, 0);
    EXPECT_EQ(Iphone_Pos, 0);
    EXPECT_EQ(DRAW_SX, 1.0f);
    EXPECT_EQ(DRAW_SY, 1.0f);
    // The one vector among the values: it was set to (0, 0) above, so a zeroed vector would fail
    // here as well as a kept one.
    EXPECT_EQ(OUT_SCREEN, Vec2(1800, 1800));
}

// Lists the names in the skeleton's own order, so comparing with a one-element vector also proves
// that there is no other animation.
std::vector<std::string> animationsOf(SkeletonAnimation* s) {
    std::vector<std::string> names;
    for (const auto& a : s->getAnimations()) names.push_back(a.name);
    return names;
}

// Both harnesses install a skeleton under the same file names but with different animations. If
// the first one's parsed data were still cached by name, the second would list "Idle" instead of
// "Swing".
TEST(LaunchState, ASecondHarnessParsesItsOwnSkeletonFile) {
    {
        Harness first;
        fixtures::SkeletonFixture().slot("Body").animation("Idle", 1.0).installFiles("Tree_2");
        ASSERT_EQ(animationsOf(mHelper::createAnimation("Tree_2.json", "Tree_2.atlas", 1)),
                  std::vector<std::string>{"Idle"});
    }
    Harness second;
    fixtures::SkeletonFixture().slot("Body").animation("Swing", 2.0).installFiles("Tree_2");
    EXPECT_EQ(animationsOf(mHelper::createAnimation("Tree_2.json", "Tree_2.atlas", 1)),
              std::vector<std::string>{"Swing"});
    // One entry, for the file just loaded; a count of 2 would mean that something had outlived the
    // first harness.
    EXPECT_EQ(mHelper::cachedSkeletonCount(), 1u);
}

// A 10 x 10 picture on the running scene, its left half clear and its right
// half opaque black.
Sprite* halfBlackIn(Harness& game) {
    std::vector<uint8_t> px(10 * 10 * 4, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x) px[static_cast<size_t>((y * 10 + x) * 4 + 3)] = 255;
    Image::declare("HalfBlack.png", 10, 10, std::move(px));
    Scene* s = Scene::create();
    Sprite* sprite = Sprite::create("HalfBlack.png");
    sprite->setPosition(50, 50);
    s->addChild(sprite);
    game.runScene(s);
    game.step();
    return sprite;
}

// Makes harness options that differ from the defaults only in the frame size, a square with the
// given side.
Harness::Options window(float side) {
    Harness::Options o;
    o.frameSize = Size(side, side);
    return o;
}

// The two windows differ tenfold in side, so a texture kept from the first would not suit the
// second.
TEST(LaunchState, TheHitTestsTextureIsMadeAgainForTheNextWindow) {
    {
        Harness first(window(100));
        // The hit test has to run in the first window, or there would be no earlier texture for
        // the second window to replace.
        ASSERT_TRUE(HitDetectHelper::hitTest(halfBlackIn(first), Vec2(7, 5)));
    }
    Harness second(window(1000));
    Sprite* sprite = halfBlackIn(second);
    // Both halves are asked for: a test that answered true everywhere, or false everywhere, would
    // fail one of the two lines.
    EXPECT_FALSE(HitDetectHelper::hitTest(sprite, Vec2(2, 5)));  // the clear half
    EXPECT_TRUE(HitDetectHelper::hitTest(sprite, Vec2(7, 5)));
}

} // namespace
