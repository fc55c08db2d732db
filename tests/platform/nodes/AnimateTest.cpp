// Frame animations on the fixed 1/60 s clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/GfxFixtures.h"
#include "platform/actions/Repeat.h"
#include "platform/gfx/Image.h"
#include "platform/nodes/Animate.h"
#include "platform/nodes/Animation.h"
#include "platform/nodes/Sprite.h"
#include "platform/nodes/SpriteFrame.h"

using namespace platform;

namespace {

constexpr double kDt = 1.0 / 60.0;

class Animations : public gfxtest::GfxTest {
protected:
    void SetUp() override {
        gfxtest::GfxTest::SetUp();
        for (int i = 1; i <= 3; ++i) Image::declareSolid("splash_" + std::to_string(i) + ".png", 10 * i, 10, 0, 0, 255, 255);
        Image::declareSolid("still.png", 7, 7, 0, 0, 0, 255);
        sprite_ = Sprite::create("still.png");
        sprite_->retain();
    }
    void TearDown() override {
        sprite_->release();
        gfxtest::GfxTest::TearDown();
    }
    Animation* splash(double delay, unsigned loops) {
        Animation* a = Animation::create();
        for (int i = 1; i <= 3; ++i) a->addSpriteFrameWithFile("splash_" + std::to_string(i) + ".png");
        a->setDelayPerUnit(delay);
        a->setLoops(loops);
        return a;
    }
    // The frame shown, by its picture's width (10, 20, 30), or 7 for the still.
    int shown() const { return static_cast<int>(sprite_->getContentSize().width); }
    Sprite* sprite_ = nullptr;
};

TEST_F(Animations, FramesChangeOnWholeFramesOfTheClockAndTheLastOneStays) {
    RefPtr<Animate> a(Animate::create(splash(0.2, 1)));
    EXPECT_DOUBLE_EQ(a->getDuration(), 0.6);
    a->startWithTarget(sprite_);
    EXPECT_EQ(shown(), 7);  // nothing changes before the first step
    std::vector<int> seen;
    int steps = 0;
    while (!a->isDone()) {
        a->step(kDt);
        ++steps;
        seen.push_back(shown());
    }
    EXPECT_EQ(steps, 36);
    // 0.2 s = 12 frames each: frame 2 from step 12, frame 3 from step 24.
    EXPECT_EQ(seen[0], 10);
    EXPECT_EQ(seen[10], 10);
    EXPECT_EQ(seen[11], 20);
    EXPECT_EQ(seen[22], 20);
    EXPECT_EQ(seen[23], 30);
    EXPECT_EQ(seen[35], 30);
    a->stop();
    EXPECT_EQ(shown(), 30);  // not restored unless asked
}

TEST_F(Animations, LoopsStartOverAndTheOriginalFrameComesBackWhenAsked) {
    Animation* anim = splash(0.1, 2);
    anim->setRestoreOriginalFrame(true);
    RefPtr<Animate> a(Animate::create(anim));
    EXPECT_DOUBLE_EQ(a->getDuration(), 0.6);
    a->startWithTarget(sprite_);
    std::vector<int> seen;
    while (!a->isDone()) {
        a->step(kDt);
        seen.push_back(shown());
    }
    ASSERT_EQ(seen.size(), 36u);
    EXPECT_EQ(seen[5], 20);   // step 6: 0.1 s
    EXPECT_EQ(seen[17], 10);  // step 18: the second loop begins
    EXPECT_EQ(seen[35], 30);
    a->stop();
    EXPECT_EQ(shown(), 7);
}

TEST_F(Animations, RepeatedAndReversed) {
    RefPtr<Repeat> r(Repeat::create(Animate::create(splash(0.1, 1)), 2));
    r->startWithTarget(sprite_);
    std::vector<int> seen;
    for (int i = 0; i < 36; ++i) {
        r->step(kDt);
        seen.push_back(shown());
    }
    // At 0.3 s the repeat starts over, as a second loop would.
    EXPECT_EQ(seen[16], 30);
    EXPECT_EQ(seen[17], 10);
    EXPECT_EQ(seen[35], 30);
    EXPECT_TRUE(r->isDone());

    RefPtr<Animate> back(Animate::create(splash(0.1, 1))->reverse());
    back->startWithTarget(sprite_);
    back->step(kDt);
    EXPECT_EQ(shown(), 30);
    EXPECT_EQ(back->getCurrentFrameIndex(), 0);

    // An animation on a node that is no sprite shows nothing and survives.
    RefPtr<Node> plain(Node::create());
    RefPtr<Animate> lost(Animate::create(splash(0.1, 1)));
    lost->startWithTarget(plain.get());
    lost->step(kDt);
    lost->stop();
}

} // namespace
