// The alphabet road, end to end, as the headless runner plays it
// (roads/alphabet.road on the bare game): the title, Play, the list's entry
// 13, the how-to card, a wrong drop, the 26 letters, the song, the lit
// level-done button, the celebration and the list again. The road's own
// expectations are checked as it goes; the test looks at what the child and
// the host saw at the road's pictures.
#include "RoadSupport.h"

#include <cstdio>
#include <string>

#include "frame/LevelComplete.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "minigames/ABCD_Shadow.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

class AlphabetRoad : public roadtest::Road {
protected:
    AlphabetRoad() : Road("alphabet") {}
    int played(const std::string& file) const { return game.audio().effectsPlayed(file); }
};

TEST_F(AlphabetRoad, FromTheTitleThroughTheLettersAndTheSongToTheCelebrationAndBack) {
    ASSERT_TRUE(playTo("03-how-to.png"));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(Selectrd_Level, 13);
    auto* letters = game.find<ABCD_Shadow>();
    ASSERT_NE(letters, nullptr);
    EXPECT_TRUE(letters->hintCard().isShown());

    ASSERT_TRUE(playTo("04-wrong-drop.png"));
    EXPECT_EQ(played("Enter_Alphabet.mp3"), 1);
    EXPECT_EQ(played("Diamond_Wrong.mp3"), 1);
    EXPECT_EQ(letters->placedCount(), 0);

    ASSERT_TRUE(playTo("05-half-the-letters.png"));
    EXPECT_EQ(letters->placedCount(), 13);

    ASSERT_TRUE(playTo("06-all-letters.png"));
    EXPECT_EQ(letters->placedCount(), 26);
    for (int n = 1; n <= 26; ++n) {
        char voice[32];
        std::snprintf(voice, sizeof voice, "alphabet_%d.mp3", n);
        EXPECT_EQ(played(voice), 1) << voice;
    }
    EXPECT_EQ(played("abcd_1.mp3"), 1);
    EXPECT_EQ(played("Diamond_Wrong.mp3"), 1);

    ASSERT_TRUE(playTo("08-level-done.png"));
    EXPECT_EQ(letters->songPart(), 8);
    EXPECT_EQ(played("abcd_8.mp3"), 1);
    EXPECT_TRUE(letters->panel()->levelDoneItem->isEnabled());
    EXPECT_EQ(played("Complete.mp3"), 1);

    ASSERT_TRUE(playTo("09-celebration.png"));
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    ASSERT_NE(game.find<LevelComplete>(), nullptr);

    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(), (std::vector<std::string>{"MainScreen", "Level_Screen2", "ABCD_Shadow",
                                                             "LevelComplete", "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    EXPECT_EQ(played("Complete.mp3"), 1);  // OpenSettingPanel reached once
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
}

} // namespace
