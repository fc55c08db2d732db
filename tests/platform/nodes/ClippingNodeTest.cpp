// Clipping nodes keep their children's pixels only where the stencil draws.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "fixtures/GfxFixtures.h"
#include "platform/actions/FadeTo.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Image.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/DrawNode.h"
#include "platform/nodes/Sprite.h"

using namespace platform;
using gfxtest::kWindowH;
using gfxtest::kWindowW;
using gfxtest::pixel;

namespace {

const Color4B BLACK(0, 0, 0, 255), WHITE(255, 255, 255, 255);

class ClippingTest : public gfxtest::GfxTest {
protected:
    // A white picture over the whole window inside a clipping node whose
    // stencil is a circle of radius 10 at the centre.
    ClippingNode* lens(DrawNode** stencilOut = nullptr) {
        Image::declareSolid("xray.png", kWindowW, kWindowH, 255, 255, 255, 255);
        DrawNode* stencil = DrawNode::create();
        stencil->drawSolidCircle(Vec2(32, 24), 10, 0, 100, 1, 1, Color4F(1, 0, 0, 1));
        ClippingNode* clip = ClippingNode::create(stencil);
        Sprite* picture = Sprite::create("xray.png");
        picture->setPosition(32, 24);
        clip->addChild(picture);
        clip->setContentSize(picture->getBoundingBox().size);
        if (stencilOut) *stencilOut = stencil;
        return clip;
    }
    // Every window pixel: white inside the circle, black outside (within a
    // pixel of the edge either may show).
    void expectCircle(bool inverted, const Vec2& centre = Vec2(32, 24), float radius = 10) {
        int wrong = 0;
        for (int y = 0; y < kWindowH; ++y) {
            for (int x = 0; x < kWindowW; ++x) {
                float d = Vec2(x + 0.5f, y + 0.5f).distance(centre);
                if (std::fabs(d - radius) < 1.0f) continue;
                bool inside = d < radius;
                Color4B want = inside != inverted ? WHITE : BLACK;
                wrong += pixel(x, y) != want;
            }
        }
        EXPECT_EQ(wrong, 0) << (inverted ? "inverted" : "plain");
    }
};

} // namespace

TEST_F(ClippingTest, CircleStencilKeepsOnlyThePixelsInside) {
    ClippingNode* clip = lens();
    gfxtest::drawFrame(clip);
    expectCircle(false);
    clip->setInverted(true);
    gfxtest::drawFrame(clip);
    expectCircle(true);
}

TEST_F(ClippingTest, StencilMovesWithTheClippingNodeAndClearsAway) {
    DrawNode* stencil = nullptr;
    ClippingNode* clip = lens(&stencil);
    clip->setPosition(10, 5);  // the stencil follows; the picture moves too
    clip->getChildren()[0]->setPosition(22, 19);
    gfxtest::drawFrame(clip);
    expectCircle(false, Vec2(42, 29));
    // Releasing the lens clears the stencil: nothing shows.
    stencil->clear();
    gfxtest::drawFrame(clip);
    EXPECT_EQ(pixel(42, 29), BLACK);
    // A hidden or missing stencil shows nothing, unless inverted.
    stencil->setVisible(false);
    gfxtest::drawFrame(clip);
    EXPECT_EQ(pixel(42, 29), BLACK);
    clip->setInverted(true);
    gfxtest::drawFrame(clip);
    EXPECT_EQ(pixel(42, 29), WHITE);
    clip->setStencil(nullptr);
    clip->setInverted(false);
    gfxtest::drawFrame(clip);
    EXPECT_EQ(pixel(42, 29), BLACK);
}

TEST_F(ClippingTest, AlphaThresholdDecidesWhichStencilPixelsCount) {
    // A stencil picture: left half alpha 64, right half alpha 255.
    std::vector<uint8_t> px(kWindowW * kWindowH * 4, 255);
    for (int y = 0; y < kWindowH; ++y)
        for (int x = 0; x < kWindowW / 2; ++x) px[(y * kWindowW + x) * 4 + 3] = 64;
    Image::declare("stencil.png", kWindowW, kWindowH, px);
    ClippingNode* clip = lens();
    Sprite* stencil = Sprite::create("stencil.png");
    stencil->setPosition(32, 24);
    clip->setStencil(stencil);
    struct Case {
        float threshold;
        Color4B left, right;
    } cases[] = {{1.0f, WHITE, WHITE}, {0.5f, BLACK, WHITE}, {0.1f, WHITE, WHITE}};
    for (const Case& c : cases) {
        clip->setAlphaThreshold(c.threshold);
        gfxtest::drawFrame(clip);
        EXPECT_EQ(pixel(10, 24), c.left) << c.threshold;
        EXPECT_EQ(pixel(50, 24), c.right) << c.threshold;
    }
}

TEST_F(ClippingTest, StencilsBoxKeepsTheWholeWindowsPixels) {
    // Content that differs pixel by pixel over the whole window, and a
    // turned, grown stencil picture with soft alpha, moved between frames:
    // partly off each edge, inside, wholly off. A stencil with a child is
    // read over the whole window; without one, only in its box: the same
    // pixels either way, at every alpha threshold.
    std::vector<uint8_t> content(kWindowW * kWindowH * 4, 255), soft(20 * 16 * 4, 0);
    for (int i = 0; i < kWindowW * kWindowH; ++i) {
        content[i * 4] = static_cast<uint8_t>(i * 7);
        content[i * 4 + 1] = static_cast<uint8_t>(i / 3);
    }
    for (int i = 0; i < 20 * 16; ++i) soft[i * 4] = soft[i * 4 + 3] = static_cast<uint8_t>(40 + (i % 20) * 11);
    Image::declare("content.png", kWindowW, kWindowH, content);
    Image::declare("soft.png", 20, 16, soft);
    auto clipOf = [](Sprite* stencil) {
        ClippingNode* clip = ClippingNode::create(stencil);
        Sprite* picture = Sprite::create("content.png");
        picture->setPosition(32, 24);
        clip->addChild(picture);
        return clip;
    };
    Sprite* boxed = Sprite::create("soft.png");
    Sprite* whole = Sprite::create("soft.png");
    whole->addChild(Node::create());
    RefPtr<ClippingNode> boxedClip(clipOf(boxed)), wholeClip(clipOf(whole));
    auto frame = [](ClippingNode* clip) {
        gfxtest::drawFrame(clip);
        std::vector<Color4B> out;
        for (int y = 0; y < kWindowH; ++y)
            for (int x = 0; x < kWindowW; ++x) out.push_back(pixel(x, y));
        return out;
    };
    const Vec2 places[] = {{2, 3}, {60, 45}, {-5, 24}, {32, 50}, {30, 20}, {-30, -30}};
    const bool shows[] = {true, true, true, true, true, false};
    for (float threshold : {1.0f, 0.5f})
        for (size_t i = 0; i < std::size(places); ++i) {
            for (Sprite* s : {boxed, whole}) {
                s->setPosition(places[i]);
                s->setRotation(25);
                s->setScale(1.3f);
            }
            boxedClip->setAlphaThreshold(threshold);
            wholeClip->setAlphaThreshold(threshold);
            std::vector<Color4B> byBox = frame(boxedClip.get()), byWindow = frame(wholeClip.get());
            int differ = 0, shown = 0;
            for (size_t k = 0; k < byBox.size(); ++k) {
                differ += byBox[k] != byWindow[k];
                shown += byWindow[k] != BLACK;
            }
            EXPECT_EQ(differ, 0) << "at " << places[i].x << ", " << places[i].y << ", threshold " << threshold;
            EXPECT_EQ(shown > 0, shows[i]) << "at " << places[i].x << ", " << places[i].y;
        }
}

TEST(ClippingNode, StencilRunsWhileTheClippingNodeRuns) {
    Harness game;
    Scene* scene = Scene::create();
    game.runScene(scene);
    DrawNode* stencil = DrawNode::create();
    RefPtr<DrawNode> keep(stencil);
    ClippingNode* clip = ClippingNode::create(stencil);
    EXPECT_EQ(clip->getAlphaThreshold(), 1.0f);
    EXPECT_FALSE(clip->isInverted());
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    stencil->runAction(FadeTo::create(0.1, 0));
    game.advance(0.2);
    EXPECT_EQ(stencil->getOpacity(), 0);
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}
