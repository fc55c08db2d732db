#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixtures/care_support.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/harness/Harness.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/MenuItemSprite.h"
#include "story/Care_View.h"
#include "story/Diamond_Collect.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

// Gives an empty string when track 0 has no entry, so a comparison with an animation name fails
// plainly instead of reading through null.
std::string playing(SkeletonAnimation* s) {
    auto* e = s->getCurrent(0);
    return e ? e->getAnimation()->name() : "";
}
// An empty track counts as not looping.
bool loops(SkeletonAnimation* s) {
    auto* e = s->getCurrent(0);
    return e && e->getLoop();
}
// Frames a t-second action takes (its last step lands within 1e-9 s).
int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 60 - 1e-6)); }

class CareScene : public ::testing::Test {
protected:
    // Runs before each test body, so the skeletons and pictures are in place before the scene that
    // uses them is created. The scene itself is left to start() or to the test, because some tests
    // look at the walk-in.
    void SetUp() override {
        fixtures::care::installSkeletons();
        fixtures::care::declarePictures();
    }

    // The scene after its 5 s walk-in: the dinosaur at the food spot, the panel up.
    void start(bool diamondStored = false) {
        // The flag has to be in the store before the scene is created: a scene that begins with it
        // counts the train as done and asks for just the four care steps.
        if (diamondStored) {
            KeyValueStore::instance().setBoolForKey("diamond", true);
            KeyValueStore::instance().flush();
        }
        game.runScene(Care_View::createScene());
        game.step();
        care = game.find<Care_View>();
        ASSERT_NE(care, nullptr);
        game.advance(5.0);
    }
    // Read anew on each call, because the thumbnails lie below the screen's edge until the panel
    // has slid up; a position taken earlier would miss them.
    Vec2 thumb(int k) { return care->thumbnail(k)->getPosition(); }
    // Drags item k out of the panel and lets go at `to`.
    void drop(int k, Vec2 to) { game.drag(thumb(k), to, 0.2); }
    // The feather taken round the dinosaur, along the bottom and up the left edge.
    void featherAway(Vec2 to) { game.drag({thumb(Care_View::kFeather), Vec2(to.x, 65), to}, 0.3); }
    // The scene's lock shows as an action running on the background node. The 1.3 s wait around
    // the diamond train runs there too, so it reads as locked as well.
    bool locked() { return care->background()->getNumberOfRunningActions() > 0; }
    // The four care steps, each waited out until its thumbnail is back.
    void meat() { careStep(Care_View::kMeat, 5.6); }
    void vegetables() { careStep(Care_View::kVegetables, 3.9); }
    void ball() { careStep(Care_View::kBall, 6.0); }
    void feather() { careStep(Care_View::kFeather, 4.0); }
    // Each wait outlasts its item's whole action, for example 4.0 s for the feather, whose sounds
    // hold the lock for 3.82 s. The feather takes its own path, along y 65 to x 100 and then up to
    // y 700, since a straight drag could touch the dinosaur and begin a tickle by hand. The others
    // are let go at x 300, which also moves the food spot there when the item is food.
    void careStep(int item, double wait) {
        if (item == Care_View::kFeather) featherAway({100, 700});
        else drop(item, {300, 500});
        game.advance(wait);
    }
    // Counts the finishing overlay by its sound. isOpened() stays true after the first opening and
    // could not show a second one; this count can.
    int overlays() { return game.audio().effectsPlayed("Complete.mp3"); }

    Harness game;
    // Not owned: the scene holds the view. It stays usable while the train's scene lies on top,
    // because the care scene waits beneath it on the stack.
    Care_View* care = nullptr;
};

// Starts the scene by hand to look at it before the walk-in ends. Thumbnail 1 is still at y -145
// after 4.1 s and has risen 200 points, to 55, by 5 s.
TEST_F(CareScene, TheHatchlingWalksInAndThePanelSlidesUp) {
    game.runScene(Care_View::createScene());
    game.step();
    care = game.find<Care_View>();
    game.advance(4.1);
    EXPECT_FLOAT_EQ(care->thumbnail(1)->getPositionY(), -145);  // still below the edge
    game.advance(0.9);
    const Vec2 placed[5] = {{210, 55}, {360, 60}, {695, 65}, {835, 65}, {530, 65}};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_NEAR(thumb(k).x, placed[k - 1].x, 1e-3) << k;
        EXPECT_NEAR(thumb(k).y, placed[k - 1].y, 1e-3) << k;
    }
    EXPECT_EQ(care->dinosaur()->getPosition(), Vec2(572, 204.5f));
    EXPECT_EQ(playing(care->dinosaur()), "Idle");
    EXPECT_EQ(care->dinosaur()->getLocalZOrder(), 1);  // now in front of the right-hand tree
    EXPECT_FALSE(care->isFacingRight());
    EXPECT_EQ(game.audio().effectsPlayed("Dino_Walk2.mp3"), 2);
    EXPECT_EQ(game.audio().effectsPlayed("caring.mp3"), 1);
}

TEST_F(CareScene, EveryThirdIdleIsIdleEB) {
    game.runScene(Care_View::createScene());
    game.step();
    care = game.find<Care_View>();
    SkeletonAnimation* dino = care->dinosaur();
    // The walk-in takes about 300 frames, so the bound of 400 leaves room and still ends the loop
    // if the dinosaur never stops.
    for (int f = 0; f < 400 && dino->getNumberOfRunningActions() > 0; ++f) game.step();
    ASSERT_EQ(dino->getNumberOfRunningActions(), 0u);  // the walk-in is over
    std::vector<std::string> queue;
    // Follows the entries queued behind the current one. The cap of 250 lies above the expected
    // 200, so a queue that is too long shows as a wrong size and an endless one cannot hang the
    // test.
    for (auto* e = dino->getCurrent(0); e && queue.size() < 250; e = e->getNext())
        queue.push_back(e->getAnimation()->name());
    ASSERT_EQ(queue.size(), 200u);
    for (size_t i = 1; i <= 200; ++i) EXPECT_EQ(queue[i - 1], i % 3 == 0 ? "Idle_EB" : "Idle") << i;
    // The first two idles end at 2.0 s; the further 0.05 s, three frames, lands inside the third,
    // which is the first Idle_EB.
    game.advance(2.05);  // two one-second idles
    EXPECT_EQ(playing(dino), "Idle_EB");
}

TEST_F(CareScene, TheHintParticlesStayAfterTheyHaveFinished) {
    const std::string plist =
        "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
        "<key>maxParticles</key><real>10</real><key>particleLifespan</key><real>0.1</real>"
        "<key>duration</key><real>0.2</real><key>startParticleSize</key><real>4</real>"
        "<key>textureFileName</key><string>hint_spark.png</string></dict></plist>\n";
    // Registered before start(), so that the scene finds this short effect when it is built: it
    // emits for 0.2 s and its last particles live 0.1 s more.
    FileUtils::instance().addMemoryFile("PutHint.plist", std::vector<uint8_t>(plist.begin(), plist.end()));
    Image::declareSolid("hint_spark.png", 4, 4, 255, 255, 255, 255);
    start();  // 5 s: the 0.2 s hint has long finished
    ParticleSystem* hint = care->hintParticles();
    auto systems = game.findAll<ParticleSystem>();
    // The bare pointer is first looked for among the systems still in the scene. Had the finished
    // hint been removed, calling a method through it could touch a destroyed object.
    ASSERT_NE(std::find(systems.begin(), systems.end(), hint), systems.end());
    ASSERT_FALSE(hint->isStandIn());
    drop(Care_View::kMeat, {300, 500});  // the drop hides the hint
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(hint->getParent(), care);
}

// --- the walk to dropped food --------------------------------------------------

struct Walk {
    // Also the suffix of the test's name, so it must be unique in the table and hold letters and
    // digits only.
    const char* name;
    float before;  // x of vegetables dropped (and eaten) first; 0 none
    int item;
    // The finger's x at the release, the x where the food comes to lie, and the x where the
    // dinosaur stops. The landing x is held to 137..840, and the stop is 220 right of the food
    // when facing left or 170 left of it when facing right: 137 + 220 = 357, 840 - 170 = 670.
    float dropX, landX, targetX;
    // Follows from the distance between mouth and food at 0.008 s a point, the mouth being 245
    // points ahead of the dinosaur's x. From x 572 facing left the mouth is at 327, so food at 137
    // is 190 points away and takes 1.52 s.
    double seconds;
    const char* animation;
    bool facingRight;
    // Whether "hungry.mp3" is heard. Vegetables bring it in the rows of 0.936 s and longer and not
    // in those of 0.8 s and shorter; meat does not bring it even at 1.52 s.
    bool hungry;
};

// The rows with a first drop start from where that meal left the dinosaur, so their distances and
// facing depend on it: 900 leaves it at x 670 facing right, 100 at x 357 facing left.
const Walk kWalks[] = {
    {"VegetablesFarLeftLandAt137", 0, Care_View::kVegetables, 100, 137, 357, 1.52, "Walk", false, true},
    {"MeatNeverHungry", 0, Care_View::kMeat, 100, 137, 357, 1.52, "Walk", false, false},
    {"ShortWalkForward", 0, Care_View::kVegetables, 300, 300, 520, 0.216, "Walk", false, false},
    {"RightOfTheFoodTurnsRight", 0, Care_View::kVegetables, 700, 700, 530, 0.936, "Walk", true, true},
    {"FarRightLandAt840", 0, Care_View::kVegetables, 900, 840, 670, 0.184, "Walk", true, false},
    // From x 670 facing right (mouth at 915, food at 840).
    {"BacksUpWithoutHungerUnderOneSecond", 900, Care_View::kVegetables, 815, 815, 645, 0.8, "Walk_Back", true, false},
    {"BacksUpHungryOverOneSecond", 900, Care_View::kVegetables, 600, 600, 430, 2.52, "Walk_Back", true, true},
    {"TurnsBackLeft", 900, Care_View::kVegetables, 300, 300, 520, 1.0, "Walk", false, true},
    // From x 357 facing left (mouth at 112, food at 137): food right of it in the left half.
    {"LeftHalfRightOfTheFoodBacksUp", 100, Care_View::kVegetables, 300, 300, 520, 1.504, "Walk_Back", false, true},
};

class FoodWalk : public CareScene, public ::testing::WithParamInterface<Walk> {};

TEST_P(FoodWalk, TheDinosaurWalksToTheFoodAndEats) {
    const Walk& w = GetParam();
    start();
    if (w.before > 0) {
        // The 6 s cover the walk and the meal. The thumbnail must be back before the same
        // vegetables can be dragged again, which the assertion confirms.
        drop(Care_View::kVegetables, {w.before, 500});
        game.advance(6.0);
        ASSERT_TRUE(care->thumbnail(Care_View::kVegetables)->isVisible());
    }
    // Taken after the first meal, because that one may have played the sound itself, as a drop at
    // x 100 does.
    const int hungryBefore = game.audio().effectsPlayed("hungry.mp3");
    drop(w.item, {w.dropX, 600});  // the finger's y does not matter

    Sprite* food = care->dragCopy(w.item);
    EXPECT_EQ(food->getPosition(), Vec2(w.landX, 245));
    EXPECT_EQ(care->foodSpot(), Vec2(w.landX, 245));
    EXPECT_EQ(playing(care->dinosaur()), w.animation);
    EXPECT_TRUE(loops(care->dinosaur()));
    EXPECT_EQ(care->isFacingRight(), w.facingRight);
    // The skeleton is drawn facing left, so a negative x scale turns it to the right; 0.8 is its
    // size either way.
    EXPECT_FLOAT_EQ(care->dinosaur()->getScaleX(), w.facingRight ? -0.8f : 0.8f);
    EXPECT_EQ(game.audio().effectsPlayed("hungry.mp3") - hungryBefore, w.hungry ? 1 : 0);
    EXPECT_TRUE(locked());

    // A walk of 1.52 s is 91.2 frames and so takes 92: after 91 the dinosaur must still be on its
    // way, after 92 it must stand at the target. A walk of 0.8 s is exactly 48 frames.
    const int frames = framesFor(w.seconds);
    game.step(frames - 1);
    EXPECT_GT(std::fabs(care->dinosaur()->getPositionX() - w.targetX), 0.01f) << "arrived early";
    game.step();
    EXPECT_NEAR(care->dinosaur()->getPositionX(), w.targetX, 0.01f);
    EXPECT_FLOAT_EQ(care->dinosaur()->getPositionY(), 204.5f);
    // One more frame lets the meal follow the arrival. The step counts from the start of the meal,
    // not from its end.
    game.step();
    EXPECT_EQ(playing(care->dinosaur()), w.item == Care_View::kMeat ? "Smale" : "Eat_Veg");
    EXPECT_TRUE(care->stepDone(w.item));
    EXPECT_EQ(care->currentItem(), Care_View::kNone);
}

INSTANTIATE_TEST_SUITE_P(Drops, FoodWalk, ::testing::ValuesIn(kWalks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CareScene, MeatIsDrawnAtFullSizeAfterItsFirstUse) {
    start();
    meat();
    // The first use takes the copy from 0.82 to full size, where it stays; the three copies not
    // yet used keep 0.82. A negative x means that the copy is parked off the screen again.
    EXPECT_FLOAT_EQ(care->dragCopy(Care_View::kMeat)->getScale(), 1.0f);
    EXPECT_LT(care->dragCopy(Care_View::kMeat)->getPositionX(), 0);
    for (int k = 2; k <= 4; ++k) EXPECT_FLOAT_EQ(care->dragCopy(k)->getScale(), 0.82f) << k;
}

// --- the ball -------------------------------------------------------------

TEST_F(CareScene, TheBallFliesToWhereFoodWasLastPutAndTheDinosaurStays) {
    start();
    // The first pass runs before any meal, when the food spot is still at the dinosaur's own x,
    // 572. In the second the meat has moved the spot to 300 and the dinosaur to 520, so the two
    // places differ and a ball flying to the dinosaur would be noticed.
    for (float foodX : {572.0f, 300.0f}) {
        SCOPED_TRACE(foodX);
        if (foodX != 572) meat();  // meat at x 300 moves the food spot there
        const Vec2 standing = care->dinosaur()->getPosition();
        const Vec2 from(200, 600), to(foodX, 245);
        // The flight's time comes from the distance between the dinosaur and the release point, at
        // 800 points a second, and not from the length of the flight. From (572, 204.5) to (200,
        // 600) is about 543 points, so 0.679 s or 41 frames.
        const double t = standing.distance(from) * 0.1 / 80;
        drop(Care_View::kBall, from);
        const int frames = framesFor(t);
        game.step(frames - 1);
        Sprite* ball = care->dragCopy(Care_View::kBall);
        // The ball flies in a straight line at an even pace, so one frame before landing it has
        // covered (frames - 1) / 60 / t of the way.
        Vec2 expected = from + (to - from) * static_cast<float>((frames - 1) / 60.0 / t);
        EXPECT_NEAR(ball->getPositionX(), expected.x, 0.5f);
        EXPECT_NEAR(ball->getPositionY(), expected.y, 0.5f);
        // Checked just before landing: the first flight has not played the sound yet, and the
        // second finds the one left by the first.
        EXPECT_EQ(game.audio().effectsPlayed("test2.mp3"), foodX == 572 ? 0 : 1);
        // One frame for the landing and one for the play that follows it.
        game.step(2);
        EXPECT_EQ(playing(care->dinosaur()), "Ball_Play");
        EXPECT_EQ(care->dinosaur()->getPosition(), standing);
        EXPECT_TRUE(care->stepDone(Care_View::kBall));
        EXPECT_FALSE(care->thumbnail(Care_View::kBall)->isVisible());
        game.advance(4.4);
        EXPECT_TRUE(care->thumbnail(Care_View::kBall)->isVisible());
        EXPECT_EQ(care->dinosaur()->getPosition(), standing);
        game.advance(1.0);  // the ball's sounds run 5.23 s
        EXPECT_FALSE(locked());
    }
}

// --- the feather ------------------------------------------------------------

TEST_F(CareScene, AFeatherLetGoWithoutATickleTicklesByItself) {
    start();
    featherAway({100, 700});  // never near the dinosaur
    game.step();
    EXPECT_EQ(playing(care->dinosaur()), "Feather_Apply");
    EXPECT_EQ(game.audio().effectsPlayed("tickling.mp3"), 1);
    EXPECT_TRUE(care->stepDone(Care_View::kFeather));
    EXPECT_TRUE(locked());
    // The thumbnail returns before the lock ends. At 3.4 s it is back while the two sounds still
    // hold the lock, and 0.45 s later, at 3.85 s, their 3.82 s are over.
    game.advance(3.4);
    EXPECT_TRUE(care->thumbnail(Care_View::kFeather)->isVisible());
    EXPECT_LT(care->dragCopy(Care_View::kFeather)->getPositionX(), 0);
    EXPECT_TRUE(locked());  // "Care_Happy.mp3" twice, 3.82 s
    game.advance(0.45);
    EXPECT_FALSE(locked());
    EXPECT_EQ(game.audio().effectsPlayed("Care_Happy.mp3"), 2);
}

class Rubbing : public CareScene {
protected:
    // Picks the feather and rubs it over the dinosaur's body.
    void rub() {
        game.touchDown(thumb(Care_View::kFeather));
        game.touchMove({700, 60});
        game.touchMove({600, 350});
    }
    // Returns the id of the latest looping tickle sound, or 0 if there was none. The log keeps
    // sounds that have stopped, so the id can still be asked about after the release; the
    // automatic tickle's plays do not loop and are passed over.
    unsigned tickleSound() {
        unsigned id = 0;
        for (const AudioEvent& e : game.audio().events())
            if (e.kind == AudioEvent::Kind::Effect && e.file == "Care_Happy.mp3" && e.loop)
                id = static_cast<unsigned>(e.id);
        return id;
    }
};

TEST_F(Rubbing, RubbingTheBodyTicklesUntilTheFeatherIsLetGo) {
    start();
    rub();
    ASSERT_NE(tickleSound(), 0u);
    EXPECT_TRUE(game.audio().isEffectPlaying(tickleSound()));
    EXPECT_EQ(game.audio().effectsPlayed("tickling.mp3"), 1);
    EXPECT_EQ(care->thumbnail(Care_View::kFeather)->getOpacity(), 254);
    EXPECT_EQ(playing(care->dinosaur()), "Feather_Apply");
    EXPECT_TRUE(locked());
    game.touchMove({610, 360});
    EXPECT_EQ(game.audio().effectsPlayed("Care_Happy.mp3"), 1);  // one loop for the whole rub

    game.touchUp({610, 360});
    EXPECT_FALSE(game.audio().isEffectLive(tickleSound()));
    EXPECT_TRUE(care->thumbnail(Care_View::kFeather)->isVisible());
    EXPECT_TRUE(care->stepDone(Care_View::kFeather));
    // A tickle made by hand ends with the release, so nothing is left to wait for, unlike the
    // automatic one with its 3.82 s.
    EXPECT_FALSE(locked());
    EXPECT_EQ(playing(care->dinosaur()), "Idle");
    EXPECT_TRUE(loops(care->dinosaur()));
    EXPECT_EQ(care->dragCopy(Care_View::kFeather)->getPosition(), Vec2(-500, -800));
    EXPECT_EQ(care->dragCopy(Care_View::kFeather)->getOpacity(), 255);
}

TEST_F(Rubbing, ARubWhileTheDinosaurStillWalksInEndsItsLoopAtTheRelease) {
    game.runScene(Care_View::createScene());
    game.step();
    care = game.find<Care_View>();
    game.advance(4.65);  // the panel is up; the walk-in ends at 5 s
    ASSERT_GT(care->dinosaur()->getNumberOfRunningActions(), 0u);
    game.touchDown(thumb(Care_View::kFeather));
    game.touchMove({700, 350});  // straight onto the body: the sound, but no tickle
    // The id is kept before the release, so that the check afterwards is about this very loop and
    // not about the automatic tickle's sounds.
    const unsigned sound = tickleSound();
    ASSERT_NE(sound, 0u);
    EXPECT_EQ(care->dragCopy(Care_View::kFeather)->getOpacity(), 255);
    game.touchUp({700, 350});  // the automatic tickle follows
    EXPECT_FALSE(game.audio().isEffectLive(sound));
    game.advance(5.0);
    EXPECT_TRUE(care->stepDone(Care_View::kFeather));
    EXPECT_EQ(game.audio().liveEffectCount(), 0);
    EXPECT_EQ(game.audio().effectsPlayed("Care_Happy.mp3"), 3);  // the loop, then the tickle's two
}

TEST_F(Rubbing, MovingOffTheBodyStopsTheTickleAtOnce) {
    start();
    rub();
    unsigned sound = tickleSound();
    game.touchMove({200, 700});
    EXPECT_FALSE(game.audio().isEffectLive(sound));
    EXPECT_FALSE(locked());
    EXPECT_EQ(playing(care->dinosaur()), "Idle");
    EXPECT_TRUE(loops(care->dinosaur()));
    EXPECT_FLOAT_EQ(care->dragCopy(Care_View::kFeather)->getSkewX(), 0);
    game.touchUp({200, 700});
    EXPECT_TRUE(care->stepDone(Care_View::kFeather));  // it did tickle in this drag
    EXPECT_TRUE(care->thumbnail(Care_View::kFeather)->isVisible());
}

// --- the mended faults ------------------------------------------------------

TEST_F(CareScene, AThumbnailNotBackYetCannotBePicked) {
    start();
    // Meat at x 300 brings the dinosaur to 520. The loop's bound of 521 therefore keeps it going
    // until the dinosaur has arrived, even if nothing is locked on the way.
    drop(Care_View::kMeat, {300, 500});
    // The lock ends 5.01 s into the meal, the thumbnail comes back at 5.21 s.
    for (int i = 0; i < 600 && (locked() || care->currentItem() != 0 || care->dinosaur()->getPositionX() > 521); ++i)
        game.step();
    // The refused touch below means something only in the 0.2 s between the end of the lock and
    // the thumbnail's return, so the test first makes sure that it stands in that gap.
    ASSERT_FALSE(locked());
    ASSERT_FALSE(care->thumbnail(Care_View::kMeat)->isVisible());
    const int taps = game.audio().effectsPlayed("Tap.mp3");
    game.touchDown(thumb(Care_View::kMeat));
    EXPECT_EQ(care->currentItem(), Care_View::kNone);
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), taps);
    game.touchUp(thumb(Care_View::kMeat));
    // Longer than the 0.2 s gap, so the same touch now finds the thumbnail and picks the meat.
    game.advance(0.25);
    ASSERT_TRUE(care->thumbnail(Care_View::kMeat)->isVisible());
    game.touchDown(thumb(Care_View::kMeat));
    EXPECT_EQ(care->currentItem(), Care_View::kMeat);
}

struct Cancel {
    const char* name;
    int item;
    Vec2 finger;
    // A feather cancelled while tickling ends at once and needs 1 s; one cancelled away from the
    // body first plays the automatic tickle and needs 4 s.
    double wait;  // until the item's action is over
};
const Cancel kCancels[] = {
    {"Meat", Care_View::kMeat, {300, 500}, 6.0},
    {"Vegetables", Care_View::kVegetables, {300, 500}, 4.0},
    {"Ball", Care_View::kBall, {300, 500}, 6.0},
    {"FeatherWhileTickling", Care_View::kFeather, {600, 350}, 1.0},
    {"FeatherAwayFromTheBody", Care_View::kFeather, {100, 700}, 4.0},
};

class CancelledTouch : public CareScene, public ::testing::WithParamInterface<Cancel> {};

TEST_P(CancelledTouch, EndsLikeARelease) {
    const Cancel& c = GetParam();
    start();
    game.touchDown(thumb(c.item));
    game.touchMove(c.finger);
    game.toBackground();  // the app loses focus with the item in the hand
    game.toForeground();
    game.step();
    // The item has left the hand one frame after the return; its action then runs on as after an
    // ordinary drop.
    EXPECT_EQ(care->currentItem(), Care_View::kNone);
    game.advance(c.wait);
    EXPECT_TRUE(care->stepDone(c.item));
    EXPECT_TRUE(care->thumbnail(c.item)->isVisible());
    EXPECT_LT(care->dragCopy(c.item)->getPositionX(), 0);
    EXPECT_FALSE(locked());
    EXPECT_EQ(game.audio().liveEffectCount(), 0);  // no tickle loop left behind
}

INSTANTIATE_TEST_SUITE_P(Items, CancelledTouch, ::testing::ValuesIn(kCancels),
                         [](const auto& info) { return std::string(info.param.name); });

// --- finishing the scene --------------------------------------------------------

TEST_F(CareScene, FourStepsAndTheFinishedTrainOpenTheOverlayOnce) {
    start();
    meat();
    vegetables();
    ball();
    feather();
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(care->stepDone(k)) << k;
    EXPECT_EQ(overlays(), 0);  // the train is not finished

    game.tap(thumb(Care_View::kDiamondGame));
    EXPECT_EQ(game.audio().effectsPlayed("collectdiamonds.mp3"), 1);
    game.advance(1.1);
    ASSERT_EQ(game.sceneName(), "Diamond_Collect");
    auto* train = game.find<Diamond_Collect>();
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(care->background()->getNumberOfRunningActions(), 1u);  // its 1.3 s wait stands still
    ASSERT_TRUE(fixtures::care::playTrain(game, train));
    EXPECT_TRUE(KeyValueStore::instance().getBoolForKey("diamond"));

    int frames = 0;
    while (game.sceneName() != "Care_View" && frames < 400) game.step(), ++frames;
    ASSERT_EQ(game.sceneName(), "Care_View");
    // A stack of one shows that the train was popped off and the waiting care scene resumed, so
    // `care` still points to the view on the screen.
    EXPECT_EQ(Director::getInstance()->getSceneStackSize(), 1u);
    // The 1.3 s run only while the care scene is on the screen. About 1 s passed before the train
    // took over, so the overlay is due between 0.25 and 0.35 s after the return.
    game.advance(0.25);
    EXPECT_EQ(overlays(), 0);  // what is left of the 1.3 s
    game.advance(0.1);
    EXPECT_EQ(overlays(), 1);
    EXPECT_TRUE(care->isOpened());
    EXPECT_TRUE(care->panel()->levelDoneItem->isEnabled());

    // Repeating finished steps must not open the overlay a second time.
    feather();
    meat();
    EXPECT_EQ(overlays(), 1);
}

TEST_F(CareScene, AStoredDiamondLeavesOnlyTheFourSteps) {
    start(/*diamondStored=*/true);
    meat();
    vegetables();
    // The ball comes last here, where the test above ends its four steps with the feather: the
    // overlay waits for whichever step is still open.
    feather();
    EXPECT_EQ(overlays(), 0);
    ball();
    EXPECT_EQ(overlays(), 1);
    EXPECT_TRUE(care->isOpened());
}

TEST_F(CareScene, TheBackKeyLeavesThroughTheLoadingScreen) {
    start();
    LevelScreenNo = 2;
    game.back();
    // The tap sounds at the key press itself, before any frame has run; the change of scene needs
    // the 0.3 s that follow.
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 1);
    game.advance(0.3);
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
}

} // namespace
