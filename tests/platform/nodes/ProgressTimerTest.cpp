// Progress bars: the shown part of the picture, clamping, and ProgressTo.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/GfxFixtures.h"
#include "platform/actions/ProgressTo.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Image.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

// Checks which part of a bar a given percentage leaves visible, both as a rectangle and as drawn
// pixels. The fixture's helper builds a timer over a 40 x 20 white picture; a test then sets the
// percentage and reads the visible rectangle, or draws a frame and looks on both sides of the
// edge. The last test does without the fixture: it puts a timer in a Harness scene and lets
// ProgressTo move the percentage frame by frame.
class ProgressBar : public gfxtest::GfxTest {
protected:
    // The midpoint is the place the shown part grows from, as fractions of the picture. A rate of
    // 1 makes that axis follow the percentage, and 0 keeps it whole.
    ProgressTimer* bar(const Vec2& midpoint, const Vec2& rate) {
        Image::declareSolid("bar.png", 40, 20, 255, 255, 255, 255);
        ProgressTimer* t = ProgressTimer::create(Sprite::create("bar.png"));
        t->setType(ProgressTimer::Type::BAR);
        t->setMidpoint(midpoint);
        t->setBarChangeRate(rate);
        return t;
    }
};

} // namespace

TEST_F(ProgressBar, ShowsThePartThatMidpointRateAndPercentageGive) {
    struct Case {
        const char* what;
        Vec2 midpoint, rate;
        float percentage;
        // At 25 % the width is 10; midpoint 1 puts the free 30 on the left, so x is 30. At 50 %
        // from the middle, half of the free 20 gives x 10.
        Rect shown;  // in the 40 x 20 content
    } cases[] = {
        {"empty", {0, 0.5f}, {1, 0}, 0, Rect(0, 0, 0, 20)},
        {"fills from the left", {0, 0.5f}, {1, 0}, 25, Rect(0, 0, 10, 20)},
        {"fills from the right", {1, 0.5f}, {1, 0}, 25, Rect(30, 0, 10, 20)},
        {"grows from the bottom", {0.5f, 0}, {0, 1}, 50, Rect(0, 0, 40, 10)},
        {"grows from the middle", {0.5f, 0.5f}, {1, 0}, 50, Rect(10, 0, 20, 20)},
        {"both axes", {0, 0}, {1, 1}, 50, Rect(0, 0, 20, 10)},
        {"full", {0, 0.5f}, {1, 0}, 100, Rect(0, 0, 40, 20)},
    };
    for (const Case& c : cases) {
        ProgressTimer* t = bar(c.midpoint, c.rate);
        t->setPercentage(c.percentage);
        Rect got = t->getVisibleRect();
        EXPECT_NEAR(got.origin.x, c.shown.origin.x, 1e-4) << c.what;
        EXPECT_NEAR(got.origin.y, c.shown.origin.y, 1e-4) << c.what;
        EXPECT_NEAR(got.size.width, c.shown.size.width, 1e-4) << c.what;
        EXPECT_NEAR(got.size.height, c.shown.size.height, 1e-4) << c.what;
    }
}

TEST_F(ProgressBar, PercentageStaysWithinZeroToHundred) {
    ProgressTimer* t = bar({0, 0.5f}, {1, 0});
    EXPECT_EQ(t->getPercentage(), 0.0f);
    // Infinity goes to 0 like NaN, not to 100 as 150 does, so a plain clamp would not be enough.
    const float cases[][2] = {{150, 100}, {-5, 0}, {42.5f, 42.5f}, {NAN, 0}, {INFINITY, 0}};
    for (auto& c : cases) {
        t->setPercentage(c[0]);
        EXPECT_EQ(t->getPercentage(), c[1]) << c[0];
    }
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

TEST_F(ProgressBar, DrawsOnlyTheShownPart) {
    // The catch bar: fills from the left; at 25 % the first quarter shows.
    ProgressTimer* t = bar({0, 0.5f}, {1, 0});
    t->setPosition(32, 24);  // spans x 12..52, y 14..34
    t->setPercentage(25);
    gfxtest::drawFrame(t);
    EXPECT_EQ(gfxtest::pixel(13, 24), Color4B(255, 255, 255, 255));
    // The edge lies at 12 + 10 = 22, so 21 is lit and 23 is not.
    EXPECT_EQ(gfxtest::pixel(21, 24), Color4B(255, 255, 255, 255));
    EXPECT_EQ(gfxtest::pixel(23, 24), Color4B(0, 0, 0, 255));
    EXPECT_EQ(gfxtest::pixel(50, 24), Color4B(0, 0, 0, 255));
    // The robot's bar: grows upwards from its foot.
    ProgressTimer* up = bar({0.5f, 0}, {0, 1});
    up->setPosition(32, 24);
    up->setPercentage(50);
    up->getSprite()->setColor(Color3B(255, 0, 0));
    gfxtest::drawFrame(up);
    EXPECT_EQ(gfxtest::pixel(32, 15), Color4B(255, 0, 0, 255));
    // Half of the height is 10, so the edge is at 14 + 10 = 24.
    EXPECT_EQ(gfxtest::pixel(32, 23), Color4B(255, 0, 0, 255));
    EXPECT_EQ(gfxtest::pixel(32, 25), Color4B(0, 0, 0, 255));
}

TEST(ProgressTo, RunsThePercentageToItsTargetAndNoFurtherThanFull) {
    Harness game;
    Image::declareSolid("bar.png", 40, 20, 255, 255, 255, 255);
    Scene* scene = Scene::create();
    game.runScene(scene);
    ProgressTimer* t = ProgressTimer::create(Sprite::create("bar.png"));
    scene->addChild(t);
    t->setPercentage(20);
    t->runAction(ProgressTo::create(0.5, 80));
    // 15 frames are 0.25 s of 0.5: 20 plus half of the way to 80 is 50.
    game.step(15);  // halfway
    EXPECT_NEAR(t->getPercentage(), 50, 1e-3);
    game.step(15);
    // The last step must land on the target exactly, with no rounding left over.
    EXPECT_EQ(t->getPercentage(), 80.0f);
    EXPECT_EQ(t->getNumberOfRunningActions(), 0u);
    // The twentieth fish asks for 105 %: the bar stops at 100.
    t->runAction(ProgressTo::create(0.1, 105));
    game.advance(0.2);
    EXPECT_EQ(t->getPercentage(), 100.0f);
    // On a node that is no bar, the action only takes its time.
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(ProgressTo::create(0.1, 50));
    game.advance(0.2);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    // Without the fixture, the test has to drop its declared picture itself.
    Image::forgetDeclared();
}
