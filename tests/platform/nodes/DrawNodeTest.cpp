// Draw nodes: filled shapes land on the pixels their geometry covers.
#include <gtest/gtest.h>

#include "fixtures/GfxFixtures.h"
#include "platform/nodes/DrawNode.h"

using namespace platform;
using gfxtest::pixel;

namespace {

const Color4B BLACK(0, 0, 0, 255), RED(255, 0, 0, 255);
// Shapes take float colours while pixels are read back as bytes; kRed and RED are the same colour
// in the two forms.
const Color4F kRed(1, 0, 0, 1);

using DrawNodeTest = gfxtest::GfxTest;

struct Probe {
    int x, y;
    bool inside;
};

// Draws the node once and compares each probed pixel for an exact colour, so probes belong clearly
// inside or outside a shape, not on its edge.
void expectCoverage(DrawNode* d, const char* what, std::initializer_list<Probe> probes) {
    gfxtest::drawFrame(d);
    for (const Probe& p : probes) {
        EXPECT_EQ(pixel(p.x, p.y), p.inside ? RED : BLACK)
            << what << " at " << p.x << "," << p.y << ": " << gfxtest::str(pixel(p.x, p.y));
    }
}

} // namespace

TEST_F(DrawNodeTest, ShapesFillWhatTheyCover) {
    DrawNode* d = DrawNode::create();
    // The X-ray lens: a circle of radius 10 stretched 1.45 times across.
    d->drawSolidCircle(Vec2(32, 24), 10, 180, 100, 1.45f, 1, kRed);
    // The half-width is 10 * 1.45 = 14.5, so the ellipse spans x 17.5 to 46.5 and y 14 to 34.
    // Pixel (44, 32) lies within that box but outside the curve.
    expectCoverage(d, "ellipse", {{32, 24, true}, {45, 24, true}, {19, 24, true}, {32, 32, true},
                                  {32, 36, false}, {49, 24, false}, {44, 32, false}});

    d->clear();
    EXPECT_EQ(d->getTriangleCount(), 0u);
    expectCoverage(d, "cleared", {{32, 24, false}});

    d->drawSolidRect(Vec2(10, 10), Vec2(20, 30), kRed);
    expectCoverage(d, "rect", {{11, 11, true}, {19, 29, true}, {15, 20, true}, {21, 20, false}, {15, 31, false}});

    d->clear();
    d->drawDot(Vec2(32, 24), 5, kRed);
    // Pixel (36, 28) has its centre 4.5 away on both axes, about 6.4 in all: a square of
    // half-width 5 would cover it, a round dot doesn't.
    expectCoverage(d, "dot", {{32, 24, true}, {35, 24, true}, {38, 24, false}, {36, 28, false}});

    d->clear();
    d->drawSegment(Vec2(10, 10), Vec2(50, 10), 2, kRed);
    // Pixel (9, 10) lies before the start point yet is red, because the ends reach past the
    // segment by its radius.
    expectCoverage(d, "segment", {{30, 10, true}, {30, 11, true}, {30, 14, false}, {9, 10, true}, {54, 10, false}});

    d->clear();
    const Vec2 tri[] = {{10, 10}, {50, 10}, {30, 40}};
    d->drawPolygon(tri, 3, Color4F(0, 0, 0, 0), 1.5f, kRed);  // a border only
    expectCoverage(d, "polygon border", {{30, 10, true}, {30, 20, false}, {20, 25, true}});
    // No clear() first: the fill joins the border already drawn, and (30, 20), black a moment ago,
    // turns red.
    d->drawSolidPoly(tri, 3, kRed);
    expectCoverage(d, "filled polygon", {{30, 20, true}, {30, 45, false}});
}

TEST_F(DrawNodeTest, FollowsItsTransformAndOpacity) {
    DrawNode* d = DrawNode::create();
    d->drawSolidRect(Vec2(0, 0), Vec2(4, 4), kRed);
    d->setPosition(20, 20);
    d->setScale(2);
    // Scaled by 2 from (20, 20), the 4 x 4 square covers 20 to 28 on both axes, so 27 is inside
    // and 29 outside.
    gfxtest::drawFrame(d);
    EXPECT_EQ(pixel(21, 21), RED);
    EXPECT_EQ(pixel(27, 27), RED);
    EXPECT_EQ(pixel(29, 29), BLACK);
    d->setOpacity(0);
    gfxtest::drawFrame(d);
    EXPECT_EQ(pixel(21, 21), BLACK);
    // Shapes from nonsense numbers are left out.
    d->clear();
    d->drawSolidCircle(Vec2(NAN, 0), 10, 0, 1000000, kRed);
    d->drawSegment(Vec2(0, 0), Vec2(INFINITY, 0), 1, kRed);
    d->drawPolygon(nullptr, 3, kRed, 1, kRed);
    EXPECT_EQ(d->getTriangleCount(), 0u);
}
