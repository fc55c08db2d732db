// The fossil dig played through the harness on the fixed clock: the six
// dinosaurs' set-ups as one table, the pickaxe and its four strikes a mound,
// the bones flying into the box with the bar and label counting, the hint,
// the assembly with its tray and 35 px snap, the living dinosaur, and the two
// rounds of a visit ending in the level-done button. No picture is in the
// package here, so every bone is the picture cache's stand-in.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/care_support.h"
#include "fixtures/skeleton_fixtures.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/mHelper.h"
#include "minigames/Skeleton_Puzzel.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Random.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/harness/SceneState.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/TrackEntry.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

// Digs up and assembles a dinosaur through the harness in the scene's two stages: four strikes
// open a mound and its bone flies to the box, and after the last bone the assembly layer slides in
// with a tray of thumbnails to drag onto their outlines. The helpers build on each other in that
// order: start, digAll, toAssembly, drop and placeAll. `dig` points at the scene under test and
// has to be found again after a scene change. TryCount is a global that outlives a scene, so the
// tests that count rounds set it first.
std::string picture(const Sprite* s) { return s ? TextureCache::instance().keyOf(s->getTexture()) : ""; }

// Writes a small skeleton under each of the names, in dinosaur order, so the fifth name belongs to
// dinosaur 5. Number 2 gets "Tap" where the others get "Egg", because that is the animation it
// comes alive with. Shadow_Body and Soap_Dirt_96 are there for the tests that read their opacity.
void installSkeletons() {
    const char* files[6] = {"Care_View", "Trampoline_Dino", "Dressup", "Injury_View", "Fishing_Dino", "Bath_View"};
    for (int d = 1; d <= 6; ++d) {
        fixtures::SkeletonFixture dino;
        dino.slot("Body").slot("Blazer_5").slot("Shadow_Body").slot("Soap_Dirt_96");
        dino.animation("Idle", 1.0).animation("Idle_EB", 1.0).animation(d == 2 ? "Tap" : "Egg", 1.0);
        dino.installFiles(files[d - 1]);
    }
    fixtures::SkeletonFixture tree;
    for (const char* s : {"trunk", "stone", "front grass", "back grass"}) tree.slot(s);
    tree.animation("Idle", 2.0).installFiles("Tree_2");
}

class FossilDig : public ::testing::Test {
protected:
    // Only the skeleton files are prepared here. Creating the scene is left to start(), because
    // each test picks its own dinosaur.
    void SetUp() override { installSkeletons(); }

    // A dig of dinosaur d: its draw is the first the scene makes.
    void start(int d) {
        // The scripted source makes the dinosaur certain: a first draw of d - 1 gives dinosaur d,
        // so 4 leads to number 5. It has to be in place before the scene is created.
        Random::setSource(fixtures::care::scripted({static_cast<uint32_t>(d - 1)}));
        game.runScene(Skeleton_Puzzel::createScene());
        game.step();
        dig = game.find<Skeleton_Puzzel>();
        // A failed ASSERT in a helper returns from that helper only; the calling test goes on.
        ASSERT_NE(dig, nullptr);
        ASSERT_EQ(dig->dinosaur(), d);
    }
    // Where the finger lifts so that the pickaxe strikes mound k.
    Vec2 over(int k) const { return dig->mound(k)->getPosition() + Vec2(100, -30); }
    void strike(int k) {
        // The lift sets off the swing, and the 0.2 s gives it time to land before the caller reads
        // the mound or strikes again.
        game.tap(over(k));
        game.advance(0.2);
    }
    void digOut(int k) {
        // A mound's tag runs from 1, untouched, to 5, dug out, so four strikes take a fresh one to
        // the end.
        for (int s = 0; s < 4; ++s) strike(k);
    }
    void digAll() {
        // Goes over all nine mounds without asking which of them hold bones, and skips those that
        // are already at 5.
        for (int k = 1; k <= 9; ++k)
            if (dig->mound(k)->getTag() < 5) digOut(k);
        game.advance(0.5);
    }
    // The assembly after the dig, with the layer slid in and the tray filled.
    void toAssembly(int d) {
        start(d);
        digAll();
        ASSERT_TRUE(dig->isAssembly());
        game.advance(1.0);
    }
    // Drags bone k from its thumbnail and lets go at `at`.
    void drop(int k, const Vec2& at) {
        // Press, drag and lift each get a frame of their own, so the scene handles them one after
        // the other.
        game.touchDown(dig->thumb(k)->getPosition());
        game.step();
        game.touchMove(at);
        game.step();
        game.touchUp(at);
        game.step();
    }
    void placeAll() {
        // One bone is placed per pass, and the search starts again at bone 1 because a placement
        // can bring a new thumbnail into view. The limit of 20 passes, against nine bones at most,
        // ends the loop if drops are not accepted.
        for (int guard = 0; guard < 20 && dig->placedCount() < dig->boneCount(); ++guard) {
            for (int k = 1; k <= dig->boneCount(); ++k)
                if (dig->thumb(k)->isVisible()) {
                    drop(k, dig->target(k)->getPosition());
                    game.advance(0.3);
                    break;
                }
        }
    }
    int effects(const char* f) const { return game.audio().effectsPlayed(f); }

    Harness game;
    Skeleton_Puzzel* dig = nullptr;
};

// firstPlace and lastPlace are the outlines of bone 1 and of bone number `bones`, so a list of
// places that is short or shifted shows at one of its ends.
struct DinosaurRow {
    int d, bones;
    Vec2 shadow, firstPlace, lastPlace;
    const char* background;
    int trees;
    const char* shownWith;
};
const DinosaurRow kDinosaurRows[] = {
    {1, 7, {481, 344}, {462, 294.5f}, {754.5f, 313}, "Egg1_bg.png", 2, "Egg"},
    {2, 7, {512, 415.5f}, {501.5f, 279.5f}, {508.21f, 304.83f}, "Egg2_bg.png", 2, "Tap"},
    {3, 8, {512.95f, 382.58f}, {495.41f, 338.02f}, {596.38f, 289.66f}, "Egg3_bg.png", 0, "Egg"},
    {4, 9, {521.48f, 374.04f}, {522.43f, 333.75f}, {566.99f, 457.01f}, "Egg4_bg.png", 0, "Egg"},
    {5, 6, {476, 353.5f}, {468, 283.5f}, {538, 341.5f}, "Egg5_bg.png", 0, "Egg"},
    {6, 8, {500.15f, 411.02f}, {588.32f, 339.44f}, {565.1f, 425.72f}, "Egg6_bg.png", 0, "Egg"},
};

TEST_F(FossilDig, EachDinosaurSetsUpItsMoundsShadowOutlinesTrayAndLandscape) {
    const std::set<std::pair<float, float>> places = {
        {220.44f, 526.22f}, {201.35f, 196.83f}, {286.34f, 356.03f}, {497.3f, 596.86f},  {448.42f, 129.42f},
        {686.93f, 159.29f}, {623.41f, 390.16f}, {758.52f, 549.45f}, {850.01f, 374.99f}};
    for (const DinosaurRow& row : kDinosaurRows) {
        SCOPED_TRACE(row.d);
        start(row.d);
        EXPECT_EQ(Dino_No, row.d);
        EXPECT_EQ(dig->boneCount(), row.bones);
        EXPECT_EQ(dig->progressLabel()->getString(), "0/" + std::to_string(row.bones));
        std::set<std::pair<float, float>> seen;
        int withBone = 0;
        for (int k = 1; k <= 9; ++k) {
            seen.insert({dig->mound(k)->getPositionX(), dig->mound(k)->getPositionY()});
            EXPECT_EQ(dig->mound(k)->getTag(), 1);
            EXPECT_EQ(picture(dig->mound(k)), "Digging_Anim1.png");
            // bone(k) is null for an empty mound: dinosaur 5 has six bones, so three of its nine
            // mounds are empty.
            if (dig->bone(k)) {
                ++withBone;
                EXPECT_EQ(picture(dig->bone(k)), "Dig_Bon" + std::to_string(row.d) + "_" + std::to_string(k) + ".png");
            }
        }
        // Comparing sets leaves open which mound stands where. Two mounds on one place would leave
        // fewer than nine entries and fail as well.
        EXPECT_EQ(seen, places);
        EXPECT_EQ(withBone, row.bones);
        EXPECT_EQ(dig->shadow()->getPosition(), row.shadow);
        EXPECT_EQ(dig->target(1)->getPosition(), row.firstPlace);
        EXPECT_EQ(dig->target(row.bones)->getPosition(), row.lastPlace);
        EXPECT_EQ(dig->target(1)->getOpacity(), 115);
        EXPECT_EQ(dig->target(1)->getColor(), Color3B::BLACK);
        // Five thumbnails on the tray places, the rest waiting off screen.
        for (int i = 1; i <= row.bones; ++i) {
            Sprite* t = dig->thumb(dig->trayOrder(i));
            // The tray runs down in steps of 134, from 650 to 650 - 536 = 114 for the fifth
            // thumbnail.
            EXPECT_EQ(t->getPosition(), i <= 5 ? Vec2(970, 650 - 134 * (i - 1)) : Vec2(1300, 500)) << i;
            EXPECT_FALSE(t->isVisible());
            EXPECT_EQ(t->getScaleX(), 0);
        }
        // The layer is visible from the start and kept out of sight by its position alone.
        EXPECT_EQ(dig->assemblyLayer()->getPosition(), Vec2(-50000, 0));
        EXPECT_TRUE(dig->assemblyLayer()->isVisible());
        EXPECT_EQ(picture(dig->background()), row.background);
        EXPECT_EQ(dig->treeCount(), row.trees);
        EXPECT_FALSE(dig->dinoSkeleton()->isVisible());
        EXPECT_EQ(dig->pickaxe()->getPosition(), Vec2(871.35f, 630));
    }
    // The mirrored fishing dinosaur and the bath dinosaur without its dirt.
    start(5);
    EXPECT_EQ(dig->dinoSkeleton()->getScaleX(), -1.1f);
    EXPECT_EQ(dig->dinoSkeleton()->getPosition(), Vec2(419.56f, 127.05f));
    EXPECT_EQ(mHelper::GetItemOpacity(dig->dinoSkeleton(), "Shadow_Body"), 0);
    EXPECT_EQ(mHelper::GetItemOpacity(dig->dinoSkeleton(), "Body"), 1);
    start(6);
    EXPECT_EQ(mHelper::GetItemOpacity(dig->dinoSkeleton(), "Soap_Dirt_96"), 0);
}

TEST_F(FossilDig, ThePickaxeFollowsTheFingerAndTheFourthStrikeDigsAMoundOut) {
    start(1);
    game.touchDown({500, 400});
    game.step();
    EXPECT_EQ(dig->pickaxe()->getPosition(), Vec2(460, 370));
    // The probe stands 100 to the left of the finger and 30 above it. over(k) adds the opposite,
    // (100, -30), so that the probe lands on the mound's centre.
    EXPECT_EQ(dig->probe()->getPosition(), Vec2(400, 430));
    game.touchMove({600, 300});
    game.step();
    EXPECT_EQ(dig->pickaxe()->getPosition(), Vec2(560, 270));
    // Outside the digging ground the lift neither swings nor sounds.
    game.touchMove({1060, 300});
    game.step();
    game.touchUp({1060, 300});
    game.step();
    EXPECT_EQ(effects("dig.mp3"), 0);
    EXPECT_EQ(dig->pickaxe()->getNumberOfRunningActions(), 0u);

    int k = 1;  // mounds 1 to 7 hold dinosaur 1's bones
    for (int s = 1; s <= 4; ++s) {
        strike(k);
        // Tag and picture number move together: after strike s both are s + 1, which ends at 5.
        EXPECT_EQ(dig->mound(k)->getTag(), s + 1);
        EXPECT_EQ(picture(dig->mound(k)), "Digging_Anim" + std::to_string(s + 1) + ".png");
    }
    EXPECT_EQ(effects("dig.mp3"), 4);
    EXPECT_EQ(effects("Complete.mp3"), 1);
    game.advance(0.4);
    EXPECT_EQ(dig->bone(k)->getPosition(), Vec2(900.44f, 110));
    EXPECT_EQ(dig->foundCount(), 1);
    EXPECT_EQ(dig->progressLabel()->getString(), "1/7");
    // One bone of seven is 14.28 percent, cut to a whole 14.
    EXPECT_EQ(dig->progressBar()->getPercentage(), 14);
    // A fifth strike at the dug-out mound is a miss; an empty mound answers wrong.
    strike(k);
    EXPECT_EQ(dig->mound(k)->getTag(), 5);
    strike(9);
    // Two strikes, one wrong sound: the dug-out mound stays silent, while the empty one sounds at
    // its first strike and still opens by one stage.
    EXPECT_EQ(effects("Diamond_Wrong.mp3"), 1);
    EXPECT_EQ(dig->mound(9)->getTag(), 2);
}

TEST_F(FossilDig, TheBarAndLabelCountEveryBone) {
    struct Case {
        int d;
        // Each step is k * 100 / n without its fraction: with seven bones the fourth gives 57.14,
        // shown as 57, and the sixth 85.71, shown as 85 and not 86.
        std::vector<float> steps;
    } cases[] = {{1, {14, 28, 42, 57, 71, 85, 100}}, {5, {16, 33, 50, 66, 83, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        start(c.d);
        const int n = static_cast<int>(c.steps.size());
        for (int k = 1; k <= n; ++k) {
            digOut(k);
            game.advance(0.5);
            EXPECT_EQ(dig->progressBar()->getPercentage(), c.steps[k - 1]) << k;
            EXPECT_EQ(dig->progressLabel()->getString(), std::to_string(k) + "/" + std::to_string(n));
        }
        EXPECT_TRUE(dig->isAssembly());
        // The label keeps the dig's count during the assembly.
        game.advance(1.0);
        EXPECT_EQ(dig->progressLabel()->getString(), std::to_string(n) + "/" + std::to_string(n));
    }
}

TEST_F(FossilDig, TheHintPointsAtTheFirstMoundLeftAndComesBackAfterAStrike) {
    start(1);
    game.advance(0.9);
    // The first hint is due about a second after the start: still hidden at 0.9 s, on at 1.1 s.
    EXPECT_FALSE(dig->indicator(1)->isVisible());
    game.advance(0.2);
    EXPECT_EQ(dig->hintedMound(), 1);
    EXPECT_TRUE(dig->indicator(1)->isVisible());
    game.advance(0.3);
    EXPECT_TRUE(dig->hintHand()->isVisible());
    EXPECT_EQ(dig->hintHand()->getPosition(), dig->indicator(1)->getPosition() + Vec2(35, -30));

    digOut(1);
    EXPECT_FALSE(dig->hintHand()->isVisible());
    EXPECT_FALSE(dig->indicator(1)->isVisible());
    // strike() has already let 0.2 s pass after the fourth hit, so 3.3 s more make up the 3.5.
    game.advance(3.3);  // 3.5 s after the last strike
    EXPECT_EQ(dig->hintedMound(), 2);
    EXPECT_TRUE(dig->indicator(2)->isVisible());
}

TEST_F(FossilDig, TheAssemblySlidesInAfterTheLastBone) {
    start(1);
    Setting_panel* panel = game.find<Setting_panel>();
    ASSERT_NE(panel, nullptr);
    // Read before the digging, since the check is on the button's shift of 110 and not on an
    // absolute place.
    const float doneX = panel->levelDoneItem->getPositionX();
    for (int k = 1; k <= 7; ++k) digOut(k);
    // Stops on the first frame of the assembly, so the times that follow count from its start. If
    // 60 frames are not enough, the assertion after the loop fails.
    for (int f = 0; f < 60 && !dig->isAssembly(); ++f) game.step();
    ASSERT_TRUE(dig->isAssembly());
    EXPECT_EQ(panel->levelDoneItem->getPositionX(), doneX - 110);
    game.advance(0.8);
    EXPECT_EQ(dig->assemblyLayer()->getPosition(), Vec2(0, 0));
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(dig->thumb(dig->trayOrder(i))->isVisible()) << i;
    // Dinosaur 1 has seven bones, so tray places 6 and 7 wait until a slot is freed.
    EXPECT_FALSE(dig->thumb(dig->trayOrder(6))->isVisible());
    EXPECT_EQ(effects("Dig_2.mp3"), 1);
    // The first hint goes from (970, 620) to the top tray piece's outline.
    game.advance(0.9);
    EXPECT_TRUE(dig->hintHand()->isVisible());
    game.advance(0.6);
    EXPECT_EQ(dig->hintHand()->getPosition(), dig->target(dig->trayOrder(1))->getPosition());
}

TEST_F(FossilDig, ADropWithin35PxPlacesTheBoneAndTheNextThumbnailTakesItsPlace) {
    toAssembly(4);  // nine bones: four wait off screen
    const int top = dig->trayOrder(1);
    const Vec2 place = dig->target(top)->getPosition();
    // Read before the drops, because placing the bone hands this slot to another thumbnail.
    const Vec2 slot = dig->thumb(top)->getPosition();
    // (21, 28) is sqrt(441 + 784) = 35 long, so the limit itself still counts, and 35.01 is just
    // outside. The right drop comes last because both misses have to leave the same bone in the
    // tray for the next try.
    struct Case {
        Vec2 off;
        bool placed;
    } cases[] = {{{35.01f, 0}, false}, {{0, 120}, false}, {{21, 28}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off.x);
        drop(top, place + c.off);
        EXPECT_EQ(dig->heldPiece(), 0);
        EXPECT_EQ(dig->placedCount(), c.placed ? 1 : 0);
        if (!c.placed) {
            EXPECT_TRUE(dig->thumb(top)->isVisible());
            // What follows the finger is a copy of the bone. A return parks it at (-5000, -500)
            // and a placement at (-5000, -5000), so its position tells the two outcomes apart.
            EXPECT_EQ(dig->dragCopy(top)->getPosition(), Vec2(-5000, -500));
            EXPECT_TRUE(dig->target(top)->isVisible());
            EXPECT_EQ(dig->target(top)->getNumberOfRunningActions(), 0u);
        }
    }
    EXPECT_EQ(dig->dragCopy(top)->getPosition(), Vec2(-5000, -5000));
    game.advance(0.3);
    EXPECT_EQ(dig->target(top)->getOpacity(), 255);
    EXPECT_EQ(dig->target(top)->getColor(), Color3B::WHITE);
    Sprite* next = dig->thumb(dig->trayOrder(6));
    EXPECT_EQ(next->getPosition(), slot);
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(next->getScaleX(), 1);
    // foundCount has a second use in the assembly: it restarts at 5, for the five filled tray
    // places, and here one placement has raised it to 6, the place that just came in.
    EXPECT_EQ(dig->foundCount(), 6);

    // Near another bone's place: "Diamond_Wrong.mp3" and back to the tray.
    const int second = dig->trayOrder(2);
    int other = second == 1 ? 2 : 1;
    // The misses above may have sounded already, so the check compares with the count at this
    // point.
    const int wrongBefore = effects("Diamond_Wrong.mp3");
    drop(second, dig->target(other)->getPosition());
    // If the two outlines lie within 35 of each other, a drop on the other one is also right for
    // this bone, so the wrong answer is expected only when they are further apart.
    if ((dig->target(other)->getPosition() - dig->target(second)->getPosition()).length() > 35) {
        EXPECT_EQ(effects("Diamond_Wrong.mp3"), wrongBefore + 1);
        EXPECT_EQ(dig->placedCount(), 1);
    }
}

TEST_F(FossilDig, TheLivingDinosaurThenASecondRoundThenTheLevelDoneButtonOnce) {
    TryCount = 0;
    toAssembly(2);
    placeAll();
    ASSERT_EQ(dig->placedCount(), 7);
    EXPECT_FALSE(dig->shadow()->isVisible());
    EXPECT_TRUE(dig->dinoSkeleton()->isVisible());
    auto* track = dig->dinoSkeleton()->getCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->getAnimation()->name(), "Tap");
    // The animation is queued a second time behind the one that is playing, so the dinosaur
    // repeats it.
    EXPECT_EQ(track->getNext()->getAnimation()->name(), "Tap");
    EXPECT_EQ(effects("Laguh2.mp3"), 1);
    game.advance(1.5);
    EXPECT_EQ(effects("Laguh2.mp3"), 2);
    EXPECT_EQ(effects("Dino2.mp3"), 1);
    // Kept for its address only, to tell the new scene from the old one; it is not read after the
    // change.
    Skeleton_Puzzel* first = dig;
    // With the 1.5 s above this makes 5.1 s, the wait that the second round takes in one go.
    game.advance(3.6);
    EXPECT_EQ(TryCount, 1);
    dig = game.find<Skeleton_Puzzel>();
    ASSERT_NE(dig, nullptr);
    EXPECT_NE(dig, first);
    EXPECT_EQ(game.sceneHistory().size(), 2u);

    // The second round ends in the level-done button, lit once.
    digAll();
    game.advance(1.0);
    // The helpers work through `dig` and ask it for its bone count, so they suit the second
    // round's dinosaur whichever it is.
    placeAll();
    game.advance(5.1);
    EXPECT_EQ(TryCount, 2);
    EXPECT_EQ(game.find<Skeleton_Puzzel>(), dig);
    Setting_panel* panel = game.find<Setting_panel>();
    EXPECT_TRUE(panel->levelDoneItem->isEnabled());
    EXPECT_GT(panel->levelDoneItem->getNumberOfRunningActions(), 0u);
    // Ten more seconds without a third scene show that the visit stops at the button.
    game.advance(10);
    EXPECT_EQ(game.sceneHistory().size(), 2u);
}

TEST_F(FossilDig, MissingBonePicturesStillEndTheDig) {
    // Not one picture is in the package here: the mounds of the bone count
    // still hold their bones, so digging them all starts the assembly.
    start(3);
    for (int k = 1; k <= 8; ++k) {
        ASSERT_NE(dig->bone(k), nullptr) << k;
        EXPECT_TRUE(TextureCache::instance().isPlaceholder(dig->bone(k)->getTexture()));
    }
    EXPECT_EQ(dig->bone(9), nullptr);
    digAll();
    // This is not the number of bones dug, which is eight: the assembly has begun, and the counter
    // now stands for the filled tray places.
    EXPECT_EQ(dig->foundCount(), 5);
    EXPECT_TRUE(dig->isAssembly());
    EXPECT_EQ(game.log().count("Dig_Bon3_1.png"), 1);
}

TEST_F(FossilDig, ACancelledTouchLeavesNothingHeld) {
    // During the dig: no swing.
    start(1);
    game.touchDown(over(1));
    game.step();
    // Comes in place of a lift, so the touch ends as a cancelled one.
    game.toBackground();
    game.step();
    game.toForeground();
    game.step();
    EXPECT_EQ(effects("dig.mp3"), 0);
    EXPECT_EQ(dig->mound(1)->getTag(), 1);
    // During the assembly: the bone goes back to the tray.
    digAll();
    game.advance(1.0);
    const int k = dig->trayOrder(1);
    game.touchDown(dig->thumb(k)->getPosition());
    game.step();
    game.touchMove({600, 600});
    game.step();
    // Makes sure that the bone was picked up; without it the checks after the cancel would pass
    // with nothing ever held.
    ASSERT_EQ(dig->heldPiece(), k);
    game.toBackground();
    game.step();
    game.toForeground();
    game.step();
    EXPECT_EQ(dig->heldPiece(), 0);
    EXPECT_TRUE(dig->thumb(k)->isVisible());
    EXPECT_EQ(dig->dragCopy(k)->getPosition(), Vec2(-5000, -500));
    EXPECT_EQ(dig->target(k)->getNumberOfRunningActions(), 0u);
}

TEST_F(FossilDig, TheBackKeyDuringTheAssemblyLeavesWithoutCountingTheRound) {
    TryCount = 0;
    toAssembly(1);
    game.back();
    game.advance(0.5);
    // (the loading screen then goes on to the home menu)
    const auto& seen = game.sceneHistory();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Loading_Screen"), seen.end());
    EXPECT_EQ(TryCount, 0);
}

TEST_F(FossilDig, TheSceneStateIsTheSameOnAFixedSeed) {
    // A seed takes the place of start()'s script, so the dinosaur itself comes out of the seeded
    // draws. It is set before the scene is created, because the first draw is made there.
    Random::seed(7);
    game.runScene(Skeleton_Puzzel::createScene());
    game.step();
    dig = game.find<Skeleton_Puzzel>();
    ASSERT_NE(dig, nullptr);
    digAll();
    game.advance(1.0);
    placeAll();
    game.advance(1.0);
    // XOR folds scene and sounds into one number, so a change in either shows. A failure prints
    // the value reached in hexadecimal, the form in which the expected one is written.
    const uint64_t hash = sceneStateHash(game.scene()) ^ audioLogHash(game.audio());
    EXPECT_EQ(hash, 0x9df478f96057bc1bu) << std::hex << hash;
}

} // namespace
