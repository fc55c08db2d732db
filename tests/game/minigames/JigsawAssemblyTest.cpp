// The jigsaw's assembly scene through the harness on the fixed clock: the six
// dinosaurs' tables, the shadow and the pieces laid out, a drop fitting a
// piece or sending it back, the pixel test picking the topmost thumbnail,
// the living dinosaur, the round counter and the cancelled touch. Pictures
// are 64-point placeholders unless a test declares its own.
#include <algorithm>

#include "JigsawSupport.h"
#include "fixtures/skeleton_fixtures.h"
#include "frame/Setting_panel.h"
#include "frame/mHelper.h"
#include "minigames/DinoPuzzleTables.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/SceneState.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;
using jigsaw::SlotRun;

namespace {

// Checks the table against a second copy written out here, so a change to a dinosaur's entry has
// to be made in both places. Of the targets only the first and the last are compared.
TEST(DinoPuzzleTables, SixDinosaursWithTheirPiecesShadowsSkeletonsSlotsCelebrationsAndLaughs) {
    // The first of the rows is left empty so that rows[n] belongs to dinosaur n; the loop starts
    // at 1 and never reads it.
    struct Row {
        int pieces;
        Vec2 shadow, firstTarget, lastTarget;
        const char *json, *atlas;
        Vec2 at;
        float sx, sy;
        size_t hidden, transparent;
        const char *celebration, *laugh;
    } rows[] = {
        {},
        {10, {513.5f, 292.5f}, {356, 196}, {318.5f, 338.5f}, "Care_View.json", "Care_View.atlas", {487.5f, 94.5f},
         0.92f, 0.92f, 0, 0, "Jump", "Laguh1.mp3"},
        {10, {520, 384}, {531.5f, 157.5f}, {378.5f, 477.5f}, "Flying_Dino_Puzzle.json", "Flying_Dino_Puzzle.atlas",
         {488, -78}, 1, 1, 0, 0, "Tap", "Laguh2.mp3"},
        {7, {514.5f, 352.5f}, {489.5f, 296.5f}, {458.5f, 502.5f}, "Dressup.json", "Dressup.atlas", {488.5f, 46},
         1.1f, 1.1f, 41, 0, "Tap", "Laguh3.mp3"},
        {10, {512.5f, 384}, {565.5f, 168}, {286, 551.5f}, "Bath_View.json", "Bath_View.atlas", {523, 104.5f}, 1.25f,
         1.25f, 21, 109, "Happy", "Laguh3.mp3"},
        {10, {512, 350}, {400.5f, 190.5f}, {325.5f, 456.5f}, "Injury_View.json", "Injury_View.atlas", {511, 110.5f},
         0.95f, 0.95f, 103, 0, "Happy_Dance", "Laguh4.mp3"},
        {10, {511, 334}, {288, 175}, {368, 497}, "Fishing_Dino.json", "Fishing_Dino.atlas", {456.5f, 36.5f}, -1.4f,
         1.4f, 0, 0, "Happy", "Laguh4.mp3"},
    };
    // 0 and 7 lie just outside the dinosaurs 1 to 6, and the lookup must answer null for them
    // instead of a neighbouring entry.
    EXPECT_EQ(jigsaw::dinoPuzzle(0), nullptr);
    EXPECT_EQ(jigsaw::dinoPuzzle(7), nullptr);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const Row& r = rows[n];
        const jigsaw::DinoPuzzleEntry* e = jigsaw::dinoPuzzle(n);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->pieces, r.pieces);
        EXPECT_EQ(jigsaw::piecesOf(n), r.pieces);
        // Fatal on a mismatch, because front() and back() below need a list that is not empty.
        ASSERT_EQ(static_cast<int>(e->targets.size()), r.pieces);
        EXPECT_EQ(e->targets.front(), r.firstTarget);
        EXPECT_EQ(e->targets.back(), r.lastTarget);
        EXPECT_EQ(e->shadow, r.shadow);
        EXPECT_STREQ(e->json, r.json);
        EXPECT_STREQ(e->atlas, r.atlas);
        EXPECT_EQ(e->skeletonAt, r.at);
        // The scale is compared with its sign: dinosaur 6 has -1.4 across and 1.4 up, which
        // mirrors it.
        EXPECT_FLOAT_EQ(e->skeletonScale.x, r.sx);
        EXPECT_FLOAT_EQ(e->skeletonScale.y, r.sy);
        // Only the lengths are compared here. Names and order are sampled after the loop, for the
        // Hide lists of dinosaurs 3, 4 and 5.
        EXPECT_EQ(jigsaw::slotNames(*e, SlotRun::Hide).size(), r.hidden);
        EXPECT_EQ(jigsaw::slotNames(*e, SlotRun::Transparent).size(), r.transparent);
        EXPECT_STREQ(e->celebration, r.celebration);
        EXPECT_STREQ(e->laugh, r.laugh);
    }
    // The slot lists in the order written, where they interleave.
    const auto dress = jigsaw::slotNames(*jigsaw::dinoPuzzle(3), SlotRun::Hide);
    // Eight garments ending in 1 come first and the ninth name is Goggle_2, so the list goes
    // through the garments for one number before it moves to the next.
    EXPECT_EQ(std::vector<std::string>(dress.begin(), dress.begin() + 9),
              (std::vector<std::string>{"Goggle_1", "Cap_1", "Sleeve_1", "Dress_1", "Tail_Wear_1", "Pant_1",
                                        "Shoes_Front_1", "Shoes_Back_1", "Goggle_2"}));
    EXPECT_EQ(dress.back(), "Blazer_5");
    const auto bath = jigsaw::slotNames(*jigsaw::dinoPuzzle(4), SlotRun::Hide);
    // The two families alternate for 1 to 4, then Hair_Dryer_Dirt_5 stands alone. There is no
    // Shadow_Leg_5 between them, and the layout test checks that this slot stays opaque.
    EXPECT_EQ(std::vector<std::string>(bath.begin(), bath.begin() + 14),
              (std::vector<std::string>{"Shadow_Leg_1", "Hair_Dryer_Dirt_1", "Shadow_Leg_2", "Hair_Dryer_Dirt_2",
                                        "Shadow_Leg_3", "Hair_Dryer_Dirt_3", "Shadow_Leg_4", "Hair_Dryer_Dirt_4",
                                        "Hair_Dryer_Dirt_5", "Water_Up", "Water_Line_Shadow", "Water_Blank",
                                        "Shadow_Full", "Water_Line_1"}));
    const auto doctor = jigsaw::slotNames(*jigsaw::dinoPuzzle(5), SlotRun::Hide);
    // Gives the zero-based place of a name. A missing name gives the list's size, 103, which
    // matches none of the places expected below.
    const auto at = [&](const std::string& name) {
        return std::find(doctor.begin(), doctor.end(), name) - doctor.begin();
    };
    EXPECT_EQ(at("Bandaid_1_1"), 6);
    // From 6 to 41 are 36 places, which is four groups of nine bandaids without a gap.
    EXPECT_EQ(at("Bandaid_4_9"), 41);
    EXPECT_EQ(at("1_Bee_Body"), 45);
    EXPECT_EQ(at("1_Bee_Leg_1"), 53);
    EXPECT_EQ(at("1_Bee_Wing_1"), 54);
    EXPECT_EQ(at("3_Bee_Wing_3"), 86);
    // Place 102 is the last of the 103 names.
    EXPECT_EQ(at("Glass_Blood_5"), 102);
}

// Pieces are numbered from 1 throughout, while the table's targets count from 0. The tests that
// look at the skeleton or hash the scene call installSkeletons, and do so before the scene is
// opened; the others run without it.
class JigsawAssembly : public jigsawtest::Jigsaw {
protected:
    // The six skeletons, each with its celebration and the idles, and a few
    // of the slots its row clears (and one it leaves).
    void installSkeletons() {
        // Each base is the json and atlas name from the dinosaur's table entry without the ending,
        // and the celebration must be the one named there too, or the scene would ask for an
        // animation that the fixture lacks.
        struct Dino {
            const char* base;
            const char* celebration;
            std::vector<const char*> slots;
        } dinos[] = {
            {"Care_View", "Jump", {"Body"}},
            {"Flying_Dino_Puzzle", "Tap", {"Body"}},
            {"Dressup", "Tap", {"Body", "Goggle_1", "Shoes_Back_5", "Blazer_5", "Blazer_1"}},
            {"Bath_View", "Happy",
             {"Body", "Soap_Dirt_96", "Shampoo_Dirt_13", "Shadow_Leg_4", "Shadow_Leg_5", "Hair_Dryer_Dirt_5",
              "Water_Line_8"}},
            {"Injury_View", "Happy_Dance", {"Body", "Bandaid_4_9", "3_Bee_Wing_3", "Glass_Blood_5", "Shadow_Dino"}},
            {"Fishing_Dino", "Happy", {"Body"}},
        };
        // A new fixture for each dinosaur keeps the slots and animations of one out of the files
        // of the next.
        for (const Dino& d : dinos) {
            fixtures::SkeletonFixture f;
            for (const char* slot : d.slots) f.slot(slot);
            f.animation(d.celebration, 1.5).animation("Idle", 1.0).animation("Idle_EB", 1.2);
            f.installFiles(d.base);
        }
    }
    // Every piece but those of `skip` on its place, from the last to the first.
    void placeAll(MachingPuzzel_View2* a, int skip = 0) {
        // Thumbnails with higher numbers lie on top, so working downwards keeps a thumbnail that
        // is still waiting from covering the one to be picked. Piece k goes to targets[k - 1], and
        // the default skip of 0 matches no piece.
        const jigsaw::DinoPuzzleEntry* e = jigsaw::dinoPuzzle(a->dinoNumber());
        for (int k = a->partCount(); k >= 1; --k)
            if (k != skip) trace({a->thumb(k)->getPosition(), e->targets[static_cast<size_t>(k - 1)]});
    }
    // The sprite only holds a texture, so the file name is found by asking the cache for the key
    // it is kept under.
    std::string picture(const Sprite* s) const { return TextureCache::instance().keyOf(s->getTexture()); }
};

TEST_F(JigsawAssembly, TheShadowThePlacesAndTheThumbnailsAreLaidOutForTheDinosaur) {
    installSkeletons();
    // Dinosaurs 3, 4 and 5 have slots to clear; 1 and 6 have none and only show that Body is left
    // alone. Every name in cleared and kept is also a slot that installSkeletons declares.
    struct Case {
        int dino, pieces;
        Vec2 shadow, first, last, skeletonAt;
        float sx;
        std::vector<const char*> cleared, kept;
    } cases[] = {
        {1, 10, {513.5f, 292.5f}, {356, 196}, {318.5f, 338.5f}, {487.5f, 94.5f}, 0.92f, {}, {"Body"}},
        {3, 7, {514.5f, 352.5f}, {489.5f, 296.5f}, {458.5f, 502.5f}, {488.5f, 46}, 1.1f,
         {"Goggle_1", "Shoes_Back_5", "Blazer_5"}, {"Body", "Blazer_1"}},
        {4, 10, {512.5f, 384}, {565.5f, 168}, {286, 551.5f}, {523, 104.5f}, 1.25f,
         {"Soap_Dirt_96", "Shampoo_Dirt_13", "Shadow_Leg_4", "Hair_Dryer_Dirt_5", "Water_Line_8"},
         {"Body", "Shadow_Leg_5"}},
        {5, 10, {512, 350}, {400.5f, 190.5f}, {325.5f, 456.5f}, {511, 110.5f}, 0.95f,
         {"Bandaid_4_9", "3_Bee_Wing_3", "Glass_Blood_5", "Shadow_Dino"}, {"Body"}},
        {6, 10, {511, 334}, {288, 175}, {368, 497}, {456.5f, 36.5f}, -1.4f, {}, {"Body"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dino);
        // Set to 1 first, so that the 0 checked below shows that opening the scene has cleared it.
        HintSet = 1;
        MachingPuzzel_View2* a = openAssembly(c.dino);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(HintSet, 0);
        ASSERT_EQ(a->partCount(), c.pieces);
        // One past the last piece answers null. With dinosaur 3 that is thumbnail 8, although the
        // tray has ten places.
        EXPECT_EQ(a->thumb(c.pieces + 1), nullptr);
        EXPECT_EQ(a->fullShadow()->getPosition(), c.shadow);
        EXPECT_EQ(picture(a->fullShadow()), "Dino" + std::to_string(c.dino) + "_Full_Shadow.png");
        EXPECT_EQ(a->silhouette(1)->getPosition(), c.first);
        EXPECT_EQ(a->silhouette(c.pieces)->getPosition(), c.last);
        EXPECT_EQ(a->partsLeftLabel()->getString(), std::to_string(c.pieces));
        // The tray: a shuffle of the ten places, the first N used.
        std::vector<Vec2> places(a->trayPlaces().begin(), a->trayPlaces().end());
        // Three of the tray's places are looked up wherever the shuffle has put them, since their
        // order depends on the random draws.
        for (const Vec2& p : {Vec2(962, 92.5f), Vec2(824, 92), Vec2(958.5f, 106)})
            EXPECT_NE(std::find(places.begin(), places.end(), p), places.end());
        for (int k = 1; k <= c.pieces; ++k) {
            SCOPED_TRACE(k);
            // The pieces themselves are not shuffled: thumbnail k always shows part k, for example
            // Dino3_Thum_Part2.png for piece 2 of dinosaur 3. Only the places in the tray are
            // mixed.
            const std::string piece = "Dino" + std::to_string(c.dino) + "_Part" + std::to_string(k) + ".png";
            EXPECT_EQ(picture(a->fullPart(k)), piece);
            EXPECT_EQ(picture(a->thumb(k)), "Dino" + std::to_string(c.dino) + "_Thum_Part" + std::to_string(k) + ".png");
            // The full piece already waits, hidden, exactly where its silhouette is, so a fitting
            // drop only has to show it.
            EXPECT_EQ(a->fullPart(k)->getPosition(), a->silhouette(k)->getPosition());
            EXPECT_FALSE(a->fullPart(k)->isVisible());
            // The silhouette is black but fully transparent until its piece is held; the drop test
            // sees it rise to 90.
            EXPECT_EQ(a->silhouette(k)->getOpacity(), 0);
            EXPECT_EQ(a->silhouette(k)->getColor(), Color3B::BLACK);
            EXPECT_EQ(a->silhouette(k)->getLocalZOrder(), 5);
            EXPECT_EQ(a->thumb(k)->getPosition(), places[static_cast<size_t>(k - 1)]);
            // The copy that follows the finger waits off the screen, and its layer 10 keeps it
            // above the silhouettes on 5.
            EXPECT_EQ(a->dragCopy(k)->getPosition(), Vec2(-500, -560));
            EXPECT_EQ(a->dragCopy(k)->getLocalZOrder(), 10);
        }
        // The skeleton is placed, scaled and has its slots cleared while still hidden, so nothing
        // is left to prepare when the last piece fits.
        skeleton::SkeletonAnimation* dino = a->celebrationSkeleton();
        EXPECT_FALSE(dino->isVisible());
        EXPECT_EQ(dino->getPosition(), c.skeletonAt);
        EXPECT_FLOAT_EQ(dino->getScaleX(), c.sx);
        for (const char* slot : c.cleared) EXPECT_EQ(mHelper::GetItemOpacity(dino, slot), 0) << slot;
        for (const char* slot : c.kept) EXPECT_EQ(mHelper::GetItemOpacity(dino, slot), 1) << slot;
        EXPECT_EQ(a->boxFront()->getPosition(), Vec2(920, 68.5f));
        // Layer 20 keeps the panel above a piece being dragged on layer 10.
        EXPECT_EQ(a->settingPanel()->getLocalZOrder(), 20);
        EXPECT_GT(a->hintHand()->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(JigsawAssembly, ADropWithin25OfItsOwnPlaceFitsThePieceAndAnyOtherSendsItBack) {
    const Vec2 first{356, 196};  // piece 1's place of dinosaur 1
    // The offset (15, 20) is exactly 25 long and fits, while 25.01 does not, so the limit belongs
    // to the fit. Near the box front it is the other way round: 29 away goes back silently, but 30
    // away already counts as a wrong drop. The field wrong is the number of Diamond_Wrong.mp3
    // sounds expected.
    struct Case {
        const char* what;
        Vec2 to;
        bool fits;
        int wrong;
    } cases[] = {
        {"on its place", first, true, 0},
        {"25 from it", first + Vec2(15, 20), true, 0},
        {"25.01 from it", first + Vec2(0, 25.01f), false, 1},
        {"on piece 2's place", {486.5f, 162.5f}, false, 1},
        {"29 from the box front", Vec2(920, 68.5f) + Vec2(-29, 0), false, 0},
        {"30 from the box front", Vec2(920, 68.5f) + Vec2(0, 30), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens a new scene, so a piece fitted in one case is not missing in the next.
        MachingPuzzel_View2* a = openAssembly(1);
        ASSERT_NE(a, nullptr);
        // Piece 10 first, so that piece 1's thumbnail is the top one under the finger.
        placeAll(a, 1);
        // A thumbnail still showing here could take the touch meant for piece 1. The tenth is
        // covered by the counter, which must read 1.
        for (int k = 2; k <= 9; ++k) ASSERT_FALSE(a->thumb(k)->isVisible());
        EXPECT_EQ(a->partsLeftLabel()->getString(), "1");
        // The nine drops of placeAll have each played Put_try.mp3, so the log is emptied before
        // the one drop under test.
        game.audio().clear();
        game.touchDown(a->thumb(1)->getPosition());
        EXPECT_EQ(a->dragIndex(), 1);
        EXPECT_FALSE(a->thumb(1)->isVisible());
        EXPECT_EQ(a->silhouette(1)->getOpacity(), 90);
        EXPECT_FALSE(a->hintHand()->isVisible());
        game.touchMove(c.to);
        game.touchUp(c.to);
        EXPECT_EQ(a->dragIndex(), 0);
        EXPECT_EQ(a->silhouette(1)->getOpacity(), 0);
        // The copy is parked off the screen whether the piece fitted or not. This is (-500, -500),
        // not the (-500, -560) it had when the scene was laid out.
        EXPECT_EQ(a->dragCopy(1)->getPosition(), Vec2(-500, -500));
        EXPECT_EQ(effects("Diamond_Wrong.mp3"), c.wrong);
        EXPECT_EQ(effects("Put_try.mp3"), c.fits ? 1 : 0);
        EXPECT_EQ(a->fullPart(1)->isVisible(), c.fits);
        EXPECT_EQ(a->thumb(1)->isVisible(), !c.fits);
        EXPECT_EQ(a->placedCount(), c.fits ? 10 : 9);
        EXPECT_EQ(a->partsLeftLabel()->getString(), c.fits ? "0" : "1");
        if (c.fits) {
            // A fitted piece swells to 1.11 in 0.2 seconds and is back at its own size 0.1 seconds
            // later. A piece sent back has no such step to check.
            game.advance(0.2);
            EXPECT_FLOAT_EQ(a->fullPart(1)->getScaleX(), 1.11f);
            game.advance(0.1);
            EXPECT_FLOAT_EQ(a->fullPart(1)->getScaleX(), 1.0f);
        }
    }
}

TEST_F(JigsawAssembly, TheTopmostThumbnailWithAPixelUnderTheFingerIsPicked) {
    // 40-point thumbnails, their top-right quarter clear.
    for (int k = 1; k <= 10; ++k) {
        // The buffer starts as all zeros, so the pixels skipped below stay fully transparent.
        std::vector<uint8_t> px(40 * 40 * 4, 0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (x < 20 || y >= 20) {
                    // Four bytes make a pixel and rows run from the top, so y below 20 is the
                    // upper half. The pixel at x 1, y 1 starts at byte 164.
                    uint8_t* p = &px[static_cast<size_t>((y * 40 + x) * 4)];
                    p[0] = 200, p[1] = 120, p[2] = 40, p[3] = 255;
                }
        // Declared before the scene opens, so that its thumbnails are made from these pictures and
        // not from the placeholders.
        Image::declare("Dino1_Thum_Part" + std::to_string(k) + ".png", 40, 40, std::move(px));
    }
    MachingPuzzel_View2* a = openAssembly(1);
    ASSERT_NE(a, nullptr);
    // Thumbnails 1 and 2 laid over each other, 2 on top and 10 to its right;
    // the others out of the way.
    for (int k = 3; k <= 9; ++k) a->thumb(k)->setPosition(100, 700);
    // Positions are centres, so 1 and 2 cover x 480 to 520 and y 280 to 320, with the part from
    // (500, 300) up and to the right clear. Thumbnail 10 starts at x 510 and is solid up to 530:
    // (515, 305) therefore meets 10's body, while (505, 315) misses it and finds nothing.
    a->thumb(1)->setPosition(500, 300);
    a->thumb(2)->setPosition(500, 300);
    a->thumb(10)->setPosition(530, 300);
    struct Case {
        const char* what;
        Vec2 at;
        int picked;
    } cases[] = {
        {"on both: the top one", {495, 295}, 2},
        {"on 2's clear corner, over 10's body", {515, 305}, 10},
        {"on the clear corners of both, left of 10", {505, 315}, 0},
        {"outside every thumbnail", {300, 600}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.touchDown(c.at);
        EXPECT_EQ(a->dragIndex(), c.picked);
        // The release also restores the picked thumbnail, so the next case meets the same
        // arrangement.
        game.touchUp({100, 100});  // far from every place: back to the box
        EXPECT_EQ(a->dragIndex(), 0);
    }
    // A hidden thumbnail is never picked: with 2 placed, 1 is under the finger.
    trace({{495, 295}, {486.5f, 162.5f}});
    // Fatal, because if 2 were still showing it would take the next touch and the check on 1 would
    // mean nothing.
    ASSERT_FALSE(a->thumb(2)->isVisible());
    game.touchDown({495, 295});
    EXPECT_EQ(a->dragIndex(), 1);
    game.touchUp({100, 100});
    // Later scenes with dinosaur 1 use the same file names and expect placeholders again.
    Image::forgetDeclared();
}

TEST_F(JigsawAssembly, TheLastPieceBringsTheLivingDinosaurWhoCelebratesAndLaughs) {
    installSkeletons();
    // One dinosaur of ten pieces and one of seven, so that the end is tied to the dinosaur's own
    // count and not to a fixed ten.
    struct Case {
        int dino;
        const char *celebration, *laugh;
    } cases[] = {{5, "Happy_Dance", "Laguh4.mp3"}, {3, "Tap", "Laguh3.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dino);
        game.audio().clear();
        MachingPuzzel_View2* a = openAssembly(c.dino);
        ASSERT_NE(a, nullptr);
        placeAll(a);
        EXPECT_EQ(a->placedCount(), a->partCount());
        EXPECT_EQ(effects("Complete.mp3"), 1);
        // The pieces stay, and no thumbnail is left to pick.
        game.touchDown({920, 95});
        EXPECT_EQ(a->dragIndex(), 0);
        game.touchUp({920, 95});
        // 1.95 seconds and then 0.1 more bracket the two seconds between the last piece and the
        // dinosaur's entrance.
        game.advance(1.95);
        EXPECT_FALSE(a->celebrationSkeleton()->isVisible());
        EXPECT_EQ(effects(c.laugh), 0);
        game.advance(0.1);
        skeleton::SkeletonAnimation* dino = a->celebrationSkeleton();
        EXPECT_TRUE(dino->isVisible());
        // The shadow and the fitted pieces vanish as the skeleton appears, so the still picture
        // does not show behind the moving one.
        EXPECT_FALSE(a->fullShadow()->isVisible());
        for (int k = 1; k <= a->partCount(); ++k) EXPECT_FALSE(a->fullPart(k)->isVisible());
        EXPECT_EQ(effects(c.laugh), 1);
        const std::vector<std::string> queue = track0(dino);
        // One celebration and 200 idles queued behind it. Fatal, because front() below needs a
        // queue that is not empty.
        ASSERT_EQ(queue.size(), 201u);
        EXPECT_EQ(queue.front(), c.celebration);
        EXPECT_FALSE(dino->getCurrent(0)->getLoop());
        const auto idles = std::count(queue.begin(), queue.end(), "Idle");
        const auto rare = std::count(queue.begin(), queue.end(), "Idle_EB");
        // The two counts adding up to 200 show that no other animation is queued after the
        // celebration.
        EXPECT_EQ(idles + rare, 200);
        // With a chance of one in three the mean is about 67 and the spread about 7, so both
        // limits lie more than five spreads away and a change of seed should not upset them.
        EXPECT_GT(rare, 30);  // a third of 200, give or take
        EXPECT_LT(rare, 110);
    }
}

TEST_F(JigsawAssembly, TheRoundCounterStartsTheSecondRoundOrLightsTheLevelDoneButtonOnce) {
    // tries is the number of rounds already finished. From 0 the game goes back to the stones for
    // a second round; from 1 this is the second, and the level is done.
    struct Case {
        int tries;
        bool overlay;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tries);
        game.audio().clear();
        MachingPuzzel_View2* a = openAssembly(2, c.tries);
        ASSERT_NE(a, nullptr);
        placeAll(a);
        game.advance(4.05);  // the dinosaur two seconds on, the counter two more
        EXPECT_EQ(TryCount, c.tries + 1);
        auto* done = a->settingPanel()->levelDoneItem;
        if (c.overlay) {
            EXPECT_TRUE(done->isEnabled());
            EXPECT_GT(done->getNumberOfRunningActions(), 0u);
            EXPECT_EQ(effects("Complete.mp3"), 2);  // the last piece and the lit button
            // Three more seconds must change nothing: the same scene stays, the counter remains at
            // 2 and the sound is not played again. This is what the test's name means by once.
            game.advance(3.0);
            EXPECT_EQ(game.find<MachingPuzzel_View2>(), a);
            EXPECT_EQ(TryCount, 2);
            EXPECT_EQ(effects("Complete.mp3"), 2);
        } else {
            EXPECT_FALSE(done->isEnabled());
            EXPECT_TRUE(Director::getInstance()->isInTransition());  // 0.3 s through white
            // 0.35 seconds outlasts the 0.3 of the transition, after which the old scene is gone
            // and only the stones scene can be found.
            game.advance(0.35);
            EXPECT_NE(game.find<MachingPuzzel_View1>(), nullptr);
            EXPECT_EQ(game.find<MachingPuzzel_View2>(), nullptr);
        }
    }
}

TEST_F(JigsawAssembly, ACancelledTouchEndsLikeAReleaseWhereTheFingerLastWas) {
    // The point (600, 500) is about 390 from piece 1's place, well beyond the 25 that fits.
    struct Case {
        const char* what;
        Vec2 last;
        bool fits;
    } cases[] = {{"on its place", {356, 196}, true}, {"over the shadow", {600, 500}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MachingPuzzel_View2* a = openAssembly(1);
        ASSERT_NE(a, nullptr);
        placeAll(a, 1);
        game.touchDown(a->thumb(1)->getPosition());
        game.touchMove(c.last);
        // No touchUp is sent. Going to the background is what cancels the touch, and the drop is
        // judged at the point of the last touchMove.
        game.toBackground();
        game.toForeground();
        game.step();
        EXPECT_EQ(a->dragIndex(), 0);
        EXPECT_EQ(a->fullPart(1)->isVisible(), c.fits);
        EXPECT_EQ(a->thumb(1)->isVisible(), !c.fits);
        EXPECT_EQ(a->dragCopy(1)->getPosition(), Vec2(-500, -500));
    }
}

TEST_F(JigsawAssembly, TheBackKeyLeavesThroughTheLoadingScreenWithoutStoppingTracks) {
    openAssembly(6);
    // Both logs are emptied so that sounds from opening the scene are not counted as the key's
    // doing.
    game.audio().clear();
    game.tracks().clear();
    game.back();
    EXPECT_EQ(game.audio().count(AudioEvent::Kind::EffectsStopAll), 1);
    EXPECT_EQ(effects("Tap.mp3"), 1);
    // Effects and tracks are logged apart. The stones scene stops its tracks on the same key, but
    // this scene must leave them playing.
    EXPECT_EQ(game.tracks().count(AudioEvent::Kind::TracksStopAll), 0);
    game.advance(0.25);
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
}

TEST_F(JigsawAssembly, AFinishedAssemblyLeavesTheSameStateOnTheSameSeed) {
    installSkeletons();
    // Seeded before the scene opens, because the tray is shuffled while it is laid out and the
    // idles are drawn later from the same run of numbers.
    Random::seed(20);
    MachingPuzzel_View2* a = openAssembly(4);
    ASSERT_NE(a, nullptr);
    // Piece 3 is first dragged to (600, 600), so the recorded state takes in one more drag than
    // the ten of placeAll.
    trace({a->thumb(3)->getPosition(), {600, 600}});
    placeAll(a);
    // Three seconds is past the dinosaur's entrance at two and short of the round counter at four,
    // so the assembly scene is still there to be hashed.
    game.advance(3.0);
    // The numbers stand for one exact run. A wanted change to the layout, the random draws or the
    // sounds can alter them, and the description printed on failure shows the state that was
    // hashed.
    EXPECT_EQ(sceneStateHash(a), 10965365951693870952u) << describeSceneState(a);
    EXPECT_EQ(audioLogHash(game.audio()), 17557659570302056430u);
}

} // namespace
