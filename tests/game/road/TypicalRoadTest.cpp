// The typical road of a child, end to end, on the bare game as the headless
// runner plays it: no skeletons (each is the empty stand-in) and no pictures
// (each is the placeholder) but the three stand-in strips of assets/standin,
// whose 1024-point width the train counts its screens by. The road: the title, Play, egg 1, six taps,
// the care scene's four steps, the diamond train, the pop back, the lit
// level-done button, ten balloons, Done, and the level list again.
//
// The road is also written out as a headless script (set DINO_WRITE_ROAD to a
// file name), which is the runner's built-in "typical" road.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "frame/GameApplication.h"
#include "frame/LevelComplete.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/harness/Harness.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/nodes/Sprite.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/MenuItemSprite.h"
#include "story/Care_View.h"
#include "story/Diamond_Collect.h"
#include "story/Egg_Crack_View.h"

using namespace platform;

namespace {

// Plays the road through the harness and writes down each command as the
// headless script would say it.
class Road {
public:
    explicit Road(Harness& g) : game(g) {}
    void wait(double s) {
        game.advance(s);
        script << "wait " << s << "\n";
    }
    void tap(Vec2 p) {
        p = Vec2(std::round(p.x), std::round(p.y));
        game.tap(p);
        script << "tap " << p.x << " " << p.y << "\n";
    }
    void drag(Vec2 a, Vec2 b, double s) {
        a = Vec2(std::round(a.x), std::round(a.y));
        b = Vec2(std::round(b.x), std::round(b.y));
        game.drag(a, b, s);
        script << "drag " << a.x << " " << a.y << " " << b.x << " " << b.y << " " << s << "\n";
    }
    void note(const std::string& text) { script << "# " << text << "\n"; }
    // Waits whole frames until `done` holds (at most `limit` seconds).
    bool waitUntil(const std::function<bool()>& done, double limit) {
        int frames = 0;
        while (!done() && frames < static_cast<int>(limit * 60)) {
            game.step();
            ++frames;
        }
        if (frames > 0) script << "wait " << frames / 60.0 << "\n";
        return done();
    }
    Harness& game;
    std::ostringstream script;
};

Vec2 onScreen(Node* n) {
    Rect r = n->getBoundingBox();
    return n->getParent()->convertToWorldSpace(Vec2(r.getMidX(), r.getMidY()));
}

TEST(TypicalRoad, FromTheTitleThroughEggOneToTheCelebrationAndBack) {
    Harness game;
    FileUtils::instance().addResourceRoot(DINO_SOURCE_DIR "/assets/standin");
    GameApplication::start();
    ASSERT_TRUE(game.launch());
    Road road(game);

    road.note("The title: Play");
    road.wait(1.5);
    road.tap(Vec2(552, 328));
    road.wait(4.0);
    ASSERT_EQ(game.sceneName(), "Level_Screen2");

    road.note("The third picture of the list: egg 1");
    road.tap(Vec2(507, 530));
    road.wait(1.2);
    ASSERT_EQ(game.sceneName(), "Egg_Crack_View");
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(ImageNo, 1);

    road.note("Six taps hatch the egg");
    auto* hub = game.find<Egg_Crack_View>();
    ASSERT_NE(hub, nullptr);
    Vec2 egg = onScreen(hub->eggSprite());
    for (int tap = 0; tap < 6; ++tap) {
        ASSERT_TRUE(road.waitUntil([&] { return hub->background()->getNumberOfRunningActions() == 0; }, 5));
        road.tap(egg);
    }
    ASSERT_TRUE(road.waitUntil([&] { return game.sceneName() == "Care_View"; }, 15));

    road.note("The care scene: meat, vegetables, the ball and the feather");
    auto* care = game.find<Care_View>();
    ASSERT_NE(care, nullptr);
    road.wait(5.0);
    auto thumb = [&](int k) { return care->thumbnail(k)->getPosition(); };
    road.drag(thumb(Care_View::kMeat), Vec2(300, 500), 0.2);
    road.wait(5.6);
    road.drag(thumb(Care_View::kVegetables), Vec2(300, 500), 0.2);
    road.wait(3.9);
    road.drag(thumb(Care_View::kBall), Vec2(300, 500), 0.2);
    road.wait(6.0);
    road.drag(thumb(Care_View::kFeather), Vec2(100, 700), 0.3);
    road.wait(4.0);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(care->stepDone(k)) << "care step " << k;

    road.note("The diamond button pushes the train; twelve diamonds into the carts");
    road.tap(thumb(Care_View::kDiamondGame));
    road.wait(1.1);
    ASSERT_EQ(game.sceneName(), "Diamond_Collect");
    auto* train = game.find<Diamond_Collect>();
    ASSERT_NE(train, nullptr);
    auto inView = [&] {
        int n = 0;
        for (int i = 0; i < Diamond_Collect::kDiamonds; ++i) {
            Sprite* d = train->diamond(i);
            n += d->isVisible() && d->getPositionX() >= 20 && d->getPositionX() <= 1004;
        }
        return n;
    };
    for (int guard = 0; guard < 200 && train->placedTotal() < Diamond_Collect::kDiamonds; ++guard) {
        int dragged = 0;
        for (int i = 0; i < Diamond_Collect::kDiamonds; ++i) {
            Sprite* d = train->diamond(i);
            float x = d->getPositionX();
            if (!d->isVisible() || x < 20 || x > 1004 || train->isMoving()) continue;
            road.drag(d->getPosition(), train->cartBox(d->getTag())->getPosition(), 0.1);
            ++dragged;
        }
        // Nothing to pick: wait for the train to bring the next batch in.
        if (dragged == 0) road.waitUntil([&] { return !train->isMoving() && inView() > 0; }, 12);
    }
    ASSERT_EQ(train->placedTotal(), Diamond_Collect::kDiamonds);
    EXPECT_TRUE(KeyValueStore::instance().getBoolForKey("diamond"));

    road.note("The pop back, and the lit level-done button");
    ASSERT_TRUE(road.waitUntil([&] { return game.sceneName() == "Care_View"; }, 10));
    road.wait(1.0);
    EXPECT_TRUE(care->isOpened());
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 1);
    road.tap(onScreen(care->panel()->levelDoneItem));
    road.wait(0.6);
    ASSERT_EQ(game.sceneName(), "LevelComplete");
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);

    road.note("Ten balloons, then Done");
    road.wait(9.5);
    auto* party = game.find<LevelComplete>();
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->balloonCount(), 111u);
    road.tap(onScreen(party->doneButton()));
    road.wait(1.5);
    ASSERT_EQ(game.sceneName(), "Level_Screen2");

    // What the child and the host saw.
    EXPECT_EQ(game.sceneHistory(),
              (std::vector<std::string>{"MainScreen", "Level_Screen2", "Egg_Crack_View", "Care_View",
                                        "Diamond_Collect", "Care_View", "LevelComplete", "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("diamond"));
    bool storedTrue = false;
    for (const auto& w : game.storeWrites()) storedTrue |= (w.key == "diamond" && w.value == 1);
    EXPECT_TRUE(storedTrue);
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 1);  // OpenSettingPanel reached once
    road.wait(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";

    if (const char* out = std::getenv("DINO_WRITE_ROAD")) std::ofstream(out) << road.script.str();
}

} // namespace
