/*
 * Plays the Android side against HostSurface: sizes, touches, keys, pauses and frame times go in,
 * and the tests check what comes out in the game. PadApp launches a scene with one Pad, and both
 * write into the fixture's Seen, touches and keys as text and life-cycle calls as counts. init
 * comes first, since it launches the game, and touches and keys are checked after a call to frame.
 * Pausing is the exception: its cancelled touch and its background call are seen at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/GLView.h"
#include "platform/core/Scene.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/harness/Harness.h"
#include "platform/gfx/TextureCache.h"
#include "platform/host/HostSurface.h"
#include "platform/store/KeyValueStore.h"

using namespace platform;

namespace {

// Writes down what reaches the game: touches in design space, keys, and the
// application's life-cycle calls.
struct Seen {
    std::vector<std::string> events;
    int launches = 0, backgrounds = 0, foregrounds = 0;
};

class Pad : public Layer {
public:
    explicit Pad(Seen& seen) : seen_(seen) {}
    bool init() override {
        Layer::init();
        auto* t = EventListenerTouchOneByOne::create();
        t->setSwallowTouches(true);
        auto note = [this](const char* what, Touch* touch) {
            char buf[64];
            // One decimal place keeps the text stable, so that whole sequences can be compared as
            // strings such as "began 0.0 768.0".
            std::snprintf(buf, sizeof buf, "%s %.1f %.1f", what, touch->getLocation().x, touch->getLocation().y);
            seen_.events.push_back(buf);
        };
        t->onTouchBegan = [note](Touch* touch, Event*) { note("began", touch); return true; };
        t->onTouchMoved = [note](Touch* touch, Event*) { note("moved", touch); };
        t->onTouchEnded = [note](Touch* touch, Event*) { note("ended", touch); };
        t->onTouchCancelled = [this](Touch*, Event*) { seen_.events.push_back("cancelled"); };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(t, this);
        auto* k = EventListenerKeyboard::create();
        k->onKeyPressed = [this](KeyCode c, Event*) { seen_.events.push_back("down " + std::to_string(int(c))); };
        // The number is the game's KeyCode, not Android's: Android's back key is 4 and shows here
        // as "up 6".
        k->onKeyReleased = [this](KeyCode c, Event*) { seen_.events.push_back("up " + std::to_string(int(c))); };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(k, this);
        return true;
    }

private:
    Seen& seen_;
};

class PadApp : public Application {
public:
    explicit PadApp(Seen& seen) : seen_(seen) {}
    bool applicationDidFinishLaunching() override {
        ++seen_.launches;
        Director* d = Director::getInstance();
        // EXACT_FIT stretches each axis by itself, so the design space stays 1024 x 768 whatever
        // the screen's shape.
        d->getOpenGLView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
        Scene* s = Scene::create();
        // Pad takes an argument, so the steps are done by hand: make it, init it, then autorelease
        // it so that the scene's reference is the one that keeps it.
        auto* pad = new Pad(seen_);
        pad->init();
        pad->autorelease();
        s->addChild(pad);
        d->runWithScene(s);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++seen_.backgrounds;
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++seen_.foregrounds;
        Director::getInstance()->startAnimation();
    }

private:
    Seen& seen_;
};

class HostSurfaceTest : public ::testing::Test {
protected:
    // The order matters: members are made from top to bottom, and app binds a reference to seen,
    // which must exist by then.
    Harness harness;
    Seen seen;
    PadApp app{seen};
    HostSurface surface;
};

TEST_F(HostSurfaceTest, FirstInitMakesTheViewAndLaunchesLaterOnesOnlyResize) {
    Director* d = Director::getInstance();
    // With no view set, init has to make one itself.
    d->setOpenGLView(nullptr);
    surface.init(2048, 1536);
    GLView* view = d->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(seen.launches, 1);
    EXPECT_TRUE(surface.isLaunched());
    EXPECT_EQ(view->getFrameSize().width, 2048);
    EXPECT_EQ(d->getWinSize().width, 1024);  // the game set its design size
    EXPECT_EQ(d->getPictureWait(), 0.5);      // a scene change may wait half a second for its pictures
    EXPECT_TRUE(platform::KeyValueStore::instance().savesInBackground());  // no frame waits for the disk
    EXPECT_TRUE(platform::TextureCache::instance().decodesInBackground());  // the frames go first

    surface.init(800, 600);  // the surface was made again
    // The same view is resized, not replaced, so the game's pointer to it stays good and the
    // launch is not repeated.
    EXPECT_EQ(d->getOpenGLView(), view);
    EXPECT_EQ(view->getFrameSize().width, 800);
    EXPECT_EQ(view->getFrameSize().height, 600);
    EXPECT_EQ(seen.launches, 1);

    // Both 0 and -5 become 1, the smallest size a side can have.
    surface.init(0, -5);  // nonsense sizes do not divide by zero later
    EXPECT_EQ(view->getFrameSize().width, 1);
    EXPECT_EQ(view->getFrameSize().height, 1);
}

TEST_F(HostSurfaceTest, TouchesReachTheGameInDesignSpaceThroughTheStretch) {
    surface.init(2048, 1152);  // a 16:9 screen: x halves, y scales by 768/1152
    surface.touchBegan(0, 0, 0);           // top-left corner of the screen
    surface.touchMoved(0, 1024, 576);      // the middle
    surface.touchEnded(0, 2048, 1152);     // bottom-right corner
    surface.frame(1.0 / 60);
    // The screen's y runs down and the design space's runs up. The middle gives x = 1024 / 2 = 512
    // and y = 768 - 576 * 768 / 1152 = 384. Three touch calls made before a single frame all
    // arrive, in the order they were made.
    EXPECT_EQ(seen.events, (std::vector<std::string>{"began 0.0 768.0", "moved 512.0 384.0", "ended 1024.0 0.0"}));
    seen.events.clear();

    surface.touchBegan(0, 100, 100);
    surface.touchCancelled(0, 100, 100);
    surface.frame(1.0 / 60);
    EXPECT_EQ(seen.events.back(), "cancelled");
}

TEST_F(HostSurfaceTest, AndroidKeysMapToTheGameCodesAndUnknownOnesAreDropped) {
    EXPECT_EQ(HostSurface::fromAndroidKey(4), KeyCode::KEY_BACK);
    EXPECT_EQ(HostSurface::fromAndroidKey(82), KeyCode::KEY_MENU);
    LogCapture log;
    EXPECT_EQ(HostSurface::fromAndroidKey(24), KeyCode::KEY_NONE);  // volume up
    EXPECT_EQ(HostSurface::fromAndroidKey(24), KeyCode::KEY_NONE);
    // Asked for twice, logged once, so a key pressed again and again does not fill the log.
    EXPECT_EQ(log.count("Android key 24"), 1);

    surface.init(1024, 768);
    surface.keyDown(HostSurface::fromAndroidKey(4));
    surface.keyUp(HostSurface::fromAndroidKey(4));
    // An unknown key comes out as KEY_NONE, and passing that on is harmless: the list below has no
    // entry for it.
    surface.keyDown(HostSurface::fromAndroidKey(24));
    surface.frame(1.0 / 60);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"down 6", "up 6"}));
}

TEST_F(HostSurfaceTest, PauseCancelsTheHeldTouchAndBackgroundsOnce) {
    // No game runs before init, so neither call may reach the application's life-cycle methods.
    surface.pause();  // before the launch: nothing to pause
    surface.resume();
    EXPECT_EQ(seen.backgrounds + seen.foregrounds, 0);

    surface.init(1024, 768);
    surface.touchBegan(0, 10, 10);
    surface.frame(1.0 / 60);
    surface.pause();
    // A host may report the same pause twice; the second call must not background the game again
    // or send another cancel.
    surface.pause();
    EXPECT_TRUE(surface.isPaused());
    // No frame ran since the pause, so the cancel was delivered by pause itself. It could not wait
    // for a frame, as the loop is now stopped.
    EXPECT_EQ(seen.events.back(), "cancelled");
    EXPECT_EQ(seen.backgrounds, 1);

    // While in the background the frame loop is stopped: nothing is delivered.
    uint64_t frames = Director::getInstance()->getTotalFrames();
    surface.touchBegan(0, 10, 10);
    surface.frame(1.0 / 60);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);

    surface.resume();
    // A repeated resume is ignored in the same way.
    surface.resume();
    EXPECT_EQ(seen.foregrounds, 1);
    surface.frame(1.0 / 60);
    // One call gives one frame; the call made while paused is not made up for.
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames + 1);
}

TEST_F(HostSurfaceTest, BadFrameTimesCountAsNoTime) {
    surface.init(1024, 768);
    // The total is a running sum: a single NaN or infinity would spoil it for good, and a negative
    // step would turn the clock back.
    double before = Director::getInstance()->getTotalTime();
    surface.frame(-1);
    surface.frame(std::numeric_limits<double>::quiet_NaN());
    surface.frame(std::numeric_limits<double>::infinity());
    // Compared exactly, because a bad time must add nothing at all, not merely little.
    EXPECT_EQ(Director::getInstance()->getTotalTime(), before);
    surface.frame(0.5);
    // A long but valid step still counts in full and is not cut to the length of a usual frame.
    EXPECT_DOUBLE_EQ(Director::getInstance()->getTotalTime(), before + 0.5);
}

} // namespace
