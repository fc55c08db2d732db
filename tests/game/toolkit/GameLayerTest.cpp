// The scene base: set-up order, listeners, the back key as data, the overlay
// by one call and scenery as rows.
#include <gtest/gtest.h>

#include <string>

#include "frame/GameLayer.h"
#include "frame/Loading_Screen.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Director.h"
#include "platform/gfx/Image.h"
#include "platform/harness/Harness.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

// A scene of the shape every game has; what it saw and heard is counted.
class Meadow : public GameLayer {
public:
    Meadow() = default;
    explicit Meadow(const BackExit& exit) : GameLayer(exit) {}

    // The switches are static because createSceneWith makes the scene and runs its set-up in one
    // call, leaving no moment to set a member first. They outlive a test, so each fixture has to
    // reset them.
    static inline bool buildsNothing = false;
    static inline bool fails = false;
    static inline bool ownBack = false;

    int began = 0, ended = 0, backs = 0;
    // Starts true, so the test only passes if set-up really ran and found both listeners null.
    bool listenersDuringSetUp = true;
    Sprite* ground = nullptr;

    bool onTouchBegan(Touch*, Event*) override {
        // Claiming the touch is what lets its end reach onTouchEnded.
        ++began;
        return true;
    }
    void onTouchEnded(Touch*, Event*) override { ++ended; }

protected:
    bool setUpScene() override {
        listenersDuringSetUp = touchListener_ != nullptr || keyListener_ != nullptr;
        if (fails) return false;
        if (buildsNothing) {
            // Set-up still succeeds, so the scene runs, but it gets neither touches nor keys.
            skipListeners();
            return true;
        }
        ground = addSprite("Ground.png", {512, 100});
        return true;
    }
    // Counts the key first, then hands it to the base, which takes the declared exit. With ownBack
    // set the base is not called, so no exit is taken.
    void onBack() override {
        ++backs;
        if (!ownBack) GameLayer::onBack();
    }
};

// The same meadow leaving by the table's commonest exit.
class Pond : public Meadow {
public:
    Pond() : Meadow(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
};

// A meadow leaving by the exit a test gives it.
class Exiting : public Meadow {
public:
    // Reads the static exit while being constructed, so a test must set it before creating the
    // scene.
    Exiting() : Meadow(current) {}
    static inline BackExit current;
};

class SceneBase : public ::testing::Test {
protected:
    void SetUp() override {
        Meadow::buildsNothing = Meadow::fails = Meadow::ownBack = false;
    }
    void TearDown() override { Image::forgetDeclared(); }
    // Runs a new scene holding a T and steps one frame so that it is in place before it is looked
    // up. The pointer belongs to the scene: opening another scene replaces it, so don't use the
    // old one afterwards.
    template <typename T>
    T* open() {
        game.runScene(GameLayer::createSceneWith<T>());
        game.step();
        return game.find<T>();
    }
    Harness game;
};

TEST_F(SceneBase, TheScenesSetUpRunsBeforeTheListenersThatThenReachItsHandlers) {
    Meadow* m = open<Meadow>();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->listenersDuringSetUp);
    ASSERT_NE(m->ground, nullptr);
    EXPECT_EQ(m->ground->getParent(), m);
    game.tap(300, 300);
    EXPECT_EQ(m->began, 1);
    EXPECT_EQ(m->ended, 1);
    game.back();
    EXPECT_EQ(m->backs, 1);
}

TEST_F(SceneBase, ASceneThatFailsItsSetUpIsDroppedAndOneThatBuildsNothingHearsNothing) {
    Meadow::fails = true;
    Scene* empty = GameLayer::createSceneWith<Meadow>();
    // A failed set-up still gives a scene, only without the layer in it.
    EXPECT_TRUE(empty->getChildren().empty());
    Meadow::fails = false;

    Meadow::buildsNothing = true;
    // Pond declares an exit with a sound and a fade, so silence here shows that the key was not
    // heard, not that there was no exit to take.
    Pond* p = open<Pond>();
    ASSERT_NE(p, nullptr);
    game.tap(300, 300);
    game.back();
    game.advance(0.5);
    EXPECT_EQ(p->began, 0);
    EXPECT_EQ(p->backs, 0);
    EXPECT_EQ(game.sceneName(), "Pond");
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 0);
}

// The back-key exits of the loading screen's table: "Tap.mp3" without the
// tracks, the dance party's "tap.mp3" with them, the fish story's
// "Btn_tap.mp3" without a transition.
struct ExitCase {
    GameLayer::BackExit exit;
    int tracksStopped;
    int fadeFrames;  // of the fade to the loading screen, from the key's release
};
class BackExitCase : public ::testing::TestWithParam<ExitCase> {};

TEST_P(BackExitCase, StopsTheEffectsPlaysTheTapAndFadesToTheLoadingScreen) {
    const ExitCase c = GetParam();
    // This fixture doesn't derive from SceneBase, so the switches are reset here.
    Meadow::buildsNothing = Meadow::fails = Meadow::ownBack = false;
    Harness game;
    Exiting::current = c.exit;
    game.runScene(GameLayer::createSceneWith<Exiting>());
    game.step();
    // A looping effect would not end by itself, so its end must come from the exit.
    unsigned voice = game.audio().playEffect("Voice.mp3", true);
    game.back();
    EXPECT_FALSE(game.audio().isEffectLive(voice));
    EXPECT_EQ(game.audio().effectsPlayed(c.exit.tapSound), 1);
    EXPECT_EQ(game.tracks().count(AudioEvent::Kind::TracksStopAll), c.tracksStopped);
    Director* d = Director::getInstance();
    // A fade of 0 replaces the scene without a transition, so the frame count below is skipped.
    EXPECT_EQ(d->isInTransition(), c.fadeFrames > 0);
    if (c.fadeFrames > 0) {
        // For 0.2 s, 12 frames: still fading after 11, done on the twelfth.
        game.step(c.fadeFrames - 1);
        EXPECT_TRUE(d->isInTransition());
        game.step();
    }
    EXPECT_FALSE(d->isInTransition());
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
}

INSTANTIATE_TEST_SUITE_P(LoadingScreensTable, BackExitCase,
                         ::testing::Values(ExitCase{{"Tap.mp3", false, 0.2}, 0, 12},
                                           ExitCase{{"tap.mp3", true, 0.2}, 1, 12},
                                           ExitCase{{"Btn_tap.mp3", false, 0}, 0, 0}));

TEST_F(SceneBase, OnlyTheBackKeyActsAndAnOverridingSceneOrOneWithoutAnExitStays) {
    Pond* p = open<Pond>();
    Director::getInstance()->queueKeyReleased(static_cast<int>(KeyCode::KEY_MENU));
    // 20 frames outlast Pond's 12-frame fade, so an exit wrongly taken would have changed the
    // scene name by then.
    game.step(20);
    EXPECT_EQ(p->backs, 0);
    EXPECT_EQ(game.sceneName(), "Pond");

    Meadow::ownBack = true;
    game.back();
    game.advance(0.5);
    EXPECT_EQ(p->backs, 1);
    EXPECT_EQ(game.sceneName(), "Pond");

    Meadow::ownBack = false;
    Meadow* m = open<Meadow>();  // declares no exit
    game.back();
    game.advance(0.5);
    // The key did arrive and was passed on to the base, which without a declared exit neither
    // plays a sound nor leaves.
    EXPECT_EQ(m->backs, 1);
    EXPECT_EQ(game.sceneName(), "Meadow");
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 0);
}

TEST_F(SceneBase, TheOverlayIsEmbeddedByOneCallAtItsZ) {
    struct Maze : Meadow {
        bool setUpScene() override {
            // Embedded during set-up, so the panel is already there when the scene is opened.
            embedOverlay(25);
            return Meadow::setUpScene();
        }
    };
    Maze* m = open<Maze>();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->panel(), nullptr);
    EXPECT_EQ(m->panel()->getParent(), m);
    EXPECT_EQ(m->panel()->getLocalZOrder(), 25);
    EXPECT_FALSE(m->panel()->levelDoneItem->isEnabled());
    // A scene that doesn't make the call has a null panel, so callers must check for it.
    EXPECT_EQ(open<Meadow>()->panel(), nullptr);
}

TEST(SceneryRows, APictureRowIsPlacedByTheWindowItsOwnSizeAndTheStretch) {
    Harness::Options o;
    o.frameSize = Size(1280, 960);  // no design size: both stretch ratios are 1.25
    Harness game(o);
    // The leaf's size is fixed before the rows are placed, because the title row's position is
    // worked out from it.
    Image::declareSolid("Leaf.png", 100, 60, 0, 200, 0, 255);
    struct Hill : GameLayer {
        std::vector<Sprite*> rows;
        bool setUpScene() override {
            using namespace scenery;
            // A coordinate is {share of the window, share of the picture's own size, points}. For
            // the title's leaf, x is 1280 - 0.5 * 100 = 1230 and y is 60 + 170 = 230. mid(-30)
            // counts from the window's middle: 640 - 30 = 610.
            static constexpr PictureRow kRows[] = {
                fullScreen("Sky.png"),
                // the title's right leaf: (winW − w/2, h + 170)
                {.file = "Leaf.png", .x = {1, -0.5f, 0}, .y = {0, 1, 170}},
                // the care scene's far trees: stretch × 0.9
                {.file = "Leaf.png", .x = at(154.5f), .y = at(467.5f), .scale = {0.9f, 0.9f}, .stretch = true},
                // the egg hub's back shell: anchor (0.5, 0), hidden, over the rest
                {.file = "Leaf.png", .x = mid(-30), .y = at(110), .anchor = {0.5f, 0}, .z = 4, .hidden = true},
                {.file = "Leaf.png", .x = at(0), .y = at(0), .anchor = {0, 0}, .scale = {-0.7f, 0.7f}},
            };
            // The sprites come back in row order, which lets the checks below pair them with the
            // expectations by index.
            rows = addPictures(kRows);
            return true;
        }
    };
    game.runScene(GameLayer::createSceneWith<Hill>());
    game.step();
    Hill* h = game.find<Hill>();
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->rows.size(), 5u);
    // Only rows that ask for the stretch are scaled by it: 0.9 * 1.25 = 1.125 for the far trees,
    // while the title's leaf stays at 1. A negative x scale mirrors the last row.
    struct Expect {
        Vec2 position, anchor;
        float sx, sy;
        int z;
        bool visible;
    } expect[] = {
        {{640, 480}, {0.5f, 0.5f}, 1.25f, 1.25f, 0, true},
        {{1230, 230}, {0.5f, 0.5f}, 1, 1, 0, true},
        {{154.5f, 467.5f}, {0.5f, 0.5f}, 1.125f, 1.125f, 0, true},
        {{610, 110}, {0.5f, 0}, 1, 1, 4, false},
        {{0, 0}, {0, 0}, -0.7f, 0.7f, 0, true},
    };
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Sprite* s = h->rows[i];
        EXPECT_EQ(s->getParent(), h);
        EXPECT_EQ(s->getPosition(), expect[i].position);
        EXPECT_EQ(s->getAnchorPoint(), expect[i].anchor);
        EXPECT_FLOAT_EQ(s->getScaleX(), expect[i].sx);
        EXPECT_FLOAT_EQ(s->getScaleY(), expect[i].sy);
        EXPECT_EQ(s->getLocalZOrder(), expect[i].z);
        EXPECT_EQ(s->isVisible(), expect[i].visible);
    }
    // Rows of one z are drawn in row order.
    std::vector<Node*> drawn = h->sortedChildren();
    EXPECT_EQ(drawn.front(), h->rows[0]);
    // Row 3 is drawn last because of its z of 4, although row 4 was added after it; being hidden
    // doesn't change its place in the order.
    EXPECT_EQ(drawn.back(), h->rows[3]);
    // This test has no fixture to clear the declared leaf afterwards, so it does so itself.
    Image::forgetDeclared();
}

} // namespace
