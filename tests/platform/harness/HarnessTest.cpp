/*
 * Plays a tiny game through the Harness the way a child would, with taps, drags, the back key and
 * trips to the background, and checks what the game and the harness recorded. Input goes through
 * the harness to the listeners of the running Board, which counts it in public fields that the
 * tests read back. Sound, storage and frame counts are read from the harness and the platform's
 * singletons. Each test makes its Harness first, then the application if it needs one, and
 * launches before it looks for the Board.
 */
#include <gtest/gtest.h>

#include "platform/audio/SimpleAudio.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/harness/Harness.h"
#include "platform/store/KeyValueStore.h"

using namespace platform;

namespace {

// A one-screen game: a touch that begins on the left half stores a flag and
// plays a sound; the back key moves on to a second screen.
class Board : public Layer {
public:
    static Scene* createScene() {
        Scene* s = Scene::create();
        auto* layer = createWith<Board>();
        s->addChild(layer);
        return s;
    }
    bool init() override {
        Layer::init();
        auto* touch = EventListenerTouchOneByOne::create();
        touch->setSwallowTouches(true);
        touch->onTouchBegan = [this](Touch* t, Event*) {
            // Returning false leaves the touch unclaimed, so its later moves and its end do not
            // come here and taps and path stay as they were. An x of exactly 512 is still claimed.
            if (t->getLocation().x > 512) return false;
            path.push_back(t->getLocation());
            return true;
        };
        touch->onTouchMoved = [this](Touch* t, Event*) { path.push_back(t->getLocation()); };
        touch->onTouchEnded = [this](Touch*, Event*) {
            ++taps;
            KeyValueStore::instance().setBoolForKey("diamond", true);
            SimpleAudio::instance().playEffect("Tap.mp3");
        };
        touch->onTouchCancelled = [this](Touch*, Event*) { ++cancels; };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, this);
        auto* keys = EventListenerKeyboard::create();
        // Acts on the release, so one press and release changes the screen once. The second screen
        // is a fresh Board with zero counts.
        keys->onKeyReleased = [](KeyCode k, Event*) {
            if (k == KeyCode::KEY_BACK) Director::getInstance()->replaceScene(Board::createScene());
        };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }
    int taps = 0;
    int cancels = 0;
    std::vector<Vec2> path;
};

class DemoApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        SimpleAudio::instance().playBackgroundMusic("Main_BG.mp3", true);
        Director::getInstance()->runWithScene(Board::createScene());
        return true;
    }
    void applicationDidEnterBackground() override {
        Director::getInstance()->stopAnimation();
        SimpleAudio::instance().pauseBackgroundMusic();
    }
    void applicationWillEnterForeground() override {
        Director::getInstance()->startAnimation();
        SimpleAudio::instance().resumeBackgroundMusic();
    }
};

TEST(Harness, DrivesAGameLikeAChild) {
    Harness game;
    // launch() is handed no application, so this object has to exist before the call.
    DemoApp app;
    ASSERT_TRUE(game.launch());
    EXPECT_EQ(game.sceneName(), "Board");
    EXPECT_EQ(game.audio().musicFile(), "Main_BG.mp3");

    game.tap(700, 300);  // right half: nobody claims it
    auto* board = game.find<Board>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->taps, 0);
    game.tap(100, 300);
    EXPECT_EQ(board->taps, 1);
    ASSERT_EQ(game.storeWrites().size(), 1u);
    EXPECT_EQ(game.storeWrites()[0].key, "diamond");
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 1);

    // Drops the point left by the tap at (100, 300), so that index 0 below is the start of the
    // drag.
    board->path.clear();
    game.drag(Vec2(100, 100), Vec2(100, 400), 0.5);
    ASSERT_GE(board->path.size(), 30u);
    EXPECT_FLOAT_EQ(board->path.back().y, 400);
    // Half a second is 30 steps at 60 frames a second. Entry 0 is the touch going down, so entry
    // 15 lies 15 steps on: 100 + 300 * 15 / 30 = 250.
    EXPECT_FLOAT_EQ(board->path[15].y, 100 + 300 * 15.0f / 30.0f);

    game.back();
    EXPECT_EQ(game.sceneHistory(), (std::vector<std::string>{"Board", "Board"}));
    // Both screens have the same name, so only the address tells them apart. The old pointer is
    // compared here, not read.
    EXPECT_NE(game.find<Board>(), board);
}

TEST(Harness, BackgroundCancelsTheHeldTouchAndFreezesTime) {
    Harness game;
    DemoApp app;
    game.launch();
    auto* board = game.find<Board>();
    game.touchDown(Vec2(100, 100));
    game.toBackground();
    EXPECT_EQ(board->cancels, 1);
    EXPECT_FALSE(game.audio().isBackgroundMusicPlaying());
    // Read after the move to the background, so that frames run on the way there do not count.
    uint64_t frames = Director::getInstance()->getTotalFrames();
    game.advance(1.0);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);
    game.toForeground();
    EXPECT_TRUE(game.audio().isBackgroundMusicPlaying());
    game.advance(0.5);
    // 0.5 s gives 30 frames; the second spent in the background is not caught up.
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames + 30);
}

TEST(Harness, EachHarnessStartsFromNothing) {
    {
        Harness first;
        KeyValueStore::instance().setBoolForKey("diamond", true);
        // Flushed so that the test covers a flag already written out, not just one waiting to be
        // saved.
        KeyValueStore::instance().flush();
    }
    Harness second;
    EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("diamond"));
    EXPECT_EQ(second.sceneName(), "");
}

} // namespace
