// The dance party through the harness on the fixed clock: the stage as it is
// built, the how-to card starting the first dance and its music, the
// speakers moving every dinosaur on to the next of three dances with the
// matching track, the notes from both speakers, a carried dinosaur jumping
// back (also when the touch is cancelled), a muted child staying muted, and
// the back key.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/skeleton_fixtures.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/mHelper.h"
#include "minigames/Dance_View.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Random.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/harness/SceneState.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;
using platform::skeleton::TrackEntry;

namespace {

struct Dancer {
    int i;
    Vec2 at;
    int z;
    Rect rect;
    const char* shadow;
};
const Dancer kDancers[] = {
    {1, {267, 54}, 1, {50.5f, 162.5f, 370, 125}, "Dino_Shadow"},
    {2, {803.5f, 269}, 2, {656.5f, 343, 315, 238}, "Dino_Shadow"},
    {3, {483.5f, 436.5f}, 3, {398.5f, 433, 170, 178}, "Shadow_Dino"},
    {4, {589.5f, 21.5f}, 4, {570.5f, 60, 80, 210}, "Dino_Shadow"},
    {5, {815.5f, 99}, 5, {726.5f, 139, 245, 138}, "Dino_Shadow"},
    {6, {193, 299}, 6, {41, 351, 310, 290}, "Dino_Shadow"},
};

// The card is 200 x 100 at the centre: (412, 334) to (612, 434); the
// speakers 60 x 200 standing at (981, 370) and (43, 370).
const Vec2 kCard{512, 384};
const Vec2 kRightSpeaker{981, 470};
const Vec2 kLeftSpeaker{43, 470};
// Inside no pick-up rectangle, the card or a speaker.
const Vec2 kNowhere{600, 700};

std::string textureName(const Sprite* s) { return TextureCache::instance().keyOf(s->getTexture()); }
std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016" PRIx64, v);
    return buf;
}

class DanceParty : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::SkeletonFixture f;
        f.slot("Body").slot("Dino_Shadow").slot("Shadow_Dino");
        f.animation("Idle", 1.0).animation("Idle_EB", 1.2);
        for (int d = 1; d <= 3; ++d) f.animation("Dance_" + std::to_string(d), 2.0);
        for (int i = 1; i <= 6; ++i) f.installFiles("Dino_" + std::to_string(i) + "_Dance");
        Image::declareSolid("Bon_Pop_Black.png", 200, 100, 0, 0, 0, 255);
        for (const char* s : {"Dance_Speaker_01.png", "Dance_Speaker_02.png"})
            Image::declareSolid(s, 60, 200, 90, 90, 90, 255);
    }
    void start() {
        game.audio().playBackgroundMusic("Main_BG.mp3", true);
        game.runScene(Dance_View::createScene());
        game.step();
        view = game.find<Dance_View>();
        ASSERT_NE(view, nullptr);
    }
    void tapCard() {
        game.tap(kCard);
        game.advance(0.4);
    }
    std::string playing(int i) const {
        TrackEntry* e = view->dancer(i)->getCurrent(0);
        return e ? e->getAnimation()->name() + (e->getLoop() ? " loop" : "") : "";
    }
    int notes() const {
        int n = 0;
        for (Sprite* s : game.findAll<Sprite>())
            if (textureName(s).rfind("nodes_", 0) == 0) ++n;
        return n;
    }

    Harness game;
    Dance_View* view = nullptr;
};

TEST_F(DanceParty, TheStageAsItIsBuilt) {
    start();
    EXPECT_EQ(isBgChange, 1);
    EXPECT_FALSE(view->panel()->levelDoneItem->isVisible());
    EXPECT_TRUE(view->hintCard().isShown());
    EXPECT_EQ(view->hintCard().sprite()->getLocalZOrder(), 9);
    EXPECT_EQ(textureName(view->hintCard().picture()), "Min_Hint_Pop_3.png");
    EXPECT_EQ(game.audio().musicFile(), "Main_BG.mp3");  // the menu music plays on until the card
    for (const Dancer& d : kDancers) {
        SCOPED_TRACE(d.i);
        SkeletonAnimation* dino = view->dancer(d.i);
        EXPECT_EQ(dino->getPosition(), d.at);
        EXPECT_EQ(dino->getLocalZOrder(), d.z);
        EXPECT_EQ(dino->getTag(), 1);
        EXPECT_EQ(view->hitRect(d.i).origin, d.rect.origin);
        EXPECT_EQ(view->hitRect(d.i).size, d.rect.size);
        // 300 idle entries, none looping.
        int queued = 0;
        for (TrackEntry* e = dino->getCurrent(0); e; e = e->getNext(), ++queued) {
            EXPECT_FALSE(e->getLoop());
            const std::string name = e->getAnimation()->name();
            EXPECT_TRUE(name == "Idle" || name == "Idle_EB") << name;
        }
        EXPECT_EQ(queued, 300);
    }
    // The speakers stand on their bottom centres.
    EXPECT_EQ(view->rightSpeaker()->getBoundingBox().origin, Vec2(951, 370));
    EXPECT_EQ(view->leftSpeaker()->getBoundingBox().origin, Vec2(13, 370));
}

// The card starts dance 1 and "Dance1.mp3"; every speaker tap then plays the
// dancers' next number's track and dance: 2, 3, 1, 2.
TEST_F(DanceParty, TheCardStartsThePartyAndEachSpeakerTapTheNextDance) {
    start();
    game.tap(kCard);
    EXPECT_EQ(game.audio().effectsPlayed("Enter_dance.mp3"), 1);
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 1);
    EXPECT_EQ(view->hintCard().sprite()->getOpacity(), 254);
    EXPECT_EQ(game.audio().musicFile(), "Dance1.mp3");
    EXPECT_TRUE(game.audio().musicLoops());
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(playing(i), "Dance_1 loop") << i;
        EXPECT_EQ(view->dancer(i)->getTag(), 2);
    }
    // While the card slides away a speaker tap does nothing, nor a pick-up.
    game.touchDown(kRightSpeaker);
    game.step();
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 1);
    game.touchUp(kRightSpeaker);
    game.touchDown(kDancers[0].rect.origin + Vec2(10, 10));
    game.step();
    EXPECT_EQ(view->selected(), 0);
    game.touchUp(kDancers[0].rect.origin + Vec2(10, 10));
    game.advance(0.4);

    const struct {
        Vec2 speaker;
        const char* track;
        const char* dance;
        int next;
    } taps[] = {{kRightSpeaker, "Dance2.mp3", "Dance_2 loop", 3},
                {kLeftSpeaker, "Dance3.mp3", "Dance_3 loop", 1},
                {kRightSpeaker, "Dance1.mp3", "Dance_1 loop", 2},
                {kLeftSpeaker, "Dance2.mp3", "Dance_2 loop", 3}};
    int tapped = 1;
    for (const auto& t : taps) {
        SCOPED_TRACE(t.track);
        game.tap(t.speaker);
        EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), ++tapped);
        EXPECT_EQ(game.audio().musicFile(), t.track);
        for (int i = 1; i <= 6; ++i) {
            EXPECT_EQ(playing(i), t.dance) << i;
            EXPECT_EQ(view->dancer(i)->getTag(), t.next) << i;
        }
        game.advance(0.5);  // the speaker stops swaying after 0.42 s
    }
}

// A tap on a speaker while either still sways is no speaker tap.
TEST_F(DanceParty, ASpeakerStillSwayingTakesNoTap) {
    start();
    tapCard();
    game.tap(kLeftSpeaker);
    ASSERT_EQ(game.audio().musicFile(), "Dance2.mp3");
    game.advance(0.3);
    EXPECT_GT(view->leftSpeaker()->getNumberOfRunningActions(), 0);
    game.tap(kRightSpeaker);
    EXPECT_EQ(game.audio().musicFile(), "Dance2.mp3");
    EXPECT_EQ(view->dancer(1)->getTag(), 3);
    game.advance(0.2);
    EXPECT_EQ(view->leftSpeaker()->getNumberOfRunningActions(), 0);
    EXPECT_EQ(view->leftSpeaker()->getRotation(), 0);
    EXPECT_FLOAT_EQ(view->leftSpeaker()->getScaleY(), 1);
    game.tap(kRightSpeaker);
    EXPECT_EQ(game.audio().musicFile(), "Dance3.mp3");
}

// With the card still up, a speaker tap starts dance 1 and its track; the
// card then starts dance 2 over "Dance1.mp3", and the next tap plays 2.
TEST_F(DanceParty, ASpeakerTapBeforeTheCard) {
    start();
    game.tap(kRightSpeaker);
    EXPECT_EQ(game.audio().musicFile(), "Dance1.mp3");
    EXPECT_EQ(playing(4), "Dance_1 loop");
    EXPECT_EQ(view->dancer(4)->getTag(), 2);
    game.advance(0.5);
    tapCard();
    EXPECT_EQ(playing(4), "Dance_2 loop");
    EXPECT_EQ(game.audio().musicFile(), "Dance1.mp3");
    EXPECT_EQ(view->dancer(4)->getTag(), 2);
    game.tap(kLeftSpeaker);
    EXPECT_EQ(game.audio().musicFile(), "Dance2.mp3");
    EXPECT_EQ(playing(4), "Dance_2 loop");
}

// Every dinosaur: picked up by its rectangle's edge, carried at z 20 without
// its shadow, dancing on, and back at its place, z-order and shadow when let
// go, wherever that is; a cancelled touch lets it go the same way.
TEST_F(DanceParty, ACarriedDinosaurJumpsBack) {
    start();
    tapCard();
    for (bool cancelled : {false, true}) {
        for (const Dancer& d : kDancers) {
            SCOPED_TRACE(std::to_string(d.i) + (cancelled ? " cancelled" : " released"));
            SkeletonAnimation* dino = view->dancer(d.i);
            const double danced = dino->getCurrent(0)->getTrackTime();
            game.touchDown(d.rect.origin);  // the corner counts as inside
            game.step();
            ASSERT_EQ(view->selected(), d.i);
            EXPECT_EQ(dino->getLocalZOrder(), 20);
            EXPECT_EQ(mHelper::GetItemOpacity(dino, d.shadow), 0.0f);
            game.touchMove({700, 650});
            game.step(3);
            EXPECT_EQ(dino->getPosition(), Vec2(700, 650));
            if (cancelled)
                game.toBackground();
            else
                game.touchUp({700, 650});
            game.step();
            EXPECT_EQ(view->selected(), 0);
            EXPECT_EQ(dino->getPosition(), d.at);
            EXPECT_EQ(dino->getLocalZOrder(), d.z);
            EXPECT_EQ(mHelper::GetItemOpacity(dino, d.shadow), 1.0f);
            if (cancelled) {
                game.toForeground();
                game.step();
            }
            EXPECT_EQ(playing(d.i), "Dance_1 loop");
            EXPECT_GT(dino->getCurrent(0)->getTrackTime(), danced);
        }
    }
    // Outside every rectangle the touch is taken and nothing is carried.
    game.touchDown(kNowhere);
    game.step();
    EXPECT_EQ(view->selected(), 0);
    game.touchUp(kNowhere);
    game.step();
    for (const Dancer& d : kDancers) EXPECT_EQ(view->dancer(d.i)->getPosition(), d.at);
}

// The music switch's choice holds: a muted child's card tap starts the dance
// music at volume 0 (the flag stays set); an unmuted child hears it at 0.2.
// Speaker taps leave the volume alone.
TEST_F(DanceParty, AMutedChildStaysMuted) {
    const struct {
        uint8_t muted;
        float volume;
    } cases[] = {{1, 0.0f}, {0, 0.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.muted);
        isMusicOnOff = c.muted;
        start();
        tapCard();
        EXPECT_EQ(game.audio().musicFile(), "Dance1.mp3");
        EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), c.volume);
        EXPECT_EQ(isMusicOnOff, c.muted);
        game.tap(kRightSpeaker);
        EXPECT_EQ(game.audio().musicFile(), "Dance2.mp3");
        EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), c.volume);
    }
}

// One left note at once, then right notes every 1.0 s and left ones every
// 1.2 s; each grows from scale 0 at its speaker and is gone after 2.45 s.
TEST_F(DanceParty, NotesRiseFromBothSpeakers) {
    start();
    ASSERT_EQ(notes(), 1);
    Sprite* first = nullptr;
    for (Sprite* s : game.findAll<Sprite>())
        if (textureName(s).rfind("nodes_", 0) == 0) first = s;
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 0));
    const int pictureNo = std::stoi(textureName(first).substr(6));
    EXPECT_GE(pictureNo, 1);
    EXPECT_LE(pictureNo, 7);
    EXPECT_NEAR(first->getPositionX(), 50, 1e-3);
    game.step(129 - 1);  // 0.15 s growing, 2.0 s rising, from the scene's first frame
    EXPECT_NEAR(first->getPositionX(), 30, 1e-3);
    EXPECT_GE(first->getPositionY(), 625);
    EXPECT_LE(first->getPositionY(), 655);
    // At 2.3 s: the first left note, right notes of 1 s and 2 s, the left of 1.2 s.
    EXPECT_EQ(notes(), 4);
    game.advance(0.3);
    // At 2.6 s the first note has gone; a left note of 2.4 s came.
    EXPECT_EQ(notes(), 4);
    for (Sprite* s : game.findAll<Sprite>()) EXPECT_NE(s, first);
    game.advance(12.0);
    // About 2.45 notes a second for each speaker's rate live at once.
    EXPECT_GE(notes(), 3);
    EXPECT_LE(notes(), 6);
}

TEST_F(DanceParty, TheBackKeyLeavesWithTheDanceMusicPlaying) {
    start();
    tapCard();
    game.tracks().play2d("Other.mp3", true, 1);
    game.back();
    EXPECT_EQ(game.audio().effectsPlayed("tap.mp3"), 1);
    EXPECT_EQ(game.tracks().liveTrackCount(), 0);
    game.advance(0.25);  // the 0.2 s fade is over; the loading screen goes on later
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
    EXPECT_EQ(game.audio().musicFile(), "Dance1.mp3");
    EXPECT_EQ(isBgChange, 1);
}

// Seed 1: the card, two speaker taps and a carried dinosaur.
TEST_F(DanceParty, TheSameTapsLeaveTheSameState) {
    Random::seed(1);
    start();
    auto state = [&] {
        uint64_t h = sceneStateHash(game.scene());
        return hex(fnv1a(&h, sizeof h, audioLogHash(game.audio())));
    };
    game.step(30);
    EXPECT_EQ(state(), "0x90cb300422c070fe");
    tapCard();
    game.tap(kRightSpeaker);
    game.advance(0.5);
    game.tap(kLeftSpeaker);
    game.advance(0.5);
    game.drag(kDancers[1].at + Vec2(0, 150), {500, 300}, 0.3);
    game.step(20);
    EXPECT_EQ(state(), "0xd7eab3effd33b7a0");
}

} // namespace
