// Clipping by a rectangle (clipping layouts, scroll and list views, a
// clipping node whose stencil is a whole-pixel rectangle) draws straight
// onto the frame: no window layer, and the same pixels as drawing the
// content into a layer and copying the rectangle's pixels, within 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "fixtures/GfxFixtures.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/DrawNode.h"
#include "platform/nodes/Sprite.h"
#include "platform/ui/Layout.h"

using namespace platform;
using gfxtest::kWindowH;
using gfxtest::kWindowW;

namespace {

// Content drawn through a window layer and copied back inside a rectangle:
// how clipping was drawn before, the reference here.
class LayerClip : public Node {
public:
    static LayerClip* create(const Rect& designRect) {
        auto* n = createWith<LayerClip>();
        n->rect_ = designRect;
        return n;
    }
    void visit(Renderer& renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override {
        AffineTransform toPixels = renderer.windowDesignToPixels();
        Rect px = toPixels.apply(rect_);
        float x0 = std::max(0.0f, std::round(px.getMinX())), y0 = std::max(0.0f, std::round(px.getMinY()));
        float x1 = std::min<float>(kWindowW, std::round(px.getMaxX()));
        float y1 = std::min<float>(kWindowH, std::round(px.getMaxY()));
        if (x1 <= x0 || y1 <= y0) return;
        Rect pixels(x0, y0, x1 - x0, y1 - y0);
        Texture2D* layer = renderer.beginLayer();
        Node::visit(renderer, parentTransform, parentFlags);
        renderer.endLayer();
        Rect onScreen = toPixels.inverse().apply(pixels);
        TexturedQuad q;
        q.texture = layer;
        q.textureRect = pixels;
        q.size = onScreen.size;
        q.transform = AffineTransform::translation(onScreen.getMinX(), onScreen.getMinY());
        renderer.drawQuad(q);
    }

private:
    Rect rect_;
};

class ClipRect : public gfxtest::GfxTest {
protected:
    // Overlapping content crossing the clip's edges: opaque turned
    // pictures, a faded one and a tinted one.
    void addContent(Node* parent) {
        gfxtest::declareQuadrants("clip-quads.png", 4);
        struct Piece {
            float x, y, rotation, scale;
            uint8_t opacity;
            Color3B tint;
        };
        const Piece pieces[] = {
            {12, 10, 25, 2.2f, 255, Color3B::WHITE},
            {30, 22, 0, 2.7f, 128, Color3B::WHITE},
            {44.5f, 30.5f, -40, 1.6f, 200, Color3B(255, 120, 40)},
            {24, 34, 10, 1.9f, 255, Color3B::WHITE},
        };
        for (const Piece& p : pieces) {
            Sprite* s = Sprite::create("clip-quads.png");
            s->setPosition(p.x, p.y);
            s->setRotation(p.rotation);
            s->setScale(p.scale);
            s->setOpacity(p.opacity);
            s->setColor(p.tint);
            parent->addChild(s);
        }
    }

    // A frame of `node` on a grey window; the layers the frame took.
    size_t frame(Node* node) {
        Renderer& r = Renderer::instance();
        r.beginFrame(Color4F(0.4f, 0.5f, 0.6f, 1));
        node->visit(r, AffineTransform::identity(), 0);
        r.render();
        size_t layers = r.layersInUse();
        r.endFrame();
        return layers;
    }

    std::vector<Color4B> window() {
        std::vector<Color4B> px;
        for (int y = 0; y < kWindowH; ++y)
            for (int x = 0; x < kWindowW; ++x) px.push_back(gfxtest::pixel(x, y));
        return px;
    }

    // The largest channel difference between two windows.
    static int largestDifference(const std::vector<Color4B>& a, const std::vector<Color4B>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int d : {a[i].r - b[i].r, a[i].g - b[i].g, a[i].b - b[i].b, a[i].a - b[i].a})
                most = std::max(most, std::abs(d));
        return most;
    }
};

TEST_F(ClipRect, ClippingLayoutDrawsWithoutALayerAndGivesTheLayersPixels) {
    struct Box {
        float x, y, w, h;
    };
    // Whole pixels, rounded edges, and a box partly off the window.
    const Box boxes[] = {{8, 6, 36, 26}, {10.4f, 7.6f, 30.3f, 21.2f}, {-6, 30, 40, 30}};
    for (const Box& b : boxes) {
        RefPtr<Node> reference(LayerClip::create(Rect(b.x, b.y, b.w, b.h)));
        Node* content = Node::create();
        content->setPosition(b.x, b.y);
        reference->addChild(content);
        addContent(content);
        EXPECT_EQ(frame(reference.get()), 1u);
        std::vector<Color4B> want = window();

        RefPtr<ui::Layout> layout(ui::Layout::create());
        layout->setContentSize(Size(b.w, b.h));
        layout->setPosition(b.x, b.y);
        layout->setClippingEnabled(true);
        addContent(layout.get());
        EXPECT_EQ(frame(layout.get()), 0u) << "box at " << b.x << ", " << b.y;
        std::vector<Color4B> got = window();
        EXPECT_LE(largestDifference(want, got), 1) << "box at " << b.x << ", " << b.y;
        // Outside the box the background is untouched.
        EXPECT_EQ(gfxtest::str(gfxtest::pixel(62, 2)), gfxtest::str(Color4B(102, 128, 153, 255)));
    }
}

TEST_F(ClipRect, RectangularStencilClipsWithoutLayersAndGivesTheStencilsPixels) {
    // The same rectangle with a transparent sliver beside it is not a plain
    // rectangle, so it goes through the stencil layers: the reference.
    auto stencil = [](bool withSliver) {
        DrawNode* d = DrawNode::create();
        d->drawSolidRect(Vec2(7, 5), Vec2(41, 33), Color4F(1, 1, 1, 1));
        if (withSliver) d->drawSolidRect(Vec2(50, 40), Vec2(51, 41), Color4F(1, 1, 1, 0));
        return d;
    };
    for (float offset : {0.0f, 3.0f}) {
        RefPtr<ClippingNode> reference(ClippingNode::create(stencil(true)));
        reference->setPosition(offset, offset);
        addContent(reference.get());
        EXPECT_EQ(frame(reference.get()), 2u);
        std::vector<Color4B> want = window();

        RefPtr<ClippingNode> clip(ClippingNode::create(stencil(false)));
        clip->setPosition(offset, offset);
        addContent(clip.get());
        EXPECT_EQ(frame(clip.get()), 0u);
        EXPECT_LE(largestDifference(want, window()), 1) << "offset " << offset;
    }
}

TEST_F(ClipRect, OtherStencilsStillGoThroughLayers) {
    struct Case {
        const char* name;
        Vec2 from, to;
        float alpha, rotation;
        bool inverted;
    };
    const Case cases[] = {
        {"half-pixel edges", Vec2(7.5f, 5), Vec2(41, 33), 1, 0, false},
        {"see-through rectangle", Vec2(7, 5), Vec2(41, 33), 0.5f, 0, false},
        {"turned rectangle", Vec2(7, 5), Vec2(41, 33), 1, 10, false},
        {"inverted", Vec2(7, 5), Vec2(41, 33), 1, 0, true},
    };
    for (const Case& c : cases) {
        DrawNode* d = DrawNode::create();
        d->drawSolidRect(c.from, c.to, Color4F(1, 1, 1, c.alpha));
        d->setRotation(c.rotation);
        RefPtr<ClippingNode> clip(ClippingNode::create(d));
        clip->setInverted(c.inverted);
        addContent(clip.get());
        EXPECT_EQ(frame(clip.get()), 2u) << c.name;
    }
}

TEST_F(ClipRect, AdditivePicturesInAClipAddOntoTheFrameAsUnclipped) {
    // Drawn straight onto the frame, as a GL scissor or stencil would: inside
    // the rectangle a glow adds onto what lies beneath, exactly as without a
    // clip (the layer drawn before laid it over the frame instead).
    gfxtest::declareQuadrants("clip-glow.png", 4);
    auto glow = [](Node* parent) {
        Sprite* s = Sprite::create("clip-glow.png");
        s->setPosition(26, 20);
        s->setRotation(15);
        s->setScale(3);
        s->setOpacity(150);
        s->setBlendFunc(BlendFunc::ADDITIVE);
        parent->addChild(s);
    };
    RefPtr<Node> plain(Node::create());
    glow(plain.get());
    frame(plain.get());
    std::vector<Color4B> unclipped = window();

    RefPtr<ui::Layout> layout(ui::Layout::create());
    layout->setContentSize(Size(20, 16));
    layout->setPosition(14, 12);
    layout->setClippingEnabled(true);
    Node* inner = Node::create();
    inner->setPosition(-14, -12);
    layout->addChild(inner);
    glow(inner);
    frame(layout.get());
    std::vector<Color4B> clipped = window();
    const Color4B background(102, 128, 153, 255);
    for (int y = 0; y < kWindowH; ++y)
        for (int x = 0; x < kWindowW; ++x) {
            bool inside = x >= 14 && x < 34 && y >= 12 && y < 28;
            const Color4B& want = inside ? unclipped[y * kWindowW + x] : background;
            ASSERT_EQ(gfxtest::str(clipped[y * kWindowW + x]), gfxtest::str(want)) << x << ", " << y;
        }
}

TEST_F(ClipRect, ClearsStayInsideTheClip) {
    Renderer& r = Renderer::instance();
    r.beginFrame(Color4F(0, 0, 0, 1));
    r.pushClipRect(Rect(10, 8, 20, 12));
    r.clear(Color4F(1, 0, 0, 1));
    r.popClipRect();
    r.endFrame();
    EXPECT_EQ(gfxtest::str(gfxtest::pixel(10, 8)), gfxtest::str(Color4B(255, 0, 0, 255)));
    EXPECT_EQ(gfxtest::str(gfxtest::pixel(29, 19)), gfxtest::str(Color4B(255, 0, 0, 255)));
    EXPECT_EQ(gfxtest::str(gfxtest::pixel(9, 8)), gfxtest::str(Color4B(0, 0, 0, 255)));
    EXPECT_EQ(gfxtest::str(gfxtest::pixel(30, 19)), gfxtest::str(Color4B(0, 0, 0, 255)));
    EXPECT_EQ(gfxtest::str(gfxtest::pixel(15, 20)), gfxtest::str(Color4B(0, 0, 0, 255)));
}

} // namespace
