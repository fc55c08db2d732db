/*
 * Checks an unseen sprite used for hit tests: where it stands, how it follows a finger and what it
 * reaches. The fixture declares a 20 by 10 picture before the scene runs, because that size gives
 * the probe its box, and forgets it after each test so it does not carry over. Touching compares
 * boxes, while the distance test measures from the probe's position. A probe that was never added
 * takes the same calls and reaches nothing.
 */
#include <gtest/gtest.h>

#include "ToolkitSupport.h"
#include "frame/Probe.h"
#include "platform/gfx/Image.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

class ProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Image::declareSolid(Probe::kPicture, 20, 10, 255, 255, 255, 255);
        layer = toolkittest::runEmptyScene(game);
    }
    void TearDown() override { Image::forgetDeclared(); }
    Harness game;
    Layer* layer = nullptr;
};

TEST_F(ProbeTest, AnUnseenBrushAtItsSpotOrAtAnOffsetFromTheFinger) {
    // The care scene's mouth probe, and its finger probe following the feather.
    Probe mouth = Probe::add(layer, {327, 321.5f});
    Probe finger = Probe::add(layer, {}, -1);
    ASSERT_NE(mouth.sprite(), nullptr);
    EXPECT_FALSE(mouth.sprite()->isVisible());
    EXPECT_EQ(mouth.sprite()->getParent(), layer);
    EXPECT_EQ(mouth.position(), Vec2(327, 321.5f));
    EXPECT_EQ(finger.sprite()->getLocalZOrder(), -1);

    finger.follow({400, 300}, {-30, 20});
    EXPECT_EQ(finger.position(), Vec2(370, 320));
    // The rescue scene's blower: finger + (−80, 120).
    finger.follow({400, 300}, {-80, 120});
    EXPECT_EQ(finger.position(), Vec2(320, 420));
    mouth.placeAt({572 - 245, 321.5f});
    EXPECT_EQ(mouth.position(), Vec2(327, 321.5f));
}

TEST_F(ProbeTest, ItsBoxTouchesEdgesIncludedAndItsPositionWithinADistance) {
    Probe tip = Probe::add(layer, {100, 100});         // its box: 90..110 by 95..105
    EXPECT_TRUE(tip.touches(Rect(110, 105, 50, 50)));  // corner to corner
    // The probe's right edge is at 110, so a gap of half a point is already a miss.
    EXPECT_FALSE(tip.touches(Rect(110.5f, 100, 50, 50)));
    EXPECT_TRUE(tip.touches(Rect(-40, 0, 460, 335)));
    Sprite* target = Sprite::create(Probe::kPicture);
    target->setPosition(125, 100);
    layer->addChild(target);
    // The target is 20 wide too: at x 125 its left edge is 115, 5 points clear. At 120 the edge is
    // 110 and the two meet.
    EXPECT_FALSE(tip.touches(target));
    target->setPositionX(130.5f);
    EXPECT_FALSE(tip.touches(target));
    target->setPositionX(120);
    EXPECT_TRUE(tip.touches(target));
    EXPECT_FALSE(tip.touches(static_cast<Node*>(nullptr)));

    // The scissors' cut point is reached at 20 points, not beyond.
    EXPECT_TRUE(tip.isWithin({112, 116}, 20));
    // From (100, 100) the offset 12, 16 is exactly 20 long (144 + 256 = 400), so the added 0.01
    // takes it just beyond.
    EXPECT_FALSE(tip.isWithin({112, 116.01f}, 20));

    Probe none;
    none.follow({1, 1}, {1, 1});
    EXPECT_FALSE(none.touches(Rect(-1000, -1000, 3000, 3000)));
    EXPECT_FALSE(none.isWithin({0, 0}, 1000));
}

} // namespace
