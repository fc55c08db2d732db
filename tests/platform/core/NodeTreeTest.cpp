/*
 * Exercises the node tree through small trees built by hand: draw order, tag lookup, opacity and
 * colour cascading, running state, and the lifetime of nodes and their timers. Tests that depend
 * on frames start a scene with runScene() and move time on with step(); the others read the state
 * back straight after the calls.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/core/Node.h"

using namespace platform;

namespace {

class NodeTree : public coretest::DirectorTest {};

// Joins the names in sorted order, so one string comparison checks the whole order. This relies on
// the tests giving each child a one-letter name.
std::string drawOrder(Node* parent) {
    std::string out;
    for (Node* c : parent->sortedChildren()) out += c->getName();
    return out;
}

TEST_F(NodeTree, EqualZDrawsInArrivalAndReorderGivesANewArrival) {
    Node* root = Node::create();
    for (const char* n : {"a", "b", "c"}) {
        Node* c = Node::create();
        c->setName(n);
        root->addChild(c, 0);
    }
    Node* neg = Node::create();
    neg->setName("n");
    root->addChild(neg, -1);
    EXPECT_EQ(drawOrder(root), "nabc");
    // The z stays 0, yet the call counts as a new arrival: "a" moves behind "b" and "c", while "n"
    // at -1 stays first.
    root->reorderChild(root->getChildByName("a"), 0);
    EXPECT_EQ(drawOrder(root), "nbca");
    root->getChildByName("b")->setLocalZOrder(5);
    EXPECT_EQ(drawOrder(root), "ncab");
}

TEST_F(NodeTree, TagsDefaultToMinusOneAndLookupsReturnTheFirstChild) {
    Node* root = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    EXPECT_EQ(first->getTag(), -1);
    root->addChild(first, 0, 7);
    root->addChild(second, 0, 7);
    EXPECT_EQ(root->getChildByTag(7), first);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    // Takes out only the first match, so the second node with tag 7 becomes the answer to the
    // lookup.
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), second);
}

TEST_F(NodeTree, OpacityReadsBackExactlyAndCascadesOnlyWhenAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    for (int v : {0, 1, 127, 254, 255}) {
        child->setOpacity(static_cast<uint8_t>(v));
        EXPECT_EQ(child->getOpacity(), v);
    }
    child->setOpacity(255);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    // The parent's 128 now scales the child's 255 (255 * 128 / 255 = 128), but only in the
    // displayed value; the child's own opacity stays 255.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getOpacity(), 255);
    parent->setColor(Color3B(100, 0, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(100, 0, 255));
}

TEST_F(NodeTree, EnterAndExitFollowTheRunningScene) {
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    EXPECT_FALSE(b->isRunning());
    scene->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    // Removal gives up the scene's hold on the node, so this reference keeps "a", and "b" below
    // it, alive for the check.
    a->retain();
    a->removeFromParentAndCleanup(false);
    EXPECT_FALSE(b->isRunning());
    a->release();
}

TEST_F(NodeTree, RemovingWithCleanupDropsTimersAndAutoreleasedNodesDieAtFrameEnd) {
    Scene* scene = runScene();
    int fired = 0;
    Node* n = Node::create();
    scene->addChild(n);
    n->schedule([&](double) { ++fired; }, "tick", 0);
    step(2);
    EXPECT_EQ(fired, 2);
    n->removeFromParent();
    step(2);
    EXPECT_EQ(fired, 2);

    // A node created and never added is freed when the frame ends.
    struct Probe : Node {
        bool* dead;
        ~Probe() override { *dead = true; }
    };
    bool dead = false;
    auto* p = new Probe();
    // Must be set before the node can die, because the destructor writes through this pointer.
    p->dead = &dead;
    p->autorelease();
    EXPECT_FALSE(dead);
    step(1);
    EXPECT_TRUE(dead);
}

} // namespace
