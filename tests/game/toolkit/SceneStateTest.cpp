// Every scene, driven the way a child plays it on a fixed seed, leaves the
// same state after the same frames: the nodes, their looks and actions, the
// skeletons' queues, the sounds and the random source's position. The values
// were taken from the scenes as they were before they stood on the shared
// scene base and its helpers, so a helper that draws in another order, adds
// a node elsewhere or starts something a frame later fails here.
//
// With DINO_STATE_DUMP=<folder> each checkpoint also writes its state as
// text (<folder>/<checkpoint>.txt), to see what differs.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fixtures/care_support.h"
#include "fixtures/egg_support.h"
#include "fixtures/skeleton_fixtures.h"
#include "frame/GameApplication.h"
#include "frame/LevelComplete.h"
#include "frame/Loading_Screen.h"
#include "frame/MainScreen.h"
#include "frame/SharedState.h"
#include "frame/mHelper.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/harness/Harness.h"
#include "platform/harness/SceneState.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "story/Care_View.h"
#include "story/Diamond_Collect.h"
#include "story/Egg_Crack_View.h"

using namespace platform;

namespace {

// The title's skeletons, with the animations its set-up and taps queue.
void primeTitleSkeletons() {
    static bool done = false;
    if (done) return;
    done = true;
    fixtures::SkeletonFixture title;
    title.slot("Body").animation("Entry", 1.2).animation("Idle", 1.0).animation("Tap", 0.8);
    title.installFiles("Dino_Title");
    mHelper::createAnimation("Dino_Title.json", "Dino_Title.atlas", 1);
    fixtures::SkeletonFixture decor;
    decor.slot("Body").slot("Shadow_Level").animation("Level_Idle", 0.9).animation("Level_Tap", 1.1);
    for (const char* base : {"Dino_Fly", "Dino_Water", "Dino_Purple", "Dino_Blue", "Dino_Fish"}) {
        decor.installFiles(base);
        mHelper::createAnimation(std::string(base) + ".json", std::string(base) + ".atlas", 1);
    }
    AutoreleasePool::instance().clear();
}

struct Skeletons : ::testing::Environment {
    void SetUp() override {
        fixtures::egg::primeSkeletons();
        primeTitleSkeletons();
    }
};
[[maybe_unused]] auto* const kSkeletons = ::testing::AddGlobalTestEnvironment(new Skeletons);

std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016" PRIx64, v);
    return buf;
}

class SceneState : public ::testing::Test {
protected:
    void SetUp() override {
        resetSharedState();
        fixtures::care::declarePictures();
    }
    void TearDown() override { fixtures::care::forgetPictures(); }

    void launchTitle() {
        GameApplication::start();
        game.launch();
    }
    // Runs the scene and returns its layer of class T (nullptr when it has none).
    template <typename T = Node>
    T* open(Scene* scene) {
        game.runScene(scene);
        game.step();
        return game.find<T>();
    }
    // The running scene, the sounds and the tracks so far; at the last
    // checkpoint of a test also the random source's next draw.
    void expectState(const std::string& checkpoint, uint64_t expected, bool last = false) {
        const Node* scene = game.scene();
        uint64_t h = sceneStateHash(scene);
        h = fnv1a(&h, sizeof h, audioLogHash(game.audio()));
        h = fnv1a(&h, sizeof h, audioLogHash(game.tracks()));
        if (last) {
            uint32_t draw = Random::next();
            h = fnv1a(&draw, sizeof draw, h);
        }
        if (const char* dir = std::getenv("DINO_STATE_DUMP"))
            std::ofstream(std::string(dir) + "/" + checkpoint + ".txt") << describeSceneState(scene);
        EXPECT_EQ(hex(h), hex(expected)) << checkpoint;
    }
    Vec2 centre(const Node* n) const {
        Rect r = n->getBoundingBox();
        return Vec2(r.getMidX(), r.getMidY());
    }

    Harness game;
};

TEST_F(SceneState, Title) {
    launchTitle();
    game.advance(1.5);
    expectState("title-entry", 0xffb10e04c7320048ull);
    game.tap(444.5f, 201);  // sound off
    game.advance(0.5);
    game.tap(662, 201);  // music off
    game.advance(0.5);
    game.tap(516, 500);  // the title dinosaur
    game.advance(0.6);
    game.back();
    game.step(3);
    expectState("title-taps", 0x7ac173dd1f8d9968ull, true);
}

TEST_F(SceneState, LevelList) {
    launchTitle();
    game.tap(552, 328);  // Play
    game.advance(4.0);
    expectState("list-intro", 0x814ca3bb24943aedull);
    game.tap(507, 530);  // egg 1's picture
    game.advance(0.1);
    game.back();  // ignored while the press is busy
    game.step(2);
    expectState("list-press", 0x4e301c88c4d3e623ull);
    game.advance(1.5);
    expectState("list-to-egg", 0xd2d47d9318a65381ull, true);
}

TEST_F(SceneState, LoadingScreen) {
    LevelScreenNo = 2;
    open(Loading_Screen::createScene());
    game.back();
    game.step(5);
    expectState("loading-wait", 0x0c485a06ccc20748ull);
    game.advance(1.5);
    expectState("loading-to-list", 0xe4091ff14d557a8bull, true);
}

TEST_F(SceneState, Celebration) {
    launchTitle();
    Selectrd_Level = 3;
    Director::getInstance()->replaceScene(LevelComplete::createScene());
    game.step();
    auto* party = game.find<LevelComplete>();
    ASSERT_NE(party, nullptr);
    game.advance(2.0);
    expectState("party-balloons", 0xf307f9f0b5907f66ull);
    for (int tag = 110; tag >= 101; --tag) {
        if (Node* b = party->getChildByTag(tag)) {
            game.tap(centre(b));
            break;
        }
    }
    game.step(10);
    expectState("party-pop", 0x22c8c0a751e619b2ull);
    for (int i = 0; i < 900 && party->lock()->getOpacity() == 255; ++i) game.step();
    game.advance(1.5);
    expectState("party-popup", 0x8c9612e79e345eebull);
    game.tap(centre(party->doneButton()));
    game.advance(1.5);
    expectState("party-done", 0xa3c0f16e29a85f9full, true);
}

// Each egg, and a number that names none; the taps hatch it to its laugh.
class EggHubState : public SceneState, public ::testing::WithParamInterface<int> {};

TEST_P(EggHubState, HatchesTheSameWay) {
    const uint64_t start[7] = {0xa41a204567e0b044ull, 0xa807ccff3895be5aull, 0x402247cf616d2724ull,
                               0xfd700eba352cb78bull, 0x5b12f82acdaf7babull, 0x167c72630adb7589ull,
                               0x09391f00c14a113aull};
    const uint64_t hatched[7] = {0x03fb3b62a6b6ae92ull, 0x4410cc89766eeb17ull, 0xec2c89b24fc812e2ull,
                                 0x0529443015d0cebbull, 0x244edf05368746d4ull, 0x7cced65f5d89ca53ull,
                                 0x3aac44560c47c600ull};
    const int egg = GetParam();
    const std::string name = "egg-" + std::to_string(egg);
    ImageNo = egg;
    open(Egg_Crack_View::createScene());
    game.step(40);
    expectState(name + "-start", start[egg]);
    // With no egg the hub has already left for the loading screen.
    if (auto* hub = game.find<Egg_Crack_View>(); hub && hub->eggSprite()) {
        for (int tap = 0; tap < 6; ++tap) {
            game.tap(centre(hub->eggSprite()));
            game.advance(0.5);
        }
        game.advance(3.5);
    } else {
        game.advance(1.0);
    }
    expectState(name + "-hatched", hatched[egg], true);
}
INSTANTIATE_TEST_SUITE_P(Eggs, EggHubState, ::testing::Range(0, 7));

TEST_F(SceneState, CareScene) {
    auto* care = open<Care_View>(Care_View::createScene());
    ASSERT_NE(care, nullptr);
    game.advance(5.0);
    expectState("care-walked-in", 0x321e31fba6fada43ull);
    auto thumb = [care](int k) { return care->thumbnail(k)->getPosition(); };
    game.drag(thumb(Care_View::kMeat), {300, 500}, 0.2);
    game.advance(5.6);
    game.drag(thumb(Care_View::kVegetables), {700, 500}, 0.2);
    game.advance(1.0);
    expectState("care-fed", 0x56c3a1313b4a0046ull);
    game.advance(3.0);
    game.drag(thumb(Care_View::kBall), {300, 500}, 0.2);
    game.advance(6.0);
    Vec2 dino = care->dinosaur()->getPosition();
    game.drag({thumb(Care_View::kFeather), dino + Vec2(40, 100), dino + Vec2(80, 140)}, 0.5);
    game.advance(0.5);
    expectState("care-tickled", 0x6d21502a30707825ull);
    game.back();
    game.advance(1.5);
    expectState("care-left", 0xd189c3d798c7d736ull, true);
}

TEST_F(SceneState, DiamondTrain) {
    auto* train = open<Diamond_Collect>(Diamond_Collect::createScene());
    ASSERT_NE(train, nullptr);
    game.step(30);
    expectState("train-start", 0x5725c42c56f2a2f3ull);
    ASSERT_TRUE(fixtures::care::playTrain(game, train));
    game.advance(2.0);
    expectState("train-done", 0x7b52cddad72491aeull, true);
}

} // namespace
