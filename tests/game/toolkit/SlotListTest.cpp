/*
 * Checks how lists of skeleton slot names are written and then used to hide or show those slots.
 * Names come from patterns filled with numbers and stay in the order they were added; applying a
 * list sets each named slot's opacity, 0 for hidden and 1 for shown. The egg hub's lists are
 * compared by length, by both ends and at chosen places, so a changed order there is noticed as
 * well as a missing name.
 */
#include <gtest/gtest.h>

#include "ToolkitSupport.h"
#include "frame/SlotList.h"
#include "frame/mHelper.h"
#include "story/Egg_Crack_View.h"
#include "story/Egg_Crack_View.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

// Reads the slot back from the skeleton, so a test judges what the list did rather than what it
// holds.
float alpha(SkeletonAnimation* s, const char* slot) { return mHelper::GetItemOpacity(s, slot); }

// The bath dinosaur's soap dirt: "Soap_Dirt_%d" with 1 to 96.
TEST(SlotListTest, AFormatOverARangeHidesAndShowsExactlyThoseSlots) {
    Harness game;
    std::vector<std::string> slots;
    // Slots 0 and 97 lie just outside the range 1 to 96 used below, so a range one too long at
    // either end would hide them.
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

    // Showing part of a hidden range leaves the rest alone: 39 and 51, the neighbours of 40 to 50,
    // stay at 0.
    SlotList::show(dino, "Soap_Dirt_%d", 40, 50);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_39"), 0);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_40"), 1);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_50"), 1);
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_51"), 0);

    // Names the skeleton lacks are passed over; no skeleton, nothing.
    SlotList().add({"Water_Up", "Soap_Dirt_0"}).hideOn(dino);
    // Water_Up comes first in the list and is not on this skeleton, so this also shows that a
    // missing name does not end the work early.
    EXPECT_FLOAT_EQ(alpha(dino, "Soap_Dirt_0"), 0);
    SlotList().add("Soap_Dirt_0").showOn(nullptr);
}

TEST(SlotListTest, NamesComeInTheOrderWritten) {
    SlotList list;
    // The two number loops nest differently: each() writes all its patterns for one number before
    // the next number, while grid() runs its second number fastest, 1_8, 1_9, then 2_8.
    list.add("Blazer_5")
        .each(1, 2, {"Goggle_%d", "Cap_%d"})
        .grid("Bandaid_%d_%d", 1, 2, 8, 9)
        .range("Dirt_%d", 3, 4)
        .add(SlotList::name("%d_Bee_Leg_%d", 3, 1));
    EXPECT_EQ(list.names(), (std::vector<std::string>{"Blazer_5", "Goggle_1", "Cap_1", "Goggle_2", "Cap_2",
                                                      "Bandaid_1_8", "Bandaid_1_9", "Bandaid_2_8", "Bandaid_2_9",
                                                      "Dirt_3", "Dirt_4", "3_Bee_Leg_1"}));
    // A range whose first number is above its last is empty, not counted backwards.
    EXPECT_EQ(SlotList().range("Dirt_%d", 5, 4).size(), 0u);
}

// The hatchlings' lists as the egg hub switches them off: egg 3's 41
// wearables, egg 4's 127 injury and story slots, egg 5's four shadows, egg
// 6's 125 bath slots; eggs 1 and 2 hide none.
TEST(SlotListTest, TheHatchlingsListsHaveTheirCountsAndOrder) {
    struct Case {
        int egg;
        size_t count;
        const char* first;
        const char* last;
    } cases[] = {
        {3, 41, "Blazer_5", "Shoes_Back_5"},
        {4, 127, "Bandaid_1_1", "Shadow_Dino"},
        {5, 4, "Shadow_Body", "Shadow_Leg_3"},
        {6, 125, "Water_Up", "Hair_Dryer_Dirt_5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.egg);
        SlotList list = Egg_Crack_View::hiddenSlots(c.egg);
        // Stops here on a wrong count, since front() and back() must not be called on an empty
        // list.
        ASSERT_EQ(list.size(), c.count);
        EXPECT_EQ(list.names().front(), c.first);
        EXPECT_EQ(list.names().back(), c.last);
    }
    // Entry 0 is Blazer_5. Entries 1 to 8 are the eight pieces numbered 1, and entry 9 starts
    // number 2, which fits 41 = 1 + 8 × 5.
    const std::vector<std::string> wear = Egg_Crack_View::hiddenSlots(3).names();
    EXPECT_EQ((std::vector<std::string>(wear.begin() + 1, wear.begin() + 10)),
              (std::vector<std::string>{"Goggle_1", "Cap_1", "Sleeve_1", "Dress_1", "Tail_Wear_1", "Pant_1",
                                        "Shoes_Front_1", "Shoes_Back_1", "Goggle_2"}));
    const std::vector<std::string> bath = Egg_Crack_View::hiddenSlots(6).names();
    // Places count from 0. The soap ends at 98, and from 99 on water lines and shampoo dirt take
    // turns.
    EXPECT_EQ(bath[98], "Soap_Dirt_96");
    EXPECT_EQ((std::vector<std::string>(bath.begin() + 99, bath.begin() + 102)),
              (std::vector<std::string>{"Water_Line_1", "Shampoo_Dirt_1", "Water_Line_2"}));
    const std::vector<std::string> injury = Egg_Crack_View::hiddenSlots(4).names();
    EXPECT_EQ(injury[51], "1_Bee_Body");
    EXPECT_EQ(injury[59], "1_Bee_Leg_1");
    // The wing follows its leg directly, so legs and wings are not written as two separate runs.
    EXPECT_EQ(injury[60], "1_Bee_Wing_1");
    // 0 and 7 name no egg and get an empty list, just like eggs 1 and 2.
    for (int egg : {0, 1, 2, 7}) EXPECT_EQ(Egg_Crack_View::hiddenSlots(egg).size(), 0u) << egg;
}

} // namespace
