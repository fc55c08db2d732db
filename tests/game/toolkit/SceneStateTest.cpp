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
#include <cmath>
#include <functional>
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
#include "platform/actions/Actions.h"
#include "platform/harness/SceneState.h"
#include "platform/nodes/Sprite.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "story/Care_View.h"
#include "story/Diamond_Collect.h"
#include "story/Egg_Crack_View.h"

using namespace platform;

namespace {

// The title's skeletons, with the animations its set-up and taps queue.
void installTitleSkeletons() {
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

namespace toolkitState {
// A small skeleton of its own for the fingerprint's test.
skeleton::SkeletonAnimation* skeleton() {
    fixtures::SkeletonFixture f;
    f.slot("Body").animation("Idle", 1.0);
    return skeleton::SkeletonAnimation::createWithData(f.build().release(), true);
}
} // namespace toolkitState

std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016" PRIx64, v);
    return buf;
}

class SceneState : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::egg::installSkeletons();
        installTitleSkeletons();
        fixtures::care::declarePictures();
    }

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

// The fingerprint itself: the same scene built twice is the same, and a
// single change of what the scene shows or plays is not.
TEST(SceneStateHash, OneChangeAnywhereChangesIt) {
    Harness game;
    auto build = [] {
        Scene* scene = Scene::create();
        Sprite* sky = Sprite::create("Sky.png");
        sky->setPosition(512, 384);
        scene->addChild(sky);
        auto* dino = toolkitState::skeleton();
        dino->addAnimation(0, "Idle", false);
        scene->addChild(dino, 2);
        return scene;
    };
    Scene* a = build();
    const uint64_t same = sceneStateHash(a);
    EXPECT_EQ(sceneStateHash(build()), same);
    EXPECT_NE(describeSceneState(a).find("picture=\"Sky.png\""), std::string::npos);

    Scene* c = nullptr;
    Sprite* sky = nullptr;
    skeleton::SkeletonAnimation* dino = nullptr;
    const std::function<void()> changes[] = {
        [&] { sky->setPositionX(std::nextafter(512.0f, 600.0f)); },
        [&] { sky->setTexture("Sky2.png"); },
        [&] { sky->setVisible(false); },
        [&] { sky->setOpacity(254); },
        [&] { sky->runAction(DelayTime::create(1)); },
        [&] { c->reorderChild(sky, 3); },
        [&] { dino->addAnimation(0, "Idle", false); },
        [&] { mHelper::hideSlot(dino, "Body"); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        c = build();
        sky = static_cast<Sprite*>(c->getChildren()[0]);
        dino = static_cast<skeleton::SkeletonAnimation*>(c->getChildren()[1]);
        changes[i]();
        EXPECT_NE(sceneStateHash(c), same);
    }
    game.audio().playEffect("Tap.mp3");
    const uint64_t once = audioLogHash(game.audio());
    game.audio().playEffect("Tap.mp3");
    EXPECT_NE(audioLogHash(game.audio()), once);
}

TEST_F(SceneState, Title) {
    launchTitle();
    game.advance(1.5);
    expectState("title-entry", 0x669e77cea151f30eull);
    game.tap(444.5f, 201);  // sound off
    game.advance(0.5);
    game.tap(662, 201);  // music off
    game.advance(0.5);
    game.tap(516, 500);  // the title dinosaur
    game.advance(0.6);
    game.back();
    game.step(3);
    expectState("title-taps", 0xad5d7abf7f704170ull, true);
}

TEST_F(SceneState, LevelList) {
    launchTitle();
    game.tap(552, 328);  // Play
    game.advance(4.0);
    expectState("list-intro", 0xf6ce6f0a5dfebb23ull);
    game.tap(507, 530);  // egg 1's picture
    game.advance(0.1);
    game.back();  // ignored while the press is busy
    game.step(2);
    expectState("list-press", 0xd15ae8a638f89016ull);
    game.advance(1.5);
    expectState("list-to-egg", 0x52f53fc499fcc7e3ull, true);
}

TEST_F(SceneState, LoadingScreen) {
    LevelScreenNo = 2;
    open(Loading_Screen::createScene());
    game.back();
    game.step(5);
    expectState("loading-wait", 0xcf74ec862eeed70dull);
    game.advance(1.5);
    expectState("loading-to-list", 0x35c36bee02757f15ull, true);
}

TEST_F(SceneState, Celebration) {
    launchTitle();
    Selectrd_Level = 3;
    Director::getInstance()->replaceScene(LevelComplete::createScene());
    game.step();
    auto* party = game.find<LevelComplete>();
    ASSERT_NE(party, nullptr);
    game.advance(2.0);
    expectState("party-balloons", 0xf696fd7330036f9dull);
    for (int tag = 110; tag >= 101; --tag) {
        if (Node* b = party->getChildByTag(tag)) {
            game.tap(centre(b));
            break;
        }
    }
    game.step(10);
    expectState("party-pop", 0xf358b905762e346cull);
    for (int i = 0; i < 900 && party->lock()->getOpacity() == 255; ++i) game.step();
    game.advance(1.5);
    expectState("party-popup", 0x96e53425d1e5cc4cull);
    game.tap(centre(party->doneButton()));
    game.advance(1.5);
    expectState("party-done", 0x7234a8ceb3ea752cull, true);
}

// Each egg, and a number that names none; the taps hatch it to its laugh.
class EggHubState : public SceneState, public ::testing::WithParamInterface<int> {};

TEST_P(EggHubState, HatchesTheSameWay) {
    const uint64_t start[7] = {0x5219aee8413ba417ull, 0x7cf23d4ccbca85daull, 0xb11fddce71141508ull,
                               0x9ba4afdd1f96a8b0ull, 0x90aa8bdb15564f73ull, 0x06311e1f47f2b29cull,
                               0x0e02ac236204c39eull};
    const uint64_t hatched[7] = {0x79222077ef98c867ull, 0xfbf4f16ec88b0a7bull, 0x09692b6d3872dd29ull,
                                 0x0b09c2eb5a9b02c4ull, 0x4c86617637a2667aull, 0xd853091423830a86ull,
                                 0x6cfc86bf7d8b4635ull};
    const int egg = GetParam();
    const std::string name = "egg-" + std::to_string(egg);
    ImageNo = egg;
    open(Egg_Crack_View::createScene());
    game.step(40);
    expectState(name + "-start", start[egg]);
    // With no egg the hub has already left through the loading screen (for the world map).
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
    expectState("care-walked-in", 0xd15d2fdbfc4823b6ull);
    auto thumb = [care](int k) { return care->thumbnail(k)->getPosition(); };
    game.drag(thumb(Care_View::kMeat), {300, 500}, 0.2);
    game.advance(5.6);
    game.drag(thumb(Care_View::kVegetables), {700, 500}, 0.2);
    game.advance(1.0);
    expectState("care-fed", 0xc8667200b7d3fe4dull);
    game.advance(3.0);
    game.drag(thumb(Care_View::kBall), {300, 500}, 0.2);
    game.advance(6.0);
    Vec2 dino = care->dinosaur()->getPosition();
    game.drag({thumb(Care_View::kFeather), dino + Vec2(40, 100), dino + Vec2(80, 140)}, 0.5);
    game.advance(0.5);
    expectState("care-tickled", 0xdbdf979e1a218109ull);
    game.back();
    game.advance(1.5);
    expectState("care-left", 0x11140738e23cf955ull, true);
}

TEST_F(SceneState, DiamondTrain) {
    auto* train = open<Diamond_Collect>(Diamond_Collect::createScene());
    ASSERT_NE(train, nullptr);
    game.step(30);
    expectState("train-start", 0x714761beccc17a7full);
    ASSERT_TRUE(fixtures::care::playTrain(game, train));
    game.advance(2.0);
    expectState("train-done", 0x42f1355b0e6d1241ull, true);
}

} // namespace
