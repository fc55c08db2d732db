// Sprites land on the pixels their node transform says, under rotation,
// negative scale, skew and flips, with either sampling.
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/GfxFixtures.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/Sprite.h"

using namespace platform;
using gfxtest::pixel;
using gfxtest::str;

namespace {

// Draws a four-coloured picture through the renderer and reads single window pixels back, so that
// a misplaced cell shows up as a wrong colour. One test takes the expected places from the node's
// own transform over many poses; another uses fixed screen positions, which do not depend on that
// transform. The remaining two cover a sprite showing part of its texture and a hidden parent with
// a child. The sprites come from one declared picture, and each check follows a drawn frame.
const Color4B RED(255, 0, 0, 255), GREEN(0, 255, 0, 255), BLUE(0, 0, 255, 255), WHITE(255, 255, 255, 255),
    BLACK(0, 0, 0, 255);

class SpriteDrawing : public gfxtest::GfxTest {
protected:
    // A 4 x 4 picture of four 2 x 2 cells (red, green / blue, white).
    Sprite* quadrants(bool bilinear) {
        gfxtest::declareQuadrants("quads.png", 2);
        Texture2D* t = TextureCache::instance().addImage("quads.png");
        // Sampling is a property of the texture, not of the sprite, so both branches set it: a
        // texture still cached from an earlier pose could otherwise carry its mode into the next.
        if (bilinear)
            t->setAntiAliasTexParameters();
        else
            t->setAliasTexParameters();
        Sprite* s = Sprite::create("quads.png");
        s->setPosition(32, 24);
        return s;
    }
};

struct Pose {
    const char* name;
    float rotation, scaleX, scaleY, skewX, skewY;
    bool flipX, flipY, bilinear;
};

TEST_F(SpriteDrawing, EveryCellLandsWhereTheNodeTransformPutsIt) {
    // The last row combines two mirrorings: flipX and the negative x scale cancel out, leaving
    // just the vertical flip, so red ends up at the lower left.
    const Pose poses[] = {
        {"plain", 0, 3, 3, 0, 0, false, false, false},
        {"quarter turn", 90, 3, 3, 0, 0, false, false, false},
        {"30 degrees bilinear", 30, 3, 3, 0, 0, false, false, true},
        {"-135 degrees", -135, 3, 2.5f, 0, 0, false, false, false},
        {"negative x scale", 0, -3, 3, 0, 0, false, false, false},
        {"negative both, turned", 20, -3, -3, 0, 0, false, false, true},
        {"skew x", 0, 3, 3, 30, 0, false, false, false},
        {"skew both, bilinear", 0, 3, 3, 20, -15, false, false, true},
        {"flip x", 0, 3, 3, 0, 0, true, false, false},
        {"flip y, turned", 45, 3, 3, 0, 0, false, true, true},
        {"flip both, negative scale", 0, -3, 3, 0, 0, true, true, false},
    };
    // The cell centres in content space, where each colour sits unflipped.
    struct Cell {
        Vec2 at;
        Color4B color;
    };
    // Content y points up, so red, the top-left cell, is centred at (1, 3). Each centre is the
    // corner shared by four texels of one colour, so bilinear sampling close to it still yields
    // the pure colour.
    const Cell cells[] = {{{1, 3}, RED}, {{3, 3}, GREEN}, {{1, 1}, BLUE}, {{3, 1}, WHITE}};
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.name);
        Sprite* s = quadrants(p.bilinear);
        s->setRotation(p.rotation);
        s->setScale(p.scaleX, p.scaleY);
        s->setSkewX(p.skewX);
        s->setSkewY(p.skewY);
        s->setFlippedX(p.flipX);
        s->setFlippedY(p.flipY);
        gfxtest::drawFrame(s);
        AffineTransform world = s->getNodeToWorldTransform();
        for (const Cell& c : cells) {
            // A flip mirrors the picture inside the content box and is not part of the node
            // transform, so it is applied here by hand. With flipX, red moves from (1, 3) to (3,
            // 3).
            Vec2 content(p.flipX ? 4 - c.at.x : c.at.x, p.flipY ? 4 - c.at.y : c.at.y);
            Vec2 w = world.apply(content);
            // Pixel n spans n to n + 1, hence the floor. In the plain pose red's centre is (-1, 1)
            // from the middle, times 3, which gives (29, 27).
            Color4B got = pixel(static_cast<int>(std::floor(w.x)), static_cast<int>(std::floor(w.y)));
            EXPECT_EQ(str(got), str(c.color)) << "cell at " << c.at.x << "," << c.at.y;
        }
        // Far outside the sprite the clear colour stays.
        EXPECT_EQ(str(pixel(1, 1)), str(BLACK));
        EXPECT_EQ(str(pixel(62, 46)), str(BLACK));
    }
}

// The absolute layout for a few poses, so that a mistake shared by the node
// transform and the renderer (a rotation the wrong way, y not up) shows too.
TEST_F(SpriteDrawing, ScreenLayoutOfTurnedAndMirroredSprites) {
    struct Case {
        const char* name;
        float rotation, scaleX, scaleY;
        bool flipY;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    // Colours are listed top left, top right, bottom left, bottom right as seen on screen.
    // Positive rotation is clockwise: at 90 degrees red moves from top left to top right and blue
    // takes its place.
    const Case cases[] = {
        {"plain", 0, 2, 2, false, RED, GREEN, BLUE, WHITE},
        {"clockwise quarter turn", 90, 2, 2, false, BLUE, RED, WHITE, GREEN},
        {"mirrored in x", 0, -2, 2, false, GREEN, RED, WHITE, BLUE},
        {"flipped in y", 0, 2, 2, true, BLUE, WHITE, RED, GREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nearest sampling keeps the borders hard, which the exact edge checks below rely on.
        Sprite* s = quadrants(false);
        s->setRotation(c.rotation);
        // A scale of 2 makes each cell 4 x 4 pixels, split at x 32 and y 24, so the probes at 29
        // and 34, 26 and 21 lie well inside their cells.
        s->setScale(c.scaleX, c.scaleY);
        s->setFlippedY(c.flipY);
        gfxtest::drawFrame(s);
        // The sprite covers x 28..35, y 20..27 (y up).
        EXPECT_EQ(str(pixel(29, 26)), str(c.topLeft));
        EXPECT_EQ(str(pixel(34, 26)), str(c.topRight));
        EXPECT_EQ(str(pixel(29, 21)), str(c.bottomLeft));
        EXPECT_EQ(str(pixel(34, 21)), str(c.bottomRight));
        // Exactly 8 x 8 pixels: the neighbours of its edges are untouched.
        EXPECT_EQ(str(pixel(27, 24)), str(BLACK));
        EXPECT_EQ(str(pixel(36, 24)), str(BLACK));
        EXPECT_EQ(str(pixel(32, 19)), str(BLACK));
        EXPECT_EQ(str(pixel(32, 28)), str(BLACK));
    }
}

TEST_F(SpriteDrawing, TextureRectShowsOnlyItsPart) {
    gfxtest::declareQuadrants("quads.png", 2);
    // Texture rects count y from the top of the picture, unlike node coordinates; read from the
    // bottom, the same rect would give the white cell.
    Sprite* s = Sprite::create("quads.png", Rect(2, 0, 2, 2));  // the green cell
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(10, 10);
    s->setScale(4);
    gfxtest::drawFrame(s);
    // The content size follows the rect rather than the 4 x 4 texture, so at scale 4 the sprite
    // fills 10..17 on both axes.
    EXPECT_EQ(s->getContentSize(), Size(2, 2));
    for (int y = 10; y < 18; ++y)
        for (int x = 10; x < 18; ++x) ASSERT_EQ(str(pixel(x, y)), str(GREEN)) << x << "," << y;
    EXPECT_EQ(str(pixel(18, 12)), str(BLACK));
    EXPECT_EQ(str(pixel(12, 18)), str(BLACK));
}

TEST_F(SpriteDrawing, HiddenSpritesAndTheirChildrenDrawNothing) {
    gfxtest::declareQuadrants("quads.png", 2);
    Sprite* parent = Sprite::create("quads.png");
    Sprite* child = Sprite::create("quads.png");
    parent->addChild(child);
    parent->setPosition(20, 20);
    // The child's own visible flag is left alone, so what hides it is the parent being skipped
    // together with its subtree.
    parent->setVisible(false);
    gfxtest::drawFrame(parent);
    // A step of 3 is enough: an unscaled 4 x 4 sprite inside the window cannot fit between the
    // sampled pixels.
    for (int y = 0; y < gfxtest::kWindowH; y += 3)
        for (int x = 0; x < gfxtest::kWindowW; x += 3) ASSERT_EQ(str(pixel(x, y)), str(BLACK));
}

} // namespace
