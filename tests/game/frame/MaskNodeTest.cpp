// The mask node: the object shows only where the mask is opaque (read on
// the window's pixels), drawing accumulates or starts clear, the mask can be
// changed and applied again, a missing object or mask leaves an empty node,
// and handing in what it already holds keeps it alive.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/MaskNode.h"
#include "platform/core/Scene.h"
#include "platform/gfx/BlendFunc.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/RenderTexture.h"
#include "platform/gfx/Renderer.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

// A 100 x 100 white picture in three columns of alpha: opaque on the left,
// half across the middle, clear on the right.
void declareColumns(const std::string& name) {
    std::vector<uint8_t> px(100 * 100 * 4, 255);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) px[(y * 100 + x) * 4 + 3] = x < 33 ? 255 : x < 66 ? 128 : 0;
    Image::declare(name, 100, 100, std::move(px));
}

// RGB within 1, alpha not compared (the window keeps what blending leaves).
bool rgbNear(const Color4B& got, int r, int g, int b) {
    return std::abs(got.r - r) <= 1 && std::abs(got.g - g) <= 1 && std::abs(got.b - b) <= 1;
}

class MaskNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Image::declareSolid("Bg_Blue.png", 16, 16, 0, 0, 255, 255);
        Image::declareSolid("Red.png", 100, 100, 255, 0, 0, 255);
        Image::declareSolid("Red_Half.png", 100, 100, 255, 0, 0, 128);
        Image::declareSolid("Full.png", 100, 100, 255, 255, 255, 255);
        declareColumns("Columns.png");
        scene = Scene::create();
        Sprite* bg = Sprite::create("Bg_Blue.png");
        bg->setAnchorPoint(Vec2::ZERO);
        bg->setScale(64, 48);
        scene->addChild(bg);
        game.runScene(scene);
        game.step();
    }
    // A picture centred on (300, 300), covering 250 to 350 both ways.
    static Sprite* at300(const std::string& name) {
        Sprite* s = Sprite::create(name);
        s->setPosition(300, 300);
        return s;
    }
    MaskNode* make(Node* object, Sprite* mask) {
        MaskNode* m = MaskNode::createMaskForObject(object, mask);
        EXPECT_NE(m, nullptr);
        scene->addChild(m);
        return m;
    }
    static Color4B window(int x, int y) { return Renderer::instance().windowPixel(x, y); }
    // A pixel of the masked render texture, straight RGBA (y up).
    static Color4B held(MaskNode* m, int x, int y) {
        RefPtr<Image> image(m->getMasked()->newImage(false));
        image->release();
        const uint8_t* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    Harness game;
    Scene* scene = nullptr;
};

} // namespace

TEST_F(MaskNodeTest, TheObjectShowsOnlyWhereTheMaskIsOpaque) {
    MaskNode* m = make(at300("Red.png"), at300("Columns.png"));
    m->maskWithClear(0, 0, 0, 0);
    game.step();
    EXPECT_TRUE(rgbNear(window(260, 300), 255, 0, 0));   // opaque mask: the object
    EXPECT_TRUE(rgbNear(window(300, 300), 128, 0, 127)); // half: half of each
    EXPECT_TRUE(rgbNear(window(340, 300), 0, 0, 255));   // clear: the background
    EXPECT_TRUE(rgbNear(window(200, 300), 0, 0, 255));   // beyond the mask
    EXPECT_TRUE(rgbNear(window(300, 400), 0, 0, 255));

    // The render texture covers the window from its centre; the mask cuts
    // with the keep blend and the texture shows by its own alpha.
    RenderTexture* rt = m->getMasked();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getParent(), m);
    EXPECT_EQ(rt->getPosition(), Vec2(512, 384));
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(1024, 768));
    EXPECT_EQ(rt->getSprite()->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(m->maskSprite()->getBlendFunc(), BlendFunc::KEEP);
}

TEST_F(MaskNodeTest, MaskingWithoutClearAccumulatesAndWithClearStartsFresh) {
    MaskNode* m = make(at300("Red_Half.png"), at300("Full.png"));
    m->mask();
    EXPECT_EQ(held(m, 300, 300).a, 128);
    m->maskWithoutClear();
    EXPECT_EQ(held(m, 300, 300).a, 192);  // half again over half
    for (int round = 0; round < 2; ++round) {
        m->maskWithClear(0, 0, 0, 0);
        EXPECT_EQ(held(m, 300, 300).a, 128);
    }
    m->maskWithClear(0, 1, 0, 1);  // the clear colour fills the rest
    EXPECT_EQ(held(m, 10, 10).g, 255);
}

TEST_F(MaskNodeTest, ANewMaskAppliedAgainCutsWhatTheTextureHolds) {
    Sprite* object = at300("Red.png");
    MaskNode* m = make(object, at300("Full.png"));
    m->maskWithClear(0, 0, 0, 0);
    EXPECT_EQ(held(m, 340, 300).a, 255);
    Sprite* columns = at300("Columns.png");
    m->setMask(columns);
    EXPECT_EQ(m->maskSprite(), columns);
    EXPECT_EQ(m->getObject(), object);  // only the mask changes
    EXPECT_EQ(columns->getBlendFunc(), BlendFunc::KEEP);
    m->reDrawMask();
    EXPECT_EQ(held(m, 260, 300).a, 255);
    EXPECT_EQ(held(m, 340, 300).a, 0);
    game.step();
    EXPECT_TRUE(rgbNear(window(260, 300), 255, 0, 0));
    EXPECT_TRUE(rgbNear(window(340, 300), 0, 0, 255));
}

TEST_F(MaskNodeTest, AMissingObjectOrMaskIsReportedAndLeavesAnEmptyNode) {
    struct Case {
        const char* name;
        bool object, mask;
        const char* line;
    };
    const Case cases[] = {
        {"no object", false, true, "Assertion failed: Invalid sprite for object"},
        {"no mask", true, false, "Assertion failed: Invalid sprite for mask"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int before = game.log().count(c.line);
        MaskNode* m = make(c.object ? at300("Red.png") : nullptr, c.mask ? at300("Full.png") : nullptr);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(game.log().count(c.line), before + 1);
        ASSERT_NE(m->getMasked(), nullptr);
        m->mask();
        m->maskWithClear(0, 0, 0, 0);
        m->reDrawMask();
        game.step();
        EXPECT_EQ(held(m, 300, 300).a, 0);
        EXPECT_TRUE(rgbNear(window(300, 300), 0, 0, 255));

        // Given what it lacked, it masks.
        if (!c.object) m->setObject(at300("Red.png"));
        if (!c.mask) m->setMask(at300("Full.png"));
        m->maskWithClear(0, 0, 0, 0);
        EXPECT_EQ(held(m, 300, 300).a, 255);
        m->removeFromParent();
    }
}

TEST_F(MaskNodeTest, HandingInWhatItHoldsKeepsItAlive) {
    Sprite* object = at300("Red.png");
    Sprite* mask = at300("Full.png");
    MaskNode* m = make(object, mask);
    RenderTexture* rt = m->getMasked();
    game.step();  // the factories' references are gone: the node holds the only ones
    EXPECT_EQ(object->getReferenceCount(), 1u);
    EXPECT_EQ(mask->getReferenceCount(), 1u);
    m->setObject(object);
    m->setMask(mask);
    m->setMasked(rt);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    EXPECT_EQ(mask->getReferenceCount(), 1u);
    EXPECT_EQ(m->getMasked(), rt);
    m->maskWithClear(0, 0, 0, 0);
    EXPECT_EQ(held(m, 300, 300).a, 255);

    // A new render texture is held in place of the former.
    RenderTexture* other = RenderTexture::create(1024, 768);
    m->setMasked(other);
    EXPECT_EQ(other->getReferenceCount(), 2u);  // its factory's and the node's
    EXPECT_EQ(rt->getReferenceCount(), 1u);     // the node's child still
}
