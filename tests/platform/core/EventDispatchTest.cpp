/*
 * Checks who hears a touch or a key, and in which order. The fixture runs one scene; listen()
 * hangs named listeners on its nodes, and each callback adds its name and a letter for the phase
 * to a shared log. A test queues input on the director, steps a frame so that it is delivered, and
 * compares the whole log, which catches wrong order as well as missing or extra calls. The later
 * tests count listeners to show that they leave together with their node.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/core/Node.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"

using namespace platform;

namespace {

class Touches : public coretest::DirectorTest {
protected:
    Scene* scene = nullptr;
    std::string log;
    // The base class has to run first, because runScene() needs the director it sets.
    void SetUp() override {
        DirectorTest::SetUp();
        scene = runScene();
    }
    EventDispatcher& dispatcher() { return director->getEventDispatcher(); }
    // A listener on a new child of `parent` at z that writes its name into the log.
    EventListenerTouchOneByOne* listen(Node* parent, int z, const std::string& name, bool claim, bool swallow) {
        Node* n = Node::create();
        parent->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The return value decides the rest: a listener that returns false hears no move, end or
        // cancel of that touch.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log += name + "b ";
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log += name + "m "; };
        l->onTouchEnded = [this, name](Touch*, Event*) { log += name + "e "; };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log += name + "c "; };
        dispatcher().addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
    // With end set to false the finger stays down after the step, so that a later frame can go on
    // with the same touch.
    void touch(bool end = true) {
        director->queueTouchBegan(1, Vec2(5, 5));
        director->queueTouchMoved(1, Vec2(6, 6));
        if (end) director->queueTouchEnded(1, Vec2(6, 6));
        step();
    }
};

// Swallowing counts only together with a claim. In the last case the top listener is set to
// swallow but refuses the touch, so the low one gets it and alone hears the move and the end.
TEST_F(Touches, TopmostFirstAndASwallowingClaimHidesTheTouch) {
    struct Case {
        const char* what;
        bool topClaims, topSwallows;
        const char* expected;
    } cases[] = {
        {"swallowing claim", true, true, "topb topm tope "},
        {"claim without swallowing shares the touch", true, false, "topb lowb topm lowm tope lowe "},
        {"no claim falls through", false, true, "topb lowb lowm lowe "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the nodes also removes the listeners of the previous case, which would
        // otherwise write into this log.
        scene->removeAllChildren();
        log.clear();
        listen(scene, 0, "low", true, true);
        listen(scene, 5, "top", c.topClaims, c.topSwallows);
        touch();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(Touches, DrawOrderDecidesNotRegistrationOrder) {
    Node* back = Node::create();
    Node* front = Node::create();
    scene->addChild(back, 1);
    scene->addChild(front, 2);
    // Both listeners refuse the touch, so both are asked and the log shows the full order. The
    // parents' z of 2 against 1 decides; comparing only the listeners' own z, 0 against 10, would
    // put back first.
    listen(front, 0, "front", false, true);
    listen(back, 10, "back", false, true);  // high z inside a lower parent
    touch();
    EXPECT_EQ(log, "frontb backb ");
}

TEST_F(Touches, DisabledPausedAndFixedPriorityListeners) {
    // The disabled and the paused listener stand above the others and would claim and swallow. If
    // either were still asked, the log would show its name and graph would be missing.
    auto* off = listen(scene, 3, "off", true, true);
    off->setEnabled(false);
    auto* paused = listen(scene, 2, "paused", true, true);
    paused->getNode()->pause();
    listen(scene, 1, "graph", false, true);
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [this](Touch*, Event*) {
        log += "fixed-1b ";
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(first, -1);
    auto* last = EventListenerTouchOneByOne::create();
    last->onTouchBegan = [this](Touch*, Event*) {
        log += "fixed+1b ";
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(last, 1);
    // Negative fixed priorities come before the scene's listeners and positive ones after them.
    // None of the three claims, so the touch passes through the whole chain.
    touch();
    EXPECT_EQ(log, "fixed-1b graphb fixed+1b ");
}

TEST_F(Touches, OneTouchAtATimeAndCancelGoesToTheClaimer) {
    listen(scene, 0, "a", true, true);
    // Touch 1 stays down here, so the second finger arrives while the first is still being
    // tracked.
    touch(false);
    director->queueTouchBegan(2, Vec2(50, 50));  // a second finger is ignored
    director->queueTouchMoved(2, Vec2(60, 60));
    director->queueTouchEnded(2, Vec2(60, 60));
    step();
    // The cancel names no touch; it reaches the listener that claimed the one in progress. It also
    // ends that touch, or the new one below would be ignored like the second finger.
    director->queueTouchCancelled();
    step();
    EXPECT_EQ(log, "ab am ac ");
    log.clear();
    touch();
    EXPECT_EQ(log, "ab am ae ");
}

TEST_F(Touches, TheBackKeyReachesKeyListeners) {
    Node* n = Node::create();
    scene->addChild(n);
    auto* k = EventListenerKeyboard::create();
    k->onKeyReleased = [this](KeyCode code, Event*) { log += std::to_string(static_cast<int>(code)) + " "; };
    dispatcher().addEventListenerWithSceneGraphPriority(k, n);
    // The key is queued as a raw number, and the last check ties that number to KEY_BACK.
    director->queueKeyPressed(6);
    director->queueKeyReleased(6);
    step();
    EXPECT_EQ(log, "6 ");
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
}

TEST_F(Touches, ListenersGoWithTheirNode) {
    listen(scene, 0, "gone", true, true);
    EXPECT_EQ(dispatcher().listenerCount(), 1u);
    scene->removeAllChildren();
    EXPECT_EQ(dispatcher().listenerCount(), 0u);
    touch();
    EXPECT_EQ(log, "");
}

// A game scene's layer holds a touch and a key listener; when it goes, both go,
// wherever they stand among the others.
TEST_F(Touches, EveryListenerOfANodeGoesWithItWhereverItStands) {
    auto keys = [this](Node* n) {
        auto* k = EventListenerKeyboard::create();
        k->onKeyReleased = [this](KeyCode, Event*) { log += "key "; };
        dispatcher().addEventListenerWithSceneGraphPriority(k, n);
    };
    // The first round has no listener registered ahead of the layer's own, the second round has
    // one.
    for (int before = 0; before <= 1; ++before) {
        SCOPED_TRACE(before);
        scene->removeAllChildren();
        log.clear();
        if (before) listen(scene, 0, "other", false, false);
        Node* layer = Node::create();
        scene->addChild(layer);
        auto* t = EventListenerTouchOneByOne::create();
        t->onTouchBegan = [](Touch*, Event*) { return true; };
        dispatcher().addEventListenerWithSceneGraphPriority(t, layer);
        // Two key listeners are registered one after the other, so a removal that skips the
        // neighbour of an erased entry would leave one behind and show in the count.
        keys(layer);
        keys(layer);
        listen(scene, 0, "after", false, false);
        // The listener registered after the layer is always there and the one before it only in
        // the second round, which makes 1 or 2. The layer adds three: one for touches and two for
        // keys.
        const size_t others = static_cast<size_t>(before) + 1;
        EXPECT_EQ(dispatcher().listenerCount(), others + 3);
        layer->removeFromParent();
        EXPECT_EQ(dispatcher().listenerCount(), others);
        // The remaining listeners take only touches, so any text in the log would come from a key
        // listener of the removed layer.
        director->queueKeyPressed(6);
        director->queueKeyReleased(6);
        step();
        EXPECT_EQ(log, "");
        // The nodes of the remaining listeners are still in the scene; this call drops listeners
        // without removing nodes.
        dispatcher().removeAllEventListeners();
        EXPECT_EQ(dispatcher().listenerCount(), 0u);
    }
}

} // namespace
