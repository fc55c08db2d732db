// The camp-fire band through the harness on the fixed clock: six silent
// tracks started together over the background track, a tap turning a
// dinosaur's track up with its tap animation and a second one turning it
// down, the dinosaur chosen where the touch ends, any mix at once, the
// how-to card, the tracks pausing and resuming with the app and keeping
// their volumes over the overlay's switches, and the back key.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "fixtures/skeleton_fixtures.h"
#include "frame/GameApplication.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "minigames/Fire_Camp_Party.h"
#include "platform/audio/AudioEngine.h"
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
using State = AudioEngine::State;

namespace {

struct Member {
    int k;
    const char* base;
    Vec2 at;
    Rect rect;
    Vec2 tap;  // inside its rectangle, outside the card
    const char* track;
};
const Member kMembers[] = {
    {1, "Dino_Fly", {452, 268.5f}, {429, 326, 100, 160}, {479, 470}, "Fir_Play_1.mp3"},
    {2, "Dino_Water", {183, 220}, {90, 263, 260, 249}, {220, 387}, "Fir_Play_2.mp3"},
    {3, "Dino_Fish", {679, 257}, {568, 295, 192, 188}, {664, 320}, "Fir_Play_3.mp3"},
    {4, "Dino_Blue", {270.5f, 51.5f}, {84, 100, 331, 165}, {249.5f, 182.5f}, "Fir_Play_4.mp3"},
    {5, "Dino_Green", {686.5f, 47}, {618, 92, 155, 149}, {695.5f, 166.5f}, "Fir_Play_5.mp3"},
    {6, "Dino_Purple", {947, 184}, {831, 194, 220, 200}, {941, 294}, "Fir_Play_6.mp3"},
};
// The card is 200 x 100 at the centre: (412, 334) to (612, 434).
const Vec2 kCard{512, 384};
const Vec2 kNowhere{512, 700};

std::string textureName(const Sprite* s) { return TextureCache::instance().keyOf(s->getTexture()); }
std::string hex(uint64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "0x%016" PRIx64, v);
    return buf;
}

class CampFire : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::SkeletonFixture f;
        f.slot("Body").animation("Idle", 1.0).animation("Idle_EB", 1.2).animation("Tap", 0.8);
        for (const Member& m : kMembers) f.installFiles(m.base);
        Image::declareSolid("Bon_Pop_Black.png", 200, 100, 0, 0, 0, 255);
    }
    void start(bool dismissCard = true) {
        game.audio().playBackgroundMusic("Main_BG.mp3", true);
        game.runScene(Fire_Camp_Party::createScene());
        game.step();
        band = game.find<Fire_Camp_Party>();
        ASSERT_NE(band, nullptr);
        if (dismissCard) {
            game.tap(kCard);
            game.advance(0.4);
        }
    }
    float volume(int k) const { return game.tracks().getVolume(band->trackId(k)); }
    std::string playing(int k) const {
        TrackEntry* e = band->member(k)->getCurrent(0);
        return e ? e->getAnimation()->name() + (e->getLoop() ? " loop" : "") : "";
    }
    int queued(int k) const {
        int n = 0;
        for (TrackEntry* e = band->member(k)->getCurrent(0); e; e = e->getNext()) ++n;
        return n;
    }
    int taps() const { return game.audio().effectsPlayed("Tap.mp3"); }

    Harness game;
    Fire_Camp_Party* band = nullptr;
};

TEST_F(CampFire, SixSilentTracksOverTheBackgroundTrack) {
    start(false);
    EXPECT_EQ(isBgChange, 1);
    EXPECT_EQ(game.audio().musicFile(), "Fire_bg.mp3");
    EXPECT_TRUE(game.audio().musicLoops());
    EXPECT_FALSE(band->panel()->levelDoneItem->isVisible());
    EXPECT_TRUE(band->hintCard().isShown());
    EXPECT_EQ(band->hintCard().sprite()->getLocalZOrder(), 5);
    EXPECT_EQ(textureName(band->hintCard().picture()), "Min_Hint_Pop_1.png");
    EXPECT_EQ(game.tracks().liveTrackCount(), 6);
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.k);
        EXPECT_EQ(game.tracks().trackFile(band->trackId(m.k)), m.track);
        EXPECT_EQ(game.tracks().getState(band->trackId(m.k)), State::PLAYING);
        EXPECT_EQ(volume(m.k), 0.0f);
        EXPECT_EQ(band->member(m.k)->getPosition(), m.at);
        EXPECT_EQ(band->member(m.k)->getOpacity(), 255);
        EXPECT_EQ(band->hitRect(m.k).origin, m.rect.origin);
        EXPECT_EQ(band->hitRect(m.k).size, m.rect.size);
        EXPECT_EQ(queued(m.k), 300);
    }
    // The fire stands in front of the members.
    Sprite* flame = nullptr;
    for (Sprite* s : game.findAll<Sprite>())
        if (textureName(s).rfind("Camp_Fire_", 0) == 0 && textureName(s) != "Camp_Fire_Wood.png") flame = s;
    ASSERT_NE(flame, nullptr);
    EXPECT_GT(flame->getOrderOfArrival(), band->member(6)->getOrderOfArrival());
    game.advance(0.11 * 3);
    EXPECT_EQ(textureName(flame), "Camp_Fire_4.png");
}

// A tap turns a member up with its tap animation; a second turns it down
// with a fresh idle queue; every member on its own.
TEST_F(CampFire, ATapTurnsAMemberUpAndASecondTurnsItDown) {
    start();
    const int tapsBefore = taps();
    int up = 0;
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.k);
        game.tap(m.tap);
        ++up;
        EXPECT_TRUE(band->isPlaying(m.k));
        EXPECT_EQ(band->member(m.k)->getOpacity(), 254);
        EXPECT_EQ(volume(m.k), 1.0f);
        EXPECT_EQ(playing(m.k), "Tap loop");
        EXPECT_EQ(queued(m.k), 1);
        EXPECT_EQ(taps(), tapsBefore + up);
        EXPECT_TRUE(game.log().contains("Id" + std::to_string(band->trackId(m.k)) + " ........."));
        // The others keep what they had: all before this one play.
        for (const Member& o : kMembers) EXPECT_EQ(volume(o.k), o.k <= m.k ? 1.0f : 0.0f) << o.k;
    }
    game.advance(2.0);
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.k);
        game.tap(m.tap);
        EXPECT_FALSE(band->isPlaying(m.k));
        EXPECT_EQ(band->member(m.k)->getOpacity(), 255);
        EXPECT_EQ(volume(m.k), 0.0f);
        EXPECT_EQ(queued(m.k), 300);
        EXPECT_NE(playing(m.k), "Tap loop");
        EXPECT_EQ(taps(), tapsBefore + 6);  // turning down is silent
        // Never restarted: the same six tracks live on.
        EXPECT_EQ(game.tracks().liveTrackCount(), 6);
    }
}

// The member is the one where the touch ends; rectangles 2 and 4 share a
// strip, which is member 2's; a touch ending nowhere toggles none.
TEST_F(CampFire, TheTouchChoosesWhereItEnds) {
    start();
    game.touchDown(kMembers[0].tap);
    game.step();
    game.touchMove(kMembers[2].tap);
    game.step();
    game.touchUp(kMembers[2].tap);
    game.step();
    EXPECT_FALSE(band->isPlaying(1));
    EXPECT_TRUE(band->isPlaying(3));

    game.tap(200, 264);
    EXPECT_TRUE(band->isPlaying(2));
    EXPECT_FALSE(band->isPlaying(4));

    game.tap(kNowhere);
    EXPECT_TRUE(game.log().contains("Vec2(512.00,700.00)"));
    for (int k : {1, 4, 5, 6}) EXPECT_FALSE(band->isPlaying(k)) << k;
}

// The card: a touch inside it dismisses it and toggles nobody, even over
// member 1; while it slides every touch is ignored; outside it, before it
// is tapped, members already answer.
TEST_F(CampFire, TheHowToCard) {
    start(false);
    game.tap(kMembers[5].tap);
    EXPECT_TRUE(band->isPlaying(6));
    game.tap(479, 400);  // member 1's rectangle, inside the card
    EXPECT_EQ(game.audio().effectsPlayed("campfire.mp3"), 1);
    EXPECT_EQ(band->hintCard().sprite()->getOpacity(), 254);
    EXPECT_FALSE(band->isPlaying(1));
    game.tap(kMembers[4].tap);  // during the slide
    EXPECT_FALSE(band->isPlaying(5));
    game.advance(0.4);
    game.tap(479, 400);
    EXPECT_TRUE(band->isPlaying(1));
    EXPECT_EQ(game.audio().effectsPlayed("campfire.mp3"), 1);
}

// The tracks pause with the app and go on where they were, at the volumes
// the taps gave them; a touch cancelled on the way toggles nothing; the
// overlay's music and sound switches leave the six volumes alone.
TEST_F(CampFire, TheTracksPauseWithTheAppAndKeepTheirOwnVolumes) {
    GameApplication app;  // the frame's own pause and resume, for this test only
    start();
    game.tap(kMembers[1].tap);
    game.tap(kMembers[3].tap);
    game.touchDown(kMembers[5].tap);
    game.step();
    game.toBackground();
    game.step();
    for (const Member& m : kMembers) EXPECT_EQ(game.tracks().getState(band->trackId(m.k)), State::PAUSED) << m.k;
    EXPECT_FALSE(band->isPlaying(6));
    game.toForeground();
    game.step();
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.k);
        EXPECT_EQ(game.tracks().getState(band->trackId(m.k)), State::PLAYING);
        EXPECT_EQ(volume(m.k), (m.k == 2 || m.k == 4) ? 1.0f : 0.0f);
    }

    Setting_panel* panel = band->panel();
    panel->menuItemFunction(panel->musicItem());
    game.advance(0.5);
    panel->menuItemFunction(panel->soundItem());
    game.advance(0.5);
    ASSERT_EQ(isMusicOnOff, 1);
    ASSERT_EQ(isSoundOnOff, 1);
    game.tap(kMembers[4].tap);
    for (const Member& m : kMembers)
        EXPECT_EQ(volume(m.k), (m.k == 2 || m.k == 4 || m.k == 5) ? 1.0f : 0.0f) << m.k;
}

TEST_F(CampFire, TheBackKeySilencesTheSixTracksAndTheFireTrackGoesOn) {
    start();
    game.tap(kMembers[0].tap);
    game.back();
    EXPECT_EQ(game.tracks().liveTrackCount(), 0);
    game.advance(0.25);  // the 0.2 s fade is over; the loading screen goes on later
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
    EXPECT_EQ(game.audio().musicFile(), "Fire_bg.mp3");
}

// Seed 1: the card, three members up, one down.
TEST_F(CampFire, TheSameTapsLeaveTheSameState) {
    Random::seed(1);
    start(false);
    auto state = [&] {
        uint64_t h = sceneStateHash(game.scene());
        h = fnv1a(&h, sizeof h, audioLogHash(game.audio()));
        return hex(fnv1a(&h, sizeof h, audioLogHash(game.tracks())));
    };
    game.step(30);
    EXPECT_EQ(state(), "0x16364c5b68608ba9");
    game.tap(kCard);
    game.advance(0.4);
    for (int k : {1, 3, 5, 3}) game.tap(kMembers[k - 1].tap);
    game.step(20);
    EXPECT_EQ(state(), "0xc6dda0c614a77374");
}

} // namespace
