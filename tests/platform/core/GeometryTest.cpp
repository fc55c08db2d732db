/*
 * Checks the geometry that hit tests and layout rest on: rectangle edges, bounding boxes, and
 * conversion between a node's own space and the world. Rectangles are tested alone, while the node
 * tests use the director fixture, since a layer takes its size from the director's window.
 * Expected boxes are worked out by hand from position, anchor, size, scale and rotation.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/core/Node.h"

using namespace platform;

namespace {

// Compares with a margin of 0.001, because rotated boxes go through sines and cosines and do not
// come out exact.
void expectRectNear(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

TEST(Rect, EdgesAreInsideAndEmptyRectsHoldNothing) {
    Rect r(10, 10, 20, 30);
    EXPECT_TRUE(r.containsPoint({10, 10}));
    // The far corner is 10 + 20 = 30 and 10 + 30 = 40, and it still belongs to the rectangle.
    EXPECT_TRUE(r.containsPoint({30, 40}));
    EXPECT_FALSE(r.containsPoint({30.01f, 40}));
    EXPECT_TRUE(r.intersectsRect(Rect(30, 40, 5, 5)));  // corners touch
    EXPECT_FALSE(r.intersectsRect(Rect(30.5f, 40, 5, 5)));

    // With zero width not even its own corner is inside, and it intersects nothing, whichever of
    // the two rectangles is asked.
    Rect flat(10, 10, 0, 30);
    EXPECT_FALSE(flat.containsPoint({10, 10}));
    EXPECT_FALSE(flat.intersectsRect(r));
    EXPECT_FALSE(r.intersectsRect(flat));
}

class BoundingBox : public coretest::DirectorTest {};

TEST_F(BoundingBox, FollowsAnchorScaleAndRotation) {
    // The anchor is the point that lands on the position (100, 200). A centre anchor puts the left
    // edge at 100 - 0.5 * 40 = 80. A scale of -1 about a left anchor mirrors the box to x from 60
    // to 100, and the width stays positive. At 45 degrees half the diagonal is 20 * 1.41421 =
    // 28.2843, so the box grows to 56.5685 on each side.
    struct Case {
        const char* what;
        Vec2 anchor;
        float sx, sy, rot;
        Rect expected;
    } cases[] = {
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, Rect(80, 180, 40, 40)},
        {"bottom-left anchor", {0, 0}, 1, 1, 0, Rect(100, 200, 40, 40)},
        {"scaled twice", {0.5f, 0.5f}, 2, 2, 0, Rect(60, 160, 80, 80)},
        {"negative x scale mirrors in place", {0.5f, 0.5f}, -1, 1, 0, Rect(80, 180, 40, 40)},
        {"negative scale off-centre anchor", {0, 0}, -1, 1, 0, Rect(60, 200, 40, 40)},
        {"zero scale collapses", {0.5f, 0.5f}, 0, 1, 0, Rect(100, 180, 0, 40)},
        {"quarter turn of a square", {0.5f, 0.5f}, 1, 1, 90, Rect(80, 180, 40, 40)},
        {"eighth turn grows the box", {0.5f, 0.5f}, 1, 1, 45, Rect(100 - 28.2843f, 200 - 28.2843f, 56.5685f, 56.5685f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize(Size(40, 40));
        n->setAnchorPoint(c.anchor);
        n->setPosition(100, 200);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        expectRectNear(n->getBoundingBox(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
                       c.expected.size.height);
    }
}

TEST_F(BoundingBox, ExcludesChildrenAndIgnoresVisibility) {
    Node* n = Node::create();
    n->setContentSize(Size(10, 10));
    Node* child = Node::create();
    child->setContentSize(Size(500, 500));
    n->addChild(child);
    n->setVisible(false);
    // The child of 500 by 500 and the hidden state leave the box at the node's own 10 by 10.
    expectRectNear(n->getBoundingBox(), 0, 0, 10, 10);
}

TEST_F(BoundingBox, RotationIsClockwiseAndChildrenSitAtTheParentsCorner) {
    Node* parent = Node::create();
    parent->setContentSize(Size(100, 50));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(300, 300);
    Node* child = Node::create();
    child->setPosition(0, 0);
    parent->addChild(child);
    // The parent's corner is at 300 - 0.5 * 100 = 250 and 300 - 0.5 * 50 = 275, and a child at (0,
    // 0) sits there.
    Vec2 w = child->convertToWorldSpace(Vec2());
    EXPECT_NEAR(w.x, 250, 1e-3);  // the parent's bottom-left corner, whatever its anchor
    EXPECT_NEAR(w.y, 275, 1e-3);

    Node* arm = Node::create();
    arm->setPosition(0, 0);
    arm->setRotation(90);  // clockwise: +x turns to -y
    Vec2 tip = arm->getNodeToParentTransform().apply(Vec2(10, 0));
    EXPECT_NEAR(tip.x, 0, 1e-4);
    EXPECT_NEAR(tip.y, -10, 1e-4);

    Vec2 back = parent->convertToNodeSpace(Vec2(250, 275));
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
    // The AR form measures from the anchor instead of the corner, so the parent's own position
    // maps to (0, 0).
    Vec2 ar = parent->convertToNodeSpaceAR(Vec2(300, 300));
    EXPECT_NEAR(ar.x, 0, 1e-3);
    EXPECT_NEAR(ar.y, 0, 1e-3);
}

TEST_F(BoundingBox, LayerIsPlacedByItsCornerAndTurnsAboutItsCentre) {
    auto* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), director->getWinSize());
    layer->setPosition(10, 20);
    expectRectNear(layer->getBoundingBox(), 10, 20, 1024, 768);
    // Scaling keeps the centre in place: the width shrinks from 1024 to 512 and gives up 256 on
    // each side, the height from 768 to 384 and gives up 192. The corner therefore moves although
    // the position did not change.
    layer->setScale(0.5f);
    expectRectNear(layer->getBoundingBox(), 10 + 256, 20 + 192, 512, 384);
}

} // namespace
