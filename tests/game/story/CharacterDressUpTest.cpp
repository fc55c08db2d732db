// The dress-up scene played through the harness on the fixed clock: the
// category buttons and the thumbnail column, dressing and undressing every
// category, the dressing lock, the blazer, and the overlay reached once.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/eggcare_support.h"
#include "frame/SharedState.h"
#include "frame/mHelper.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "story/Character_DressUp.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

std::string playing(SkeletonAnimation* s) {
    auto* e = s->getCurrent(0);
    return e && e->getAnimation() ? e->getAnimation()->name() : "";
}

class DressUp : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::eggcare::installSkeletons();
        // A button 80 high: the buttons stand 84 apart.
        Image::declareSolid("Dressup_Button.png", 100, 80, 200, 120, 60, 255);
        // Sparkles that last long enough to be followed, told apart by their pictures.
        for (const char* name : {"star_tails", "ToolCompleteParticle"}) {
            const std::string plist =
                "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                "<key>maxParticles</key><real>10</real><key>particleLifespan</key><real>0.1</real>"
                "<key>duration</key><real>2</real><key>startParticleSize</key><real>4</real>"
                "<key>textureFileName</key><string>" + std::string(name) + ".png</string></dict></plist>\n";
            FileUtils::instance().addMemoryFile(std::string(name) + ".plist",
                                                std::vector<uint8_t>(plist.begin(), plist.end()));
            Image::declareSolid(std::string(name) + ".png", 4, 4, 255, 255, 255, 255);
        }
    }

    void start() {
        game.runScene(Character_DressUp::createScene());
        game.step();
        scene = game.find<Character_DressUp>();
        ASSERT_NE(scene, nullptr);
    }
    // The thumbnail's place in its column once shown.
    static Vec2 shownAt(float firstY, int item) { return Vec2(970, firstY - 97 * static_cast<float>(item)); }
    void pressButton(int k) { game.tap(Vec2(50, 600 - 84 * static_cast<float>(k - 1))); }
    // Taps a thumbnail of the column shown and waits for its item to be on.
    void dressWith(float firstY, int item) {
        game.tap(shownAt(firstY, item));
        game.advance(0.45);
    }
    float alpha(const char* slot) { return mHelper::GetItemOpacity(scene->dinosaur(), slot); }
    int dressingVoices() {
        return game.audio().effectsPlayed("Dressup_1.mp3") + game.audio().effectsPlayed("Dressup_2.mp3") +
               game.audio().effectsPlayed("Dressup_3.mp3");
    }
    // The particle systems of a definition (by its picture's name).
    std::vector<ParticleSystem*> systemsOf(const std::string& name) {
        std::vector<ParticleSystem*> out;
        for (ParticleSystem* p : game.findAll<ParticleSystem>())
            if (p->getDefinition().textureFileName == name + ".png") out.push_back(p);
        return out;
    }

    Harness game;
    Character_DressUp* scene = nullptr;
};

TEST_F(DressUp, OpensOnTheCapsWithTheHandBelowTheFirstCap) {
    start();
    SkeletonAnimation* dino = scene->dinosaur();
    EXPECT_EQ(dino->getPosition(), Vec2(500, 25));
    // Undressed: every clothing slot and the blazer hidden.
    for (int n = 1; n <= 5; ++n)
        for (const char* f : {"Goggle_%d", "Cap_%d", "Sleeve_%d", "Dress_%d", "Tail_Wear_%d", "Pant_%d", "Shoes_Front_%d",
                              "Shoes_Back_%d"}) {
            char slot[24];
            std::snprintf(slot, sizeof slot, f, n);
            EXPECT_EQ(alpha(slot), 0) << slot;
        }
    EXPECT_EQ(alpha("Blazer_5"), 0);
    EXPECT_EQ(alpha("Body"), 1);
    int idles = 0;
    for (auto* e = dino->getCurrent(0); e && idles < 400; e = e->getNext()) {
        const std::string name = e->getAnimation()->name();
        EXPECT_TRUE(name == "Idle" || name == "Idle_EB") << name;
        ++idles;
    }
    EXPECT_EQ(idles, 300);
    EXPECT_EQ(game.audio().effectsPlayed("DressedUp.mp3"), 1);

    // The buttons stand on the left edge, the first one current.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(scene->button(k)->getPosition(), Vec2(50, 600 - 84 * static_cast<float>(k - 1)));
        EXPECT_EQ(scene->button(k)->getOpacity(), k == 1 ? 254 : 255);
        EXPECT_EQ(scene->icon(k)->getTag(), 5);
        EXPECT_EQ(scene->icon(k)->getPosition(), Vec2(50, 40));
        EXPECT_EQ(scene->icon(k)->getOpacity(), k == 1 ? 190 : 255);
        EXPECT_EQ(scene->icon(k)->getColor(), k == 1 ? Color3B::GRAY : Color3B::WHITE);
    }

    game.advance(0.4);
    for (int j = 0; j <= 5; ++j) {
        EXPECT_EQ(scene->thumbnail(1, j)->getPosition(), shownAt(590, j)) << j;
        EXPECT_FLOAT_EQ(scene->thumbnail(1, j)->getScale(), 1) << j;
        for (int c = 2; c <= 4; ++c) {
            EXPECT_EQ(scene->thumbnail(c, j)->getPositionX(), 1425) << c << "," << j;
            EXPECT_EQ(scene->thumbnail(c, j)->getScale(), 0) << c << "," << j;
        }
    }
    EXPECT_FALSE(scene->hand()->isVisible());
    game.advance(0.15);  // 0.55 s
    EXPECT_TRUE(scene->hand()->isVisible());
    EXPECT_EQ(scene->hand()->getPosition(), Vec2(970, 453));

    // The clouds chase each other right to left in a 32 s round: halfway
    // through their first legs, and again a round later.
    std::vector<Sprite*> clouds;
    for (Sprite* s : game.findAll<Sprite>())
        if (s->getTexture() == TextureCache::instance().getTextureForKey("Dress_Up_Cloud.png")) clouds.push_back(s);
    ASSERT_EQ(clouds.size(), 2u);
    for (double at : {8.0, 40.0}) {
        SCOPED_TRACE(at);
        game.step(static_cast<int>(at * 60) + 1 - static_cast<int>(game.frames()));
        // From 512 to -900, and from 576 (one cloud width right) to 512; a frame moves them 1.5 points.
        EXPECT_NEAR(clouds[0]->getPositionX(), -194, 2);
        EXPECT_NEAR(clouds[1]->getPositionX(), 544, 2);
        EXPECT_NEAR(clouds[0]->getPositionY(), 564, 0.01);
    }
}

// --- each category --------------------------------------------------------------

struct CategoryCase {
    int category;
    float firstY;
    float itemScale;
    float noneSettles;  // the none thumbnail's scale after its tap
    std::vector<const char*> slotsOfItem3;
    std::vector<const char*> slotsOfItem1;
    const char* dressing;
    Vec2 bodySpot;
};

const CategoryCase kCategories[] = {
    {1, 590, 1, 1, {"Cap_3"}, {"Cap_1"}, "Cap_Apply", {485.45f, 566.52f}},
    {2, 610, 0.85f, 0.85f, {"Sleeve_3", "Dress_3", "Pant_3", "Tail_Wear_3"}, {"Sleeve_1", "Dress_1", "Pant_1", "Tail_Wear_1"},
     "Cap_Apply", {451.32f, 225.19f}},
    {3, 590, 1, 1, {"Goggle_3"}, {"Goggle_1"}, "Goggles_Apply", {448.47f, 475.97f}},
    {4, 590, 1, 1, {"Shoes_Front_3", "Shoes_Back_3"}, {"Shoes_Front_1", "Shoes_Back_1"}, "Shoes_Apply",
     {478.34f, 102.4f}},
};

void PrintTo(const CategoryCase& c, std::ostream* os) { *os << "category " << c.category; }

class EachCategory : public DressUp, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(EachCategory, ItsColumnSlidesInAndItsItemsGoOnAndOff) {
    const CategoryCase& c = GetParam();
    start();
    game.advance(0.5);
    if (c.category != 1) {
        pressButton(c.category);
        EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 1);
        EXPECT_EQ(scene->category(), c.category);
        EXPECT_EQ(scene->button(c.category)->getOpacity(), 254);
        EXPECT_EQ(scene->button(1)->getOpacity(), 255);
        EXPECT_EQ(scene->icon(1)->getColor(), Color3B::WHITE);
        EXPECT_FALSE(scene->hand()->isVisible());  // put away for good
        // The caps went away at once.
        for (int j = 0; j <= 5; ++j) {
            EXPECT_EQ(scene->thumbnail(1, j)->getPosition(), Vec2(1500, 590 - 97 * static_cast<float>(j))) << j;
            EXPECT_EQ(scene->thumbnail(1, j)->getScale(), 0) << j;
        }
        game.advance(0.45);
    }
    for (int j = 0; j <= 5; ++j) {
        EXPECT_EQ(scene->thumbnail(c.category, j)->getPosition(), shownAt(c.firstY, j)) << j;
        EXPECT_FLOAT_EQ(scene->thumbnail(c.category, j)->getScale(), j == 0 ? 1 : c.itemScale) << j;
    }

    // Item 1, then item 3: the slots switch, the sparkle flies to the body.
    dressWith(c.firstY, 1);
    game.advance(1.4);  // the dressing lock is over
    game.tap(shownAt(c.firstY, 3));
    std::vector<ParticleSystem*> stars = systemsOf("star_tails");
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(stars.back()->getPosition(), shownAt(c.firstY, 3));
    EXPECT_EQ(scene->worn(c.category), 1);  // not before the press is over
    game.advance(0.45);
    EXPECT_EQ(scene->worn(c.category), 3);
    for (const char* s : c.slotsOfItem3) EXPECT_EQ(alpha(s), 1) << s;
    for (const char* s : c.slotsOfItem1) EXPECT_EQ(alpha(s), 0) << s;
    EXPECT_TRUE(scene->stepDone(c.category));
    EXPECT_EQ(playing(scene->dinosaur()), c.dressing);
    EXPECT_EQ(dressingVoices(), 2);
    std::vector<ParticleSystem*> bursts = systemsOf("ToolCompleteParticle");
    ASSERT_FALSE(bursts.empty());
    EXPECT_EQ(bursts.back()->getPosition(), c.bodySpot);
    EXPECT_FLOAT_EQ(scene->thumbnail(c.category, 3)->getScale(), c.itemScale);
    game.advance(0.05);  // the sparkle's 0.5 s flight is over
    EXPECT_NEAR(stars.back()->getPositionX(), c.bodySpot.x, 0.01);
    EXPECT_NEAR(stars.back()->getPositionY(), c.bodySpot.y, 0.01);

    // The none thumbnail takes it off; the category stays dressed.
    game.advance(1.4);
    dressWith(c.firstY, 0);
    EXPECT_EQ(scene->worn(c.category), 0);
    for (const char* s : c.slotsOfItem3) EXPECT_EQ(alpha(s), 0) << s;
    EXPECT_TRUE(scene->stepDone(c.category));
    EXPECT_EQ(dressingVoices(), 3);
    EXPECT_FLOAT_EQ(scene->thumbnail(c.category, 0)->getScale(), c.noneSettles);
    EXPECT_FALSE(scene->isOpened());
}

INSTANTIATE_TEST_SUITE_P(Categories, EachCategory, ::testing::ValuesIn(kCategories),
                         [](const ::testing::TestParamInfo<CategoryCase>& info) {
                             return "Category" + std::to_string(info.param.category);
                         });

// --- completion --------------------------------------------------------------------

TEST_F(DressUp, TheLastCategoryDressedOpensTheOverlayOnce) {
    start();
    game.advance(0.5);
    // Shoes, goggles, outfit, then the cap: the cap is the last.
    const struct {
        int category;
        float firstY;
    } order[] = {{4, 590}, {3, 590}, {2, 610}, {1, 590}};
    for (const auto& o : order) {
        SCOPED_TRACE(o.category);
        EXPECT_FALSE(scene->isOpened());
        pressButton(o.category);
        game.advance(0.45);
        dressWith(o.firstY, 2);
        EXPECT_TRUE(scene->stepDone(o.category));
    }
    EXPECT_TRUE(scene->isOpened());
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 1);  // the lit level-done button
    for (int item : {4, 0, 5, 1}) dressWith(590, item);
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 1);
}

// --- the buttons ---------------------------------------------------------------------

TEST_F(DressUp, OnlyAnotherCategorysButtonReactsAndNotWithin04s) {
    start();
    game.advance(0.5);
    pressButton(1);  // the current category's button
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 0);
    EXPECT_EQ(scene->sky()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(scene->hand()->isVisible());

    pressButton(2);
    game.advance(0.2);
    pressButton(3);  // within 0.4 s of the change
    EXPECT_EQ(scene->category(), 2);
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 1);
    game.advance(0.25);
    pressButton(3);
    EXPECT_EQ(scene->category(), 3);

    // A touch the platform cancels on a thumbnail is no tap.
    game.advance(0.45);
    game.touchDown(shownAt(590, 2));
    game.toBackground();
    game.toForeground();
    game.advance(0.5);
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 2);
    EXPECT_EQ(scene->worn(3), 0);
}

// The item goes to the category that was shown when its thumbnail was
// tapped, even when another category is chosen before the press is over.
TEST_F(DressUp, AnItemTappedJustBeforeACategoryChangeDressesItsOwnCategory) {
    start();
    game.advance(0.5);
    game.tap(shownAt(590, 2));  // cap 2
    pressButton(3);             // goggles, two frames later
    game.advance(0.45);
    EXPECT_EQ(scene->worn(1), 2);
    EXPECT_EQ(alpha("Cap_2"), 1);
    EXPECT_EQ(scene->worn(3), 0);
    EXPECT_EQ(alpha("Goggle_2"), 0);
    EXPECT_TRUE(scene->stepDone(1));
    EXPECT_FALSE(scene->stepDone(3));
}

// A column sent away while it is still sliding in, or while a thumbnail of it
// is still pressed, stays away.
struct SentAway {
    const char* what;
    double before;  // seconds from the set-up to the change
    int pressed;    // a cap thumbnail tapped just before, or -1
};
void PrintTo(const SentAway& c, std::ostream* os) { *os << c.what; }

class ColumnSentAway : public DressUp, public ::testing::WithParamInterface<SentAway> {};

TEST_P(ColumnSentAway, StaysAway) {
    const SentAway& c = GetParam();
    start();
    game.advance(c.before);
    if (c.pressed >= 0) game.tap(shownAt(590, c.pressed));
    pressButton(2);
    game.advance(1.0);
    for (int j = 0; j <= 5; ++j) {
        EXPECT_EQ(scene->thumbnail(1, j)->getScale(), 0) << j;
        EXPECT_EQ(scene->thumbnail(1, j)->getPositionX(), 1500) << j;
    }
}

INSTANTIATE_TEST_SUITE_P(MidSlideOrMidPress, ColumnSentAway,
                         ::testing::Values(SentAway{"SlidingIn", 0.1, -1}, SentAway{"Pressed", 0.5, 4}),
                         [](const ::testing::TestParamInfo<SentAway>& info) { return std::string(info.param.what); });

// --- dressing ----------------------------------------------------------------------------

TEST_F(DressUp, WithinTheDressingLockTheClothesChangeSilently) {
    start();
    game.advance(0.5);
    dressWith(590, 1);
    EXPECT_EQ(dressingVoices(), 1);
    EXPECT_EQ(playing(scene->dinosaur()), "Cap_Apply");
    auto* first = scene->dinosaur()->getCurrent(0);
    dressWith(590, 2);  // 0.45 s into the dressing
    EXPECT_EQ(alpha("Cap_1"), 0);
    EXPECT_EQ(alpha("Cap_2"), 1);
    EXPECT_EQ(systemsOf("ToolCompleteParticle").size(), 2u);
    EXPECT_EQ(dressingVoices(), 1);
    EXPECT_EQ(scene->dinosaur()->getCurrent(0), first);  // the same dressing plays on
    game.advance(0.9);  // 1.4 s after the first dressing: the idles are back
    const std::string now = playing(scene->dinosaur());
    EXPECT_TRUE(now == "Idle" || now == "Idle_EB") << now;
}

TEST_F(DressUp, TheBlazerComesAndGoesWithOutfitFive) {
    start();
    game.advance(0.5);
    pressButton(2);
    game.advance(0.45);
    const struct {
        int item;
        float blazer, sleeve5, sleeve2;
    } steps[] = {{5, 1, 1, 0}, {2, 0, 0, 1}, {5, 1, 1, 0}, {0, 0, 0, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.item);
        dressWith(610, s.item);
        EXPECT_EQ(alpha("Blazer_5"), s.blazer);
        EXPECT_EQ(alpha("Sleeve_5"), s.sleeve5);
        EXPECT_EQ(alpha("Sleeve_2"), s.sleeve2);
        EXPECT_EQ(alpha("Tail_Wear_5"), s.sleeve5);
    }
}

// On a fixed seed the same taps leave the same scene: nodes, looks, actions,
// the skeleton's queue, the sounds and the random source's place.
TEST_F(DressUp, TheSameTapsLeaveTheSameScene) {
    Random::seed(7);
    start();
    game.advance(0.5);
    dressWith(590, 3);
    pressButton(2);
    game.advance(0.45);
    dressWith(610, 5);
    game.advance(1.4);
    pressButton(4);
    game.advance(0.45);
    dressWith(590, 1);
    game.advance(2.0);
    EXPECT_EQ(fixtures::eggcare::stateHash(game), "0x0cd9c700718271b7");
}

} // namespace
