// Fish cleaning through the harness: the four spoken lines and the input
// they hold, the two Next presses, the zoom, the twelve dirt items rubbed
// off by the hose, the shower that never outlives the hose or the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "FishStorySupport.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/harness/SceneState.h"
#include "platform/nodes/Label.h"
#include "story/Fish_Cleaning.h"
#include "story/Robo_Making.h"

using namespace platform;
using fishstory::centre;

namespace {

// On the background, below the hose's band.
const Vec2 kBelowBand{500, 100};

class FishCleaning : public ::testing::Test {
protected:
    void SetUp() override {
        scene = fishstory::openScene<Fish_Cleaning>(game);
        ASSERT_NE(scene, nullptr);
    }

    bool locked() const { return scene->background()->getNumberOfRunningActions() > 0; }
    // Steps until the lock is off (at most 10 s); false when it stays on.
    bool waitUnlocked() {
        for (int f = 0; f < 600 && locked(); ++f) game.step();
        return !locked();
    }
    int played(const char* file) const { return game.audio().effectsPlayed(file); }
    // Steps until `done` holds (at most `seconds`); false when it never does.
    bool waitFor(const std::function<bool()>& done, double seconds) {
        for (int f = 0; f < fishstory::framesFor(seconds) && !done(); ++f) game.step();
        return done();
    }
    // Line 1 waited out, the background tapped for line 2, the Next button grown.
    void toLineTwo() {
        ASSERT_TRUE(waitUnlocked());
        game.tap(kBelowBand);
        ASSERT_TRUE(waitUnlocked());
        game.advance(0.2);
    }
    // The first Next press, and the close-up shown.
    void zoomIn() {
        toLineTwo();
        game.tap(centre(scene->nextButton()));
        game.advance(1.0);
        ASSERT_TRUE(scene->closeUp()->isVisible());
    }
    // The scene's draw order: the layer's children, drawn first to last.
    static int drawIndex(const Node* parent, const Node* child) {
        std::vector<Node*> order = parent->sortedChildren();
        auto it = std::find(order.begin(), order.end(), child);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    }

    Harness game;
    Fish_Cleaning* scene = nullptr;
};

// Each line holds the input for its length; a tap during it is not even
// claimed, and the background answers only for lines 2 and 4.
TEST_F(FishCleaning, FourLinesEachHoldTheInputForItsLength) {
    struct Line {
        const char* voice;
        const char* text;
        double seconds;
        bool nextPulsesAfter;  // else the hand
    };
    const Line lines[4] = {
        {"Cleani_1.mp3", "I'm not feeling well,and I think it's because I have dirt on me.", 3.81, false},
        {"Cleani_2.mp3", "Could you please assist me in removing the dirt?", 2.43, true},
        {"Cleani_3.mp3", "Due to my injury,I am helpless please do some magic for me.", 4, false},
        {"Cleani_4.mp3", "So I can get food,I am so hungry.", 2.69, true},
    };
    auto expectLine = [&](int n) {
        SCOPED_TRACE(n);
        const Line& l = lines[n - 1];
        EXPECT_EQ(played(l.voice), 1);
        EXPECT_EQ(scene->bubbleText()->getString(), l.text);
        game.advance(l.seconds - 0.05);
        EXPECT_TRUE(locked());
        const int taps = played("Tap.mp3");
        game.tap(kBelowBand);  // not claimed: nothing happens
        EXPECT_EQ(played("Tap.mp3"), taps);
        game.advance(0.1);
        EXPECT_FALSE(locked());
        game.advance(0.2);
        if (l.nextPulsesAfter) {
            EXPECT_GT(scene->nextButton()->getScale(), 0.85f);
            EXPECT_GT(scene->nextButton()->getNumberOfRunningActions(), 0u);
        } else {
            EXPECT_TRUE(scene->hand()->isVisible());
            EXPECT_GT(scene->hand()->getScaleY(), 1.0f);  // pulsing to 1.1
        }
    };

    expectLine(1);
    EXPECT_EQ(scene->talkCounter(), 2);
    game.tap(kBelowBand);
    expectLine(2);
    EXPECT_EQ(scene->talkCounter(), 3);
    game.tap(kBelowBand);  // the background has nothing more to say before the close-up
    game.advance(0.5);
    EXPECT_EQ(played("Cleani_3.mp3"), 0);
    EXPECT_FALSE(locked());

    game.tap(centre(scene->nextButton()));
    game.advance(1.0);
    EXPECT_EQ(scene->nextPresses(), 1);
    scene->Complete();
    // SetNormal after 1.5 s, then the bubble grows back in 1.6 s.
    ASSERT_TRUE(waitFor([&] { return played("Cleani_3.mp3") == 1; }, 3.2));
    expectLine(3);
    EXPECT_EQ(scene->talkCounter(), 4);
    game.tap(kBelowBand);
    expectLine(4);
    EXPECT_EQ(scene->talkCounter(), 5);

    // The second press leaves at once, its own bounce still running.
    game.tap(centre(scene->nextButton()));
    EXPECT_EQ(scene->nextPresses(), 2);
    game.advance(0.4);
    EXPECT_EQ(game.sceneName(), "Robo_Making");
}

TEST_F(FishCleaning, TheFirstNextPressZoomsInOnTheDinosaur) {
    toLineTwo();
    const Vec2 background = scene->background()->getPosition();
    game.tap(centre(scene->nextButton()));
    EXPECT_TRUE(scene->isZoomed());
    game.advance(0.4);
    EXPECT_TRUE(locked());  // the zoom holds taps off
    EXPECT_FALSE(scene->closeUp()->isVisible());
    EXPECT_FALSE(scene->hose()->isVisible());
    game.advance(0.25);
    EXPECT_TRUE(scene->hose()->isVisible());
    EXPECT_FLOAT_EQ(scene->background()->getScaleX(), 2.8f);
    EXPECT_NEAR(scene->background()->getPositionX(), background.x + 40, 1e-3);
    EXPECT_NEAR(scene->background()->getPositionY(), background.y - 220, 1e-3);
    EXPECT_FALSE(scene->dinosaur()->isVisible());
    EXPECT_FLOAT_EQ(scene->dinosaur()->getScale(), 2.0f);
    EXPECT_NEAR(scene->dinosaur()->getPositionY(), 80 - 350, 1e-3);
    EXPECT_TRUE(scene->closeUp()->isVisible());
    EXPECT_FLOAT_EQ(scene->bubble()->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(scene->nextButton()->getScale(), 0.0f);
    game.advance(0.2);
    EXPECT_NEAR(scene->hose()->getPositionY(), -230 + 200, 1e-3);
    EXPECT_FALSE(locked());
    // From 1 s on the hand shows the hose's way, from (350, 450) along (450, -30).
    game.advance(0.5);
    EXPECT_TRUE(scene->hand()->isVisible());
    EXPECT_GT(scene->hand()->getPositionX(), 350);
    EXPECT_LT(scene->hand()->getPositionX(), 800);
}

// Every item needs its own number of rubs, and finishing sends it away its own way.
TEST_F(FishCleaning, TwelveItemsEachComeOffAfterTheirRubs) {
    zoomIn();
    enum Leaves { SlidesAndFades, Spins100, Spins150AndHides, OctopusSpins100 };
    struct Row {
        int row;
        const char* name;
        int rubs;
        Leaves leaves;
        int counterAfter;  // opacity for a spot, tag for the others (before the fade)
    };
    const Row rows[12] = {
        {0, "dirt 1", 160, SlidesAndFades, 90},    {1, "dirt 2", 160, SlidesAndFades, 90},
        {2, "dirt 3", 160, SlidesAndFades, 90},    {3, "dirt 4", 160, SlidesAndFades, 90},
        {4, "octopus shell 1", 70, OctopusSpins100, 92}, {5, "grass 1", 32, Spins150AndHides, 35},
        {6, "shell 1", 39, Spins100, 30},          {7, "starfish 1", 39, Spins100, 30},
        {8, "octopus shell 2", 70, OctopusSpins100, 92}, {9, "grass 2", 32, Spins150AndHides, 35},
        {10, "shell 2", 39, Spins100, 30},         {11, "starfish 2", 39, Spins100, 30},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Sprite* item = scene->item(r.row);
        const bool spot = r.leaves == SlidesAndFades;
        auto counter = [&] { return spot ? static_cast<int>(item->getOpacity()) : item->getTag(); };
        const Vec2 start = item->getPosition();
        const int before = scene->itemsCleaned();
        int rubs = 0, moves = 0;
        game.touchDown(centre(item));
        while (scene->itemsCleaned() == before && moves < 2000) {
            const int c = counter();
            game.touchMove(centre(item));
            ++moves;
            if (counter() != c) ++rubs;
        }
        EXPECT_EQ(scene->itemsCleaned(), before + 1);
        EXPECT_EQ(rubs, r.rubs);
        EXPECT_EQ(counter(), r.counterAfter);
        game.touchUp(centre(item));
        game.advance(0.85);
        switch (r.leaves) {
        case SlidesAndFades:
            EXPECT_EQ(item->getOpacity(), 0);
            EXPECT_NEAR(item->getPositionY(), start.y - 50, 1e-3);
            break;
        case Spins100:
        case OctopusSpins100:
            EXPECT_FLOAT_EQ(item->getPositionY(), -100);
            EXPECT_TRUE(item->isVisible());
            break;
        case Spins150AndHides:
            EXPECT_FLOAT_EQ(item->getPositionY(), -150);
            EXPECT_FALSE(item->isVisible());
            EXPECT_EQ(item->getLocalZOrder(), 30);
            break;
        }
        if (r.leaves == OctopusSpins100) {
            EXPECT_GE(item->getChildByTag(1)->getScale(), 0.89f);  // it peeped out at 40
        }
    }
    EXPECT_EQ(scene->itemsCleaned(), 12);
    EXPECT_TRUE(scene->isCleaned());
    EXPECT_FALSE(scene->isZoomed());
    EXPECT_EQ(played("Dino_Wing.mp3"), 1);
    EXPECT_EQ(played("Thankyou.mp3") + played("relieving.mp3"), 1);
    EXPECT_EQ(played("effect_bubble_1.mp3"), 2);
    const SlotList dirt = StoryDinosaur::dirtSlots();
    for (const std::string& slot : dirt.names())
        EXPECT_EQ(fishstory::slotAlpha(scene->dinosaur(), slot), 0.0f) << slot;
    // 1.5 s after the last item the view zooms out and the dinosaur is happy.
    game.advance(1.0);
    EXPECT_EQ(fishstory::trackZero(scene->dinosaur(), 2).front(), "Happy");
    EXPECT_EQ(fishstory::trackZero(scene->dinosaur()).size(), 121u);
    EXPECT_EQ(fishstory::slotAlpha(scene->dinosaur(), "Fish_Dino_Shadow"), 0.0f);
    EXPECT_EQ(fishstory::slotAlpha(scene->dinosaur(), "Fish_Dino_Shadow2"), 1.0f);
    EXPECT_FALSE(scene->closeUp()->isVisible());
    EXPECT_TRUE(scene->dinosaur()->isVisible());
}

// The looping shower plays while the finger hoses, and stops with the hose
// and with the scene, whichever comes first.
struct ShowerEnd {
    const char* name;
    void (*end)(Harness&, Fish_Cleaning*);
};
const ShowerEnd kShowerEnds[] = {
    {"the finger lifts", [](Harness& g, Fish_Cleaning*) { g.touchUp({520, 320}); }},
    {"the last item is clean", [](Harness& g, Fish_Cleaning* s) { s->Complete(); g.step(); }},
    {"the back key", [](Harness& g, Fish_Cleaning*) { g.back(); g.step(2); }},
    {"the scene goes", [](Harness& g, Fish_Cleaning*) {
         Director::getInstance()->replaceScene(Scene::create());
         g.step(2);
     }},
    {"the app goes away", [](Harness& g, Fish_Cleaning*) { g.toBackground(); }},
};

class FishCleaningShower : public FishCleaning, public ::testing::WithParamInterface<ShowerEnd> {};

TEST_P(FishCleaningShower, StopsWithTheHoseAndWithTheScene) {
    zoomIn();
    game.touchDown({500, 300});
    game.touchMove({520, 320});
    const unsigned id = scene->showerId();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(game.audio().isEffectLive(id));
    EXPECT_EQ(played("p1_p2_p4_shower.mp3"), 1);  // one shower for the whole touch
    GetParam().end(game, scene);
    EXPECT_FALSE(game.audio().isEffectLive(id));
}
INSTANTIATE_TEST_SUITE_P(Ends, FishCleaningShower, ::testing::ValuesIn(kShowerEnds),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(FishCleaning, TheHoseRunsOnlyInTheCloseUpInsideItsBandUntilClean) {
    toLineTwo();
    game.touchDown({500, 300});  // no close-up yet
    game.touchUp({500, 300});
    EXPECT_EQ(played("p1_p2_p4_shower.mp3"), 0);
    game.tap(centre(scene->nextButton()));
    game.advance(1.0);
    for (float y : {165.0f, 670.0f, 100.0f}) {
        game.touchDown({500, y});
        game.touchUp({500, y});
    }
    EXPECT_EQ(played("p1_p2_p4_shower.mp3"), 0);
    scene->Complete();
    game.advance(0.5);
    game.touchDown({500, 300});
    game.touchUp({500, 300});
    EXPECT_EQ(played("p1_p2_p4_shower.mp3"), 0);
}

// Lifting the finger fades the water in 0.5 s; a finger back before that
// shows it at full strength again.
TEST_F(FishCleaning, TheWaterFadesWhenTheFingerLifts) {
    zoomIn();
    game.touchDown({500, 300});
    EXPECT_EQ(scene->splash()->getOpacity(), 255);
    EXPECT_EQ(scene->splash()->getPosition(), Vec2(500, 300));
    game.touchUp({500, 300});
    game.advance(0.25);
    EXPECT_LT(scene->splash()->getOpacity(), 255);
    EXPECT_GT(scene->splash()->getOpacity(), 0);
    game.touchDown({600, 400});
    EXPECT_EQ(scene->splash()->getOpacity(), 255);
    EXPECT_EQ(scene->jet()->getOpacity(), 255);
    game.advance(0.6);
    EXPECT_EQ(scene->splash()->getOpacity(), 255);
    game.touchUp({600, 400});
    game.advance(0.55);
    EXPECT_EQ(scene->splash()->getOpacity(), 0);
    EXPECT_EQ(scene->jet()->getOpacity(), 0);
}

// Between the zoom out and line 3 (1.6 s) a tap on the background must not
// start line 4 over it.
TEST_F(FishCleaning, NoTapStartsLineFourBeforeLineThreeHasBegun) {
    zoomIn();
    scene->Complete();
    game.advance(1.5);  // SetNormal
    game.advance(1.0);  // the zoom out is over, line 3 is 0.6 s away
    EXPECT_EQ(scene->talkCounter(), 4);
    game.tap(kBelowBand);
    EXPECT_EQ(played("Cleani_4.mp3"), 0);
    EXPECT_EQ(scene->talkCounter(), 4);
    game.advance(0.6);
    EXPECT_EQ(played("Cleani_3.mp3"), 1);
}

// The thought bubble is drawn over the opaque background, and the close-up
// dinosaur under the wing and the dirt it carries.
TEST_F(FishCleaning, TheBubbleAndTheDirtAreDrawnWhereTheChildSeesThem) {
    EXPECT_GT(drawIndex(scene, scene->bubble()), drawIndex(scene, scene->background()));
    EXPECT_GT(drawIndex(scene, scene->bubble()), drawIndex(scene, scene->dinosaur()));
    EXPECT_LT(drawIndex(scene, scene->bubble()), drawIndex(scene, scene->hand()));
    Node* closeUp = scene->closeUp();
    EXPECT_EQ(drawIndex(closeUp, scene->closeUpDinosaur()), 0);
    EXPECT_GT(drawIndex(closeUp, scene->wing()), 0);
    for (int i = 0; i < 12; ++i) EXPECT_GT(drawIndex(closeUp, scene->item(i)), drawIndex(closeUp, scene->wing())) << i;
}

// Each lift of the finger restarts the hand's hose loop; the old one is
// stopped first, so the hand never runs two.
TEST_F(FishCleaning, TheHandRunsOneLoopAtATime) {
    zoomIn();
    game.touchDown({500, 300});
    game.touchUp({500, 300});
    EXPECT_EQ(scene->hand()->getNumberOfRunningActions(), 1u);
    game.tap(kBelowBand);  // the water is still fading
    EXPECT_EQ(scene->hand()->getNumberOfRunningActions(), 1u);
    game.tap(kBelowBand);
    EXPECT_EQ(scene->hand()->getNumberOfRunningActions(), 1u);
    game.advance(3.0);
    EXPECT_TRUE(scene->hand()->isVisible());
}


// The scene as it stands after these touches on the fixed seed, written down
// when it was built: a change that draws in another order, adds a node
// elsewhere or starts something a frame later shows here.
TEST_F(FishCleaning, TheSameTouchesLeaveTheSameScene) {
    toLineTwo();
    game.tap(centre(scene->nextButton()));
    game.advance(1.2);
    game.drag({{500, 300}, centre(scene->item(6)), centre(scene->item(0))}, 1.0);
    game.advance(0.7);
    EXPECT_EQ(fishstory::fingerprint(game), 0xad3f6222e56c99e5ull);
}

} // namespace
