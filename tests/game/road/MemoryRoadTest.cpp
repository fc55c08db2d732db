// The memory road, end to end, as the headless runner plays it
// (roads/memory.road on the bare game): the title, Play, the list's entry
// 17, a wrong pair, the rounds of 4 to 14 cards played through, the lit
// level-done button, the celebration and the list again. The road's own
// expectations are checked as it goes; the test looks at what the child and
// the host saw at the road's pictures.
#include "RoadSupport.h"

#include <string>

#include "frame/LevelComplete.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "minigames/Memory_View.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

class MemoryRoad : public roadtest::Road {
protected:
    MemoryRoad() : Road("memory") {}
};

TEST_F(MemoryRoad, FromTheTitleThroughEveryRoundToTheCelebrationAndBack) {
    ASSERT_TRUE(playTo("03-four-cards.png"));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(Selectrd_Level, 17);
    auto* cards = game.find<Memory_View>();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->cardCount(), 4);
    EXPECT_FALSE(cards->hintCard().sprite()->isVisible());  // the list leaves HintSet at 0

    ASSERT_TRUE(playTo("04-wrong-pair.png"));
    EXPECT_EQ(game.audio().effectsPlayed("Memmory_Wrong.mp3"), 1);

    const struct {
        const char* shot;
        int cards;
    } rounds[] = {{"05-6-cards.png", 6}, {"06-8-cards.png", 8}, {"07-10-cards.png", 10},
                  {"08-12-cards.png", 12}, {"09-14-cards.png", 14}};
    for (const auto& r : rounds) {
        SCOPED_TRACE(r.shot);
        ASSERT_TRUE(playTo(r.shot));
        auto* round = game.find<Memory_View>();
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(round->cardCount(), r.cards);
        EXPECT_EQ(Memory_Cnt, r.cards);
    }

    ASSERT_TRUE(playTo("10-level-done.png"));
    auto* last = game.find<Memory_View>();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->pairsFound(), 7);
    EXPECT_TRUE(last->panel()->levelDoneItem->isEnabled());
    // Five cleared rounds' bursts and the level-done button's, once.
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 6);
    EXPECT_EQ(game.audio().effectsPlayed("Memmory_Right.mp3"), 1 + 2 + 3 + 4 + 5 + 6 + 7);  // the list's press too

    ASSERT_TRUE(playTo("11-celebration.png"));
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    ASSERT_NE(game.find<LevelComplete>(), nullptr);

    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(),
              (std::vector<std::string>{"MainScreen", "Level_Screen2", "Memory_View", "Memory_View", "Memory_View",
                                        "Memory_View", "Memory_View", "Memory_View", "LevelComplete",
                                        "Level_Screen2"}));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    EXPECT_EQ(Memory_Cnt, 14);  // the next visit deals 14 cards again
    EXPECT_FALSE(KeyValueStore::instance().getBoolForKey("diamond"));
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 6);
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
}

} // namespace
