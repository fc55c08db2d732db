#include <gtest/gtest.h>

#include "ToolkitSupport.h"
#include "frame/SlotList.h"
#include "frame/mHelper.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

float alpha(SkeletonAnimation* s, const char* slot) { return mHelper::GetItemOpacity(s, slot); }

// The bath dinosaur's soap dirt: "Soap_Dirt_%d" with 1 to 96.
TEST(SlotListTest, AFormatOverARangeHidesAndShowsExactlyThoseSlots) {
    Harness game;
    std::vector<std::string> slots;
    for (int i = 0; i <= 97; ++i) slots.push_back(SlotList::name("Soap_Dirt_%d", i));
    Layer* layer = toolkittest::runEmptyScene(game);
    SkeletonAnimation* dino = toolkittest::skeletonWith({"Idle"}, slots);
    layer->addChild(dino);

    SlotList::hide(dino, "Soap_Dirt_%d", 1, 96);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_0"), 1);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_1"), 0);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_48"), 0);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_96"), 0);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_97"), 1);
    EXPECT_FLOAT_EQ(alpha(dino, "Body"), 1);

    SlotList::show(dino, "Soap_Dirt_%d", 40, 50);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_39"), 0);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_40"), 1);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_50"), 1);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_51"), 0);

    // Names the skeleton lacks are passed over; no skeleton, nothing.
    SlotList().add({"Water_Up", "Soap_Dirt_0"}).hideOn(dino);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_0"), 0);
    SlotList().add("Soap_Dirt_0").showOn(nullptr);
}

TEST(SlotListTest, NamesComeInTheOrderWritten) {
    SlotList list;
    list.add("Blazer_5")
        .each(1, 2, {"Goggle_%d", "Cap_%d"})
        .grid("Bandaid_%d_%d", 1, 2, 8, 9)
        .range("Dirt_%d", 3, 4)
        .add(SlotList::name("%d_Bee_Leg_%d", 3, 1));
    EXPECT_EQ(list.names(), (std::vector<std::string>{"Blazer_5", "Goggle_1", "Cap_1", "Goggle_2", "Cap_2",
                                                      "Bandaid_1_8", "Bandaid_1_9", "Bandaid_2_8", "Bandaid_2_9",
                                                      "Dirt_3", "Dirt_4", "3_Bee_Leg_1"}));
    EXPECT_EQ(SlotList().range("Dirt_%d", 5, 4).size(), 0u);
}

}  // namespace
