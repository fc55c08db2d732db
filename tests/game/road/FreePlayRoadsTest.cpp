// The free-play roads, end to end, as the headless runner plays them on the
// bare game: the dance party (roads/dance.road) and the camp-fire band
// (roads/band.road), each from the title through its list entry, played,
// and left by the back key. The roads' own expectations are checked as they
// go; the tests look at what the child and the host saw at their pictures.
#include "RoadSupport.h"

#include <string>

#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "minigames/Dance_View.h"
#include "minigames/Fire_Camp_Party.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

class DanceRoad : public roadtest::Road {
protected:
    DanceRoad() : Road("dance") {}
};

TEST_F(DanceRoad, TheCardTwoSpeakerTapsACarriedDinosaurAndBack) {
    ASSERT_TRUE(playTo("03-how-to.png"));
    EXPECT_EQ(Selectrd_Level, 11);
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    auto* party = game.find<Dance_View>();
    ASSERT_NE(party, nullptr);
    EXPECT_FALSE(party->panel()->levelDoneItem->isVisible());
    EXPECT_TRUE(party->hintCard().isShown());

    const struct {
        const char* shot;
        const char* track;
        int next;  // the dance number of the next speaker tap
    } stages[] = {{"04-dance-1.png", "Dance1.mp3", 2}, {"05-dance-2.png", "Dance2.mp3", 3},
                  {"06-dance-3.png", "Dance3.mp3", 1}};
    for (const auto& s : stages) {
        SCOPED_TRACE(s.shot);
        ASSERT_TRUE(playTo(s.shot));
        EXPECT_EQ(game.audio().musicFile(), s.track);
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(party->dancer(i)->getTag(), s.next) << i;
    }

    ASSERT_TRUE(playTo("07-carried.png"));
    EXPECT_EQ(party->selected(), 1);
    EXPECT_EQ(party->dancer(1)->getPosition(), Vec2(500, 620));
    ASSERT_TRUE(playTo("08-back-in-place.png"));
    EXPECT_EQ(party->selected(), 0);
    EXPECT_EQ(party->dancer(1)->getPosition(), Vec2(267, 54));

    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(),
              (std::vector<std::string>{"MainScreen", "Level_Screen2", "Dance_View", "Loading_Screen",
                                        "Level_Screen2"}));
    EXPECT_EQ(game.audio().effectsPlayed("tap.mp3"), 1);
    EXPECT_EQ(isBgChange, 0);  // the list took the menu music back
    EXPECT_EQ(game.audio().musicFile(), "Main_BG.mp3");
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
    EXPECT_EQ(game.tracks().liveTrackCount(), 0);
}

} // namespace

namespace {

class BandRoad : public roadtest::Road {
protected:
    BandRoad() : Road("band") {}
};

TEST_F(BandRoad, ThreeDinosaursUpOneDownAndBack) {
    ASSERT_TRUE(playTo("03-how-to.png"));
    EXPECT_EQ(Selectrd_Level, 9);
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    auto* band = game.find<Fire_Camp_Party>();
    ASSERT_NE(band, nullptr);
    EXPECT_FALSE(band->panel()->levelDoneItem->isVisible());
    EXPECT_EQ(game.audio().musicFile(), "Fire_bg.mp3");
    EXPECT_EQ(game.tracks().liveTrackCount(), 6);

    const struct {
        const char* shot;
        bool playing[6];
    } stages[] = {{"04-three-playing.png", {false, true, true, false, false, true}},
                  {"05-two-playing.png", {false, true, false, false, false, true}}};
    for (const auto& s : stages) {
        SCOPED_TRACE(s.shot);
        ASSERT_TRUE(playTo(s.shot));
        for (int k = 1; k <= 6; ++k) {
            EXPECT_EQ(band->isPlaying(k), s.playing[k - 1]) << k;
            EXPECT_EQ(game.tracks().getVolume(band->trackId(k)), s.playing[k - 1] ? 1.0f : 0.0f) << k;
        }
    }

    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(), (std::vector<std::string>{"MainScreen", "Level_Screen2", "Fire_Camp_Party",
                                                             "Loading_Screen", "Level_Screen2"}));
    EXPECT_EQ(game.tracks().liveTrackCount(), 0);  // the six tracks stopped with the back key
    EXPECT_EQ(isBgChange, 0);
    EXPECT_EQ(game.audio().musicFile(), "Main_BG.mp3");
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
}

} // namespace
