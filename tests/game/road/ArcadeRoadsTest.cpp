// The arcade games' roads, end to end: roads/whack.road and
// roads/leaf-jump.road. Each goes from the title through the list's picture
// to a round played to its end panel, replays once, lets the second round
// run out and leaves by the end panel's level button for the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoadSupport.h"
#include "arcade/ArcadeShell.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/nodes/Label.h"
#include "platform/store/KeyValueStore.h"

using namespace platform;

namespace {

struct ArcadeRoad {
    const char* road;
    const char* scene;
    const char* bestKey;
};

void PrintTo(const ArcadeRoad& r, std::ostream* os) { *os << r.road; }

class ArcadeRoads : public roadtest::Road, public ::testing::WithParamInterface<ArcadeRoad> {
protected:
    ArcadeRoads() : Road(GetParam().road) {}

    std::vector<Harness::StoreWrite> writesOf(const std::string& key) const {
        std::vector<Harness::StoreWrite> out;
        for (const auto& w : game.storeWrites())
            if (w.key == key) out.push_back(w);
        return out;
    }
};

TEST_P(ArcadeRoads, FromTheListThroughTwoRoundsAndBack) {
    const ArcadeRoad& r = GetParam();
    ASSERT_TRUE(playTo("03-" + std::string(r.road) + ".png"));
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    EXPECT_EQ(game.sceneName(), r.scene);

    // The first round's end panel: its score is the best now, stored once.
    ASSERT_TRUE(playTo("05-" + std::string(r.road) + "-end.png"));
    auto* shell = game.find<ArcadeShell>();
    ASSERT_NE(shell, nullptr);
    ASSERT_TRUE(shell->roundEnded());
    EXPECT_EQ(shell->endOverlay()->getOpacity(), 255);
    const int score = shell->score();
    EXPECT_GT(score, 0) << "the child scored";
    const auto first = writesOf(r.bestKey);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].value, score);
    EXPECT_EQ(shell->endScoreLabel()->getString(), ArcadeShell::padded(score));
    EXPECT_EQ(shell->bestLabel()->getString(), ArcadeShell::padded(first[0].value));

    // The replay: a fresh round, no card.
    ASSERT_TRUE(playTo("06-" + std::string(r.road) + "-replay.png"));
    auto* fresh = game.find<ArcadeShell>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, shell);
    EXPECT_EQ(fresh->score(), 0);
    EXPECT_FALSE(fresh->roundEnded());
    EXPECT_EQ(fresh->hintCard()->getOpacity(), 0);

    // The second round runs out at 0 points: the best stays.
    ASSERT_TRUE(playTo("07-" + std::string(r.road) + "-second-end.png"));
    EXPECT_TRUE(game.find<ArcadeShell>()->roundEnded());
    EXPECT_EQ(game.find<ArcadeShell>()->bestLabel()->getString(), ArcadeShell::padded(first[0].value));

    ASSERT_TRUE(playTo());
    EXPECT_EQ(game.sceneHistory(), (std::vector<std::string>{"MainScreen", "Level_Screen2", r.scene, r.scene,
                                                             "Loading_Screen", "Level_Screen2"}));
    EXPECT_EQ(writesOf(r.bestKey).size(), 1u);
    KeyValueStore::instance().reload();
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey(r.bestKey), first[0].value);
    EXPECT_EQ(game.host().count("showFullAd"), 1);
    game.advance(1.0);
    EXPECT_EQ(game.audio().liveEffectCount(), 0) << "an effect left playing in the list";
}

const ArcadeRoad kRoads[] = {
    {"whack", "Hole_Game_View", "Hole_Best"},
    {"leaf-jump", "Water_Jump", "Water_Best"},
};
INSTANTIATE_TEST_SUITE_P(Roads, ArcadeRoads, ::testing::ValuesIn(kRoads), [](const auto& info) {
    std::string name = info.param.scene;
    return name;
});

}  // namespace
