// What the actions do to their node: end values, stacking, the short way
// round, and reverses that undo.
#include <cmath>
#include <functional>

#include "ActionTestSupport.h"

using namespace platform;
using actiontest::ActionTest;

namespace {

// A copy by value of the node properties compared here, so that a look taken earlier stays as it
// was while the node changes.
struct Look {
    Vec2 position;
    float scaleX, scaleY, rotationX, rotationY, skewX, skewY;
    uint8_t opacity;
    Color3B color;
    bool visible;
};

Look lookOf(const Node* n) {
    // The values fill Look by position, so their order must follow its fields. Rotation is read
    // per axis because some actions turn the two axes by different amounts.
    return {n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotationSkewX(), n->getRotationSkewY(),
            n->getSkewX(),    n->getSkewY(),  n->getOpacity(), n->getColor(),         n->isVisible()};
}

// Floats get a tolerance because adding a change in small steps and taking it away again leaves
// rounding errors. Opacity, colour and visibility are whole values and must match exactly.
void expectSameLook(const Look& a, const Look& b) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-3);
    EXPECT_NEAR(a.position.y, b.position.y, 1e-3);
    EXPECT_NEAR(a.scaleX, b.scaleX, 1e-5);
    EXPECT_NEAR(a.scaleY, b.scaleY, 1e-5);
    EXPECT_NEAR(a.rotationX, b.rotationX, 1e-3);
    EXPECT_NEAR(a.rotationY, b.rotationY, 1e-3);
    EXPECT_NEAR(a.skewX, b.skewX, 1e-3);
    EXPECT_NEAR(a.skewY, b.skewY, 1e-3);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.visible, b.visible);
}

} // namespace

TEST_F(ActionTest, ActionsLeaveTheirNodeExactlyAtTheEndValue) {
    struct Case {
        const char* name;
        // May be null, which leaves the node with its default look.
        std::function<void(Node*)> setUp;
        std::function<Action*()> make;
        int frames;  // 0.5 s actions unless told
        std::function<void(const Node*)> check;
    };
    // Some rows stop early to look at the middle. Fade out at frame 15 is at 127.5, which is cut
    // to 127. Two blinks in 0.5 s take 15 frames each, so frame 5 is a third of the way into the
    // first, hidden, and frame 10 is two thirds in, shown. The clamped tint would reach 250 + 50 =
    // 300 in blue and is held at 255.
    const Case cases[] = {
        {"move by lands on start + delta", [](Node* n) { n->setPosition(0.1f, 0.2f); },
         [] { return MoveBy::create(0.5, Vec2(0.7f, 0.3f)); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f + 0.7f, 0.2f + 0.3f)); }},
        {"move to lands on the target", [](Node* n) { n->setPosition(0.3f, 1e4f); },
         [] { return MoveTo::create(0.5, Vec2(0.1f, 0.7f)); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f, 0.7f)); }},
        {"jump to lands on the target", [](Node* n) { n->setPosition(3.3f, 4.4f); },
         [] { return JumpTo::create(0.5, Vec2(-500, -500), 50, 3); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-500, -500)); }},
        {"a jump of negative height dips below the line", [](Node* n) { n->setPosition(0, 100); },
         [] { return JumpBy::create(0.5, Vec2(40, 0), -10, 1); }, 15,
         [](const Node* n) {
             // Half-way through a single hop is its peak: x is 40 / 2 = 20 and y is 100 - 10 = 90.
             EXPECT_FLOAT_EQ(n->getPositionX(), 20);
             EXPECT_FLOAT_EQ(n->getPositionY(), 90);
         }},
        {"scale to, uniform", nullptr, [] { return ScaleTo::create(0.5, 2); }, 30,
         [](const Node* n) {
             EXPECT_EQ(n->getScaleX(), 2);
             EXPECT_EQ(n->getScaleY(), 2);
         }},
        {"scale to, per axis", nullptr, [] { return ScaleTo::create(0.5, -0.4f, 0.4f); }, 30,
         [](const Node* n) {
             EXPECT_EQ(n->getScaleX(), -0.4f);
             EXPECT_EQ(n->getScaleY(), 0.4f);
         }},
        {"scale by", [](Node* n) { n->setScale(0.5f, 1); }, [] { return ScaleBy::create(0.5, 2, 3); }, 30,
         [](const Node* n) {
             // The factors multiply the scale the node had: 0.5 x 2 = 1 and 1 x 3 = 3.
             EXPECT_EQ(n->getScaleX(), 1);
             EXPECT_EQ(n->getScaleY(), 3);
         }},
        {"rotate by", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(0.5, 365); }, 30,
         [](const Node* n) {
             // 10 + 365 is kept as 375 and not wrapped into one turn; a single angle turns both
             // axes.
             EXPECT_EQ(n->getRotationSkewX(), 375);
             EXPECT_EQ(n->getRotationSkewY(), 375);
         }},
        {"rotate by, per axis", nullptr, [] { return RotateBy::create(0.5, 30, -60); }, 30,
         [](const Node* n) {
             EXPECT_EQ(n->getRotationSkewX(), 30);
             EXPECT_EQ(n->getRotationSkewY(), -60);
         }},
        {"skew to", [](Node* n) { n->setSkewX(3); }, [] { return SkewTo::create(0.5, -10, 4); }, 30,
         [](const Node* n) {
             // The target is absolute, so the starting skew of 3 leaves no trace.
             EXPECT_EQ(n->getSkewX(), -10);
             EXPECT_EQ(n->getSkewY(), 4);
         }},
        {"skew by", [](Node* n) { n->setSkewX(1); }, [] { return SkewBy::create(0.5, 5, -5); }, 30,
         [](const Node* n) {
             // The change is added to what was there, 1 + 5 on x and 0 - 5 on y.
             EXPECT_EQ(n->getSkewX(), 6);
             EXPECT_EQ(n->getSkewY(), -5);
         }},
        {"fade to", nullptr, [] { return FadeTo::create(0.5, 100); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"fade out half-way truncates", nullptr, [] { return FadeOut::create(0.5); }, 15,
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 127); }},
        {"fade in", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.5); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"tint to", nullptr, [] { return TintTo::create(0.5, 255, 0, 10); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(255, 0, 10)); }},
        {"tint by, clamped", [](Node* n) { n->setColor(Color3B(200, 200, 250)); },
         [] { return TintBy::create(0.5, -100, 0, 50); }, 30,
         [](const Node* n) { EXPECT_EQ(n->getColor(), Color3B(100, 200, 255)); }},
        {"blink is hidden in the first half of a blink", nullptr, [] { return Blink::create(0.5, 2); }, 5,
         [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"blink is shown in the second half", nullptr, [] { return Blink::create(0.5, 2); }, 10,
         [](const Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"blink gives back the visibility it found", [](Node* n) { n->setVisible(false); },
         [] { return Blink::create(0.5, 3); }, 30, [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"hide", nullptr, [] { return Hide::create(); }, 1, [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); }, 1,
         [](const Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"toggle", nullptr, [] { return ToggleVisibility::create(); }, 1,
         [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"place", nullptr, [] { return Place::create(Vec2(-300, 12)); }, 1,
         [](const Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-300, 12)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene->addChild(n);
        // Calling an empty std::function throws, so the rows without a set-up are skipped here.
        if (c.setUp) c.setUp(n);
        n->runAction(c.make());
        step(c.frames);
        c.check(n);
        n->removeFromParent();
    }
}

// Several position actions on one node must add up. Each has to apply its own change on top of the
// current position; writing start plus progress would wipe out the others.
TEST_F(ActionTest, MovesAndJumpsStack) {
    node->setPosition(10, 20);
    node->runAction(MoveBy::create(0.5, Vec2(100, 0)));
    node->runAction(MoveBy::create(0.25, Vec2(0, 50)));
    node->runAction(JumpBy::create(0.5, Vec2(-4, 0), 30, 2));
    step(15);  // half-way: the jump is between its two hops, on the line
    // Half of the long move gives 50 and half of the jump gives -2.
    EXPECT_NEAR(node->getPositionX(), 10 + 50 - 2, 1e-3);
    // The 0.25 s move is complete after these 15 frames and has given all of its 50.
    EXPECT_NEAR(node->getPositionY(), 20 + 50, 1e-3);
    step(15);
    // 10 + 100 - 4; the jump ends back on its line, so y keeps the 70.
    EXPECT_FLOAT_EQ(node->getPositionX(), 106);
    EXPECT_FLOAT_EQ(node->getPositionY(), 70);

    // A node put somewhere else mid-move carries on from there.
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(0.5, Vec2(60, 0)));
    step(10);
    // After 10 of 30 frames the move has covered 20, so this puts the node at 120. The other 20
    // frames add the remaining 40, which makes 160.
    n->setPositionX(n->getPositionX() + 100);
    step(20);
    EXPECT_FLOAT_EQ(n->getPositionX(), 160);
}

TEST_F(ActionTest, RotateToTakesTheShortWayAndEndsOnTheAngle) {
    struct Case {
        float from, to;
        // Shows which way the turn goes, with angles left unwrapped on the way. 350 to 10 climbs
        // by 20 and passes 360; 10 to 350 falls by 20 and passes 0. From 720, which is the same as
        // 0, the turn is only +10, so 725. An exact half turn goes upwards: 90 to -90 passes 180,
        // not 0.
        float halfWay;
    };
    const Case cases[] = {
        {350, 10, 360}, {10, 350, 0}, {720, 10, 725}, {-30, 30, 0}, {0, 180, 90}, {90, -90, 180}, {-8, 0, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        Node* n = Node::create();
        scene->addChild(n);
        n->setRotation(c.from);
        n->runAction(RotateTo::create(0.5, c.to));
        step(15);
        EXPECT_NEAR(n->getRotation(), c.halfWay, 1e-3);
        step(15);
        // The turn from 350 arrives at 370, but the node must end on the angle asked for, 10, so
        // that later angles do not pile up.
        EXPECT_EQ(n->getRotationSkewX(), c.to);
        EXPECT_EQ(n->getRotationSkewY(), c.to);
        n->removeFromParent();
    }
    // Separate angles turn each axis its own short way.
    node->setRotationSkewX(350);
    node->setRotationSkewY(0);
    node->runAction(RotateTo::create(0.5, 10, -90));
    step(15);
    // X goes up by 20 through 360 while y goes down by 90 through -45.
    EXPECT_NEAR(node->getRotationSkewX(), 360, 1e-3);
    EXPECT_NEAR(node->getRotationSkewY(), -45, 1e-3);
    step(15);
    EXPECT_EQ(node->getRotationSkewX(), 10);
    EXPECT_EQ(node->getRotationSkewY(), -90);
}

// Runs each action, then its reverse, then its clone on the same node. The reverse must bring back
// the first look, and the clone, starting from there, must reach the same look as the original
// did.
TEST_F(ActionTest, CloneDoesTheSameAndReverseUndoes) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
    };
    const Case cases[] = {
        {"move by", [] { return MoveBy::create(0.5, Vec2(30, -7)); }},
        {"jump by", [] { return JumpBy::create(0.5, Vec2(30, 5), 20, 2); }},
        {"scale by", [] { return ScaleBy::create(0.5, 2, 0.5f); }},
        {"rotate by", [] { return RotateBy::create(0.5, 90); }},
        {"rotate by, per axis", [] { return RotateBy::create(0.5, 20, -40); }},
        {"skew by", [] { return SkewBy::create(0.5, 10, -4); }},
        {"tint by", [] { return TintBy::create(0.5, -50, 20, -100); }},
        {"fade out", [] { return FadeOut::create(0.5); }},
        {"hide", [] { return Hide::create(); }},
        {"sequence", [] { return Sequence::create(MoveBy::create(0.2, Vec2(10, 0)), RotateBy::create(0.3, 45)); }},
        {"spawn", [] { return Spawn::create(MoveBy::create(0.2, Vec2(10, 0)), ScaleBy::create(0.5, 3)); }},
        {"repeat", [] { return Repeat::create(MoveBy::create(0.1, Vec2(0, 5)), 3); }},
        {"eased", [] { return EaseBackOut::create(MoveBy::create(0.5, Vec2(8, 8))); }},
        {"rate-eased", [] { return EaseIn::create(SkewBy::create(0.5, 3, 3), 2.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene->addChild(n);
        n->setPosition(100, 100);
        // Mid-grey leaves room for the tint of -50, 20, -100, which gives 70, 140, 20. Were a
        // channel clamped at 0 or 255, the reverse could not restore it.
        n->setColor(Color3B(120, 120, 120));
        const Look before = lookOf(n);
        FiniteTimeAction* a = c.make();
        // Both are made before the original runs and are used only after many steps, so they are
        // held until then.
        RefPtr<FiniteTimeAction> copy(a->clone());
        RefPtr<FiniteTimeAction> back(a->reverse());
        EXPECT_EQ(copy->getDuration(), a->getDuration());
        EXPECT_EQ(back->getDuration(), a->getDuration());
        n->runAction(a);
        // The longest case lasts 30 frames, so 31 is enough for each of them to finish.
        step(31);
        const Look after = lookOf(n);
        n->runAction(back.get());
        step(31);
        expectSameLook(lookOf(n), before);
        n->runAction(copy.get());
        step(31);
        expectSameLook(lookOf(n), after);
        n->removeFromParent();
    }
}
