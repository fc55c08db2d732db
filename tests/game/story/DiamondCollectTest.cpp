#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "fixtures/care_support.h"
#include "frame/SharedState.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/store/KeyValueStore.h"
#include "story/Care_View.h"
#include "story/Diamond_Collect.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;
using fixtures::care::centre;

namespace {

// The x of each diamond within its batch's screen, by batch size; all lie at y 80.
const float kOffsets[4][4] = {
    {512},
    {300, 750},
    {230, 525, 820},
    {190, 420, 650, 880},
};
// The drop target of each colour (1 red, 2 purple, 3 blue): its tag and place.
struct Box {
    int tag;
    Vec2 at;
};
const Box kBoxes[4] = {{}, {101, {501.5f, 208.5f}}, {102, {318, 208.5f}}, {103, {137, 208.5f}}};

std::string playing(SkeletonAnimation* s) {
    auto* e = s->getCurrent(0);
    return e ? e->getAnimation()->name() : "";
}

// Times "diamond" was stored as true (the level list stores false).
int diamondWrites(const Harness& game) {
    int n = 0;
    for (const auto& w : game.storeWrites()) n += w.key == "diamond" && w.isBool && w.value == 1;
    return n;
}

class Train : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::care::installSkeletons();
        fixtures::care::declarePictures();
    }

    // The train pushed over a bare scene; `batchDraws` script the batch sizes.
    void start(const std::vector<uint32_t>& batchDraws = {}) {
        if (!batchDraws.empty()) Random::setSource(fixtures::care::scripted(fixtures::care::trainDraws(batchDraws)));
        Scene* under = Scene::create();
        under->setSceneName("Under");
        game.runScene(under);
        game.step();
        Director::getInstance()->pushScene(Diamond_Collect::createScene());
        game.step();
        train = game.find<Diamond_Collect>();
        ASSERT_NE(train, nullptr);
        ASSERT_EQ(game.sceneName(), "Diamond_Collect");
    }
    // From the care scene, as the child gets there: its diamond button.
    void startFromCare() {
        game.runScene(Care_View::createScene());
        game.step();
        game.advance(5.0);
        game.tap(530, 65);
        game.advance(1.1);
        train = game.find<Diamond_Collect>();
        ASSERT_NE(train, nullptr);
    }
    void dragTo(int i, Vec2 to) { game.drag(train->diamond(i)->getPosition(), to, 0.1); }
    void place(int i) { dragTo(i, kBoxes[train->diamond(i)->getTag()].at); }
    // Steps until the train stands again; the frames it took.
    int walk() {
        int frames = 0;
        while (train->isMoving() && frames < 2000) game.step(), ++frames;
        return frames;
    }
    void expectBatchInPlace(int first, int size) {
        for (int j = 0; j < size; ++j) {
            EXPECT_EQ(train->diamond(first + j)->getPosition(), Vec2(kOffsets[size - 1][j], 80))
                << "diamond " << first + j;
        }
    }
    // Steps until `done` holds, at most `frames` frames; whether it came.
    bool stepUntil(const std::function<bool()>& done, int frames) {
        for (int f = 0; f < frames && !done(); ++f) game.step();
        return done();
    }

    Harness game;
    Diamond_Collect* train = nullptr;
};

// --- set-up ---------------------------------------------------------------

struct Batches {
    const char* name;
    uint32_t seed;
    std::vector<uint32_t> draws;  // scripted batch draws; empty: the seeded source
    std::vector<int> sizes;       // expected; empty: any that add up
};
const Batches kBatches[] = {
    {"Seed1", 1, {}, {}},
    {"Seed7", 7, {}, {}},
    {"Seed2024", 2024, {}, {}},
    {"ALastDrawIsCut", 0, {2, 3, 0, 1, 2}, {3, 4, 1, 2, 2}},
    {"AllFours", 0, {3, 3, 3}, {4, 4, 4}},
    {"AllOnes", 0, std::vector<uint32_t>(12, 4), std::vector<int>(12, 1)},
};

class TrainBatches : public Train, public ::testing::WithParamInterface<Batches> {};

TEST_P(TrainBatches, TwelveDiamondsLieInBatchesOneScreenApart) {
    const Batches& b = GetParam();
    if (b.draws.empty()) Random::seed(b.seed);
    start(b.draws);
    const std::vector<int>& sizes = train->batchSizes();
    if (!b.sizes.empty()) {
        EXPECT_EQ(sizes, b.sizes);
    }
    EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), 0), 12);
    int perColour[4] = {};
    int next = 0;
    for (size_t k = 0; k < sizes.size(); ++k) {
        ASSERT_GE(sizes[k], 1);
        ASSERT_LE(sizes[k], 4);
        for (int j = 0; j < sizes[k]; ++j, ++next) {
            Sprite* d = train->diamond(next);
            EXPECT_EQ(d->getPosition(), Vec2(1024.0f * k + kOffsets[sizes[k] - 1][j], 80));
            ASSERT_GE(d->getTag(), 1);
            ASSERT_LE(d->getTag(), 3);
            ++perColour[d->getTag()];
        }
    }
    EXPECT_EQ(perColour[1], 4);
    EXPECT_EQ(perColour[2], 4);
    EXPECT_EQ(perColour[3], 4);
    // The boxes stand where the carts are, one a colour.
    std::vector<Sprite*> boxes;
    for (Node* n : train->getChildren())
        if (n->getTag() >= 101 && n->getTag() <= 103) boxes.push_back(static_cast<Sprite*>(n));
    ASSERT_EQ(boxes.size(), 3u);
    for (Sprite* b : boxes) {
        EXPECT_EQ(b->getPosition(), kBoxes[b->getTag() - 100].at) << b->getTag();
        EXPECT_EQ(b->getLocalZOrder(), -1);
    }
    // The hint hand shows the first diamond's way to its own cart, over and over.
    const Box& box = kBoxes[train->diamond(0)->getTag()];
    const Vec2 from(train->diamond(0)->getPositionX() + 30, 30), to = box.at + Vec2(30, -50);
    // It comes from the diamond, reaches the cart, and starts again.
    int legs = 0;
    for (int f = 0; f < 150 && legs < 3; ++f) {
        game.step();
        const Vec2 p = train->hand()->getPosition();
        if ((legs % 2 == 0 && p == from) || (legs % 2 == 1 && p == to)) ++legs;
    }
    EXPECT_EQ(legs, 3);
    EXPECT_GT(train->hand()->getNumberOfRunningActions(), 0u);  // for as long as nobody picks
}

INSTANTIATE_TEST_SUITE_P(Draws, TrainBatches, ::testing::ValuesIn(kBatches),
                         [](const auto& info) { return std::string(info.param.name); });

// --- sorting ----------------------------------------------------------------

TEST_F(Train, AWrongDropSendsTheDiamondBackAndChangesNothing) {
    start({3, 3, 3});
    const int colour = train->diamond(0)->getTag();
    const Vec2 home = train->diamond(0)->getPosition();
    const Vec2 wrong[] = {kBoxes[colour % 3 + 1].at, Vec2(800, 500)};
    for (const Vec2& to : wrong) {
        SCOPED_TRACE(to.x);
        dragTo(0, to);
        EXPECT_EQ(game.audio().effectsPlayed("Diamond_Wrong.mp3"), to.x == 800 ? 2 : 1);
        EXPECT_FALSE(train->diamond(0)->isVisible());
        EXPECT_EQ(train->placedTotal(), 0);
        EXPECT_EQ(train->placedInBatch(), 0);
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(train->cart(c)->getTag(), 0);
        EXPECT_LT(train->dragCopy()->getPositionX(), 0);
        game.advance(0.2);
        EXPECT_TRUE(train->diamond(0)->isVisible());
        EXPECT_EQ(train->diamond(0)->getPosition(), home);
    }
    EXPECT_FALSE(train->hand()->isVisible());  // gone for good at the first pick
    EXPECT_EQ(train->hand()->getNumberOfRunningActions(), 0u);
    place(0);
    EXPECT_EQ(train->placedTotal(), 1);
    EXPECT_EQ(train->cart(colour)->getTag(), 1);
    EXPECT_EQ(playing(train->cart(colour)), "Fill_1");
    EXPECT_EQ(game.audio().effectsPlayed("Diamond_Put.mp3"), 1);
}

TEST_F(Train, ACancelledDragEndsWhereTheFingerWasAndNextIsNoTap) {
    start({3, 3, 3});  // sizes 4, 4, 4
    auto cancel = [&] {
        game.toBackground();
        game.toForeground();
    };
    // Off every cart: the diamond goes back to its place.
    const Vec2 home = train->diamond(0)->getPosition();
    game.touchDown(home);
    game.touchMove({800, 500});
    cancel();
    EXPECT_EQ(game.audio().effectsPlayed("Diamond_Wrong.mp3"), 1);
    EXPECT_LT(train->dragCopy()->getPositionX(), 0);
    game.advance(0.25);
    EXPECT_TRUE(train->diamond(0)->isVisible());
    EXPECT_EQ(train->diamond(0)->getPosition(), home);
    EXPECT_EQ(train->placedTotal(), 0);
    // Over its own cart: it is put in.
    const int colour = train->diamond(1)->getTag();
    game.touchDown(train->diamond(1)->getPosition());
    game.touchMove(kBoxes[colour].at);
    cancel();
    EXPECT_EQ(train->placedTotal(), 1);
    EXPECT_EQ(train->cart(colour)->getTag(), 1);
    EXPECT_FALSE(train->diamond(1)->isVisible());
    // Nothing in the hand, the finger on Next: the train stays.
    const int taps = game.audio().effectsPlayed("Tap.mp3");
    game.touchDown(centre(train->nextButton()));
    cancel();
    game.step(2);
    EXPECT_EQ(game.sceneName(), "Diamond_Collect");
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), taps);
    // A picked diamond is picked once: a new touch picks the next.
    place(2);
    EXPECT_EQ(train->placedTotal(), 2);
}

TEST_F(Train, APutIsPraisedOnAnEvenDrawWithOneOfTenVoices) {
    // Per put: a draw, even for a voice, then the voice's draw (% 10 + 1).
    std::vector<uint32_t> draws = fixtures::care::trainDraws({3, 3, 3});
    for (uint32_t d : {0u, 10u, 2u, 19u, 1u}) draws.push_back(d);
    Random::setSource(fixtures::care::scripted(draws));
    start();
    auto voices = [&] {
        int n = 0;
        for (int k = 1; k <= 10; ++k) n += game.audio().effectsPlayed("Snd" + std::to_string(k) + ".mp3");
        return n;
    };
    place(0);
    EXPECT_EQ(game.audio().effectsPlayed("Snd1.mp3"), 1);
    place(1);
    EXPECT_EQ(game.audio().effectsPlayed("Snd10.mp3"), 1);
    place(2);  // an odd draw: no voice
    EXPECT_EQ(voices(), 2);
    EXPECT_EQ(train->placedTotal(), 3);
}

TEST_F(Train, AFullBatchWalksTheTrainOneScreenTo512FramesOfScrolling) {
    start({0, 3, 3, 3});  // sizes 1, 4, 4, 3
    const int colour = train->diamond(0)->getTag();
    place(0);
    EXPECT_EQ(train->currentBatch(), 1);
    EXPECT_EQ(playing(train->engine()), "Walk");
    EXPECT_EQ(playing(train->cart(colour)), "Fill_1_Idle");
    EXPECT_EQ(playing(train->cart(colour % 3 + 1)), "Blank");
    const unsigned walkSound = train->walkSoundId();
    EXPECT_TRUE(game.audio().isEffectPlaying(walkSound));

    // The scrolling starts on the frame after the drop; 512 frames of 2 px bring batch 1 in.
    EXPECT_EQ(train->diamond(1)->getPositionX(), 1024 + 190);
    game.step(511);
    EXPECT_TRUE(train->isMoving());
    game.step();
    EXPECT_FALSE(train->isMoving());
    EXPECT_EQ(train->screensScrolled(), 1);
    expectBatchInPlace(1, 4);
    EXPECT_FALSE(game.audio().isEffectLive(walkSound));
    EXPECT_EQ(train->walkSoundId(), 0u);
    EXPECT_EQ(playing(train->engine()), "Idle");
    EXPECT_EQ(playing(train->cart(colour)), "Idle_1");
    EXPECT_EQ(playing(train->cart(colour % 3 + 1)), "Idle_Blank");
    game.step(30);
    expectBatchInPlace(1, 4);  // standing
}

TEST_F(Train, ABatchFinishedOnTheWaySendsTheTrainOnToTheNext) {
    start({0, 3, 3, 3});  // sizes 1, 4, 4, 3
    place(0);
    // Batch 1 slides into view while the train walks.
    ASSERT_TRUE(stepUntil([&] { return train->diamond(4)->getPositionX() <= 960; }, 600));
    for (int i = 1; i <= 4; ++i) place(i);
    EXPECT_EQ(train->currentBatch(), 2);
    EXPECT_EQ(train->placedTotal(), 5);
    EXPECT_TRUE(train->isMoving());
    EXPECT_LT(train->screensScrolled(), 1);
    ASSERT_LT(walk(), 2000);
    EXPECT_EQ(train->screensScrolled(), 2);
    expectBatchInPlace(5, 4);
    EXPECT_EQ(game.audio().effectsPlayed("Dino_Walk_Train.mp3"), 1);  // one walk sound all the way
}

TEST_F(Train, TheTwelfthDiamondStoresTheFinishAndPopsSixSecondsLater) {
    start();
    ASSERT_TRUE(fixtures::care::playTrain(game, train));
    EXPECT_EQ(diamondWrites(game), 1);
    EXPECT_TRUE(KeyValueStore::instance().getBoolForKey("diamond"));
    EXPECT_EQ(playing(train->engine()), "Trolly_Eject");
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(train->cart(c)->getTag(), 4);
        EXPECT_EQ(playing(train->cart(c)), "Idle_4");
    }
    EXPECT_NE(game.find<ParticleSystem>(), nullptr);
    EXPECT_FALSE(train->isMoving());
    game.advance(5.9);
    EXPECT_EQ(game.sceneName(), "Diamond_Collect");
    EXPECT_EQ(game.audio().effectsPlayed("Dimond_Done.mp3"), 3);
    game.advance(0.15);
    EXPECT_EQ(game.sceneName(), "Under");
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u);
}

// --- leaving early ----------------------------------------------------------

TEST_F(Train, NextPopsBackToTheCareSceneWithoutFinishing) {
    startFromCare();
    for (int i = 0; i < train->batchSizes()[0]; ++i) place(i);
    game.step(5);
    ASSERT_TRUE(train->isMoving());
    const int taps = game.audio().effectsPlayed("Tap.mp3");
    game.tap(centre(train->nextButton()));
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), taps + 1);
    EXPECT_EQ(game.sceneName(), "Care_View");
    EXPECT_EQ(game.audio().liveEffectCount(), 1);  // only the tap: the walk sound is stopped
    EXPECT_EQ(diamondWrites(game), 0);
    auto* care = game.find<Care_View>();
    ASSERT_NE(care, nullptr);
    game.advance(0.5);
    EXPECT_FALSE(care->isOpened());
    EXPECT_EQ(care->background()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("diamond"));
}

TEST_F(Train, TheBackKeyLeavesForTheListAndLeavesNoPausedSceneBehind) {
    LevelScreenNo = 2;  // as on every road from the title's Play
    startFromCare();
    place(0);
    const int taps = game.audio().effectsPlayed("Tap.mp3");
    game.back();
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), taps + 1);
    game.advance(0.3);
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u);
    game.advance(1.5);
    EXPECT_EQ(game.sceneName(), "Level_Screen2");
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u);
    const auto& history = game.sceneHistory();
    EXPECT_EQ(std::count(history.begin(), history.end(), "Care_View"), 1);  // never returned to
    EXPECT_EQ(diamondWrites(game), 0);
}

} // namespace
