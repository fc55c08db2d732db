/*
 * Exercises the skeleton helpers on a small generated skeleton with two slots and two animations.
 * Nodes made from the same skeleton file share one parsed copy, while slot colour and opacity
 * belong to each node. The tests therefore change one node and read another, and also try names
 * and files that do not exist.
 */
#include <gtest/gtest.h>

#include "frame/mHelper.h"
#include "platform/harness/Harness.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "fixtures/skeleton_fixtures.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

class SkeletonHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::SkeletonFixture()
            .slot("Shadow_Level")
            .slot("Cloth")
            .animation("Idle", 1.5)
            .animation("Tap", 0.75)
            .installFiles(file);
    }
    Harness game;
    // Names the generated files; SetUp installs them under it and the tests add ".json" and
    // ".atlas".
    std::string file = "Helper_Dino";
};

TEST_F(SkeletonHelpers, EachFileIsParsedOnceAndEveryNodeHasItsOwnSlots) {
    EXPECT_EQ(mHelper::cachedSkeletonCount(), 0u);
    SkeletonAnimation* a = mHelper::createAnimation(file + ".json", file + ".atlas", 1);
    // Another atlas name and scale 2 still give the data parsed by the first call, so the skeleton
    // file alone decides what is shared.
    SkeletonAnimation* b = mHelper::createAnimation(file + ".json", "Other.atlas", 2);
    EXPECT_EQ(mHelper::cachedSkeletonCount(), 1u);
    EXPECT_EQ(a->getSkeletonData(), b->getSkeletonData());  // the first call's data, scale 1

    mHelper::hideSlot(a, "Cloth");
    EXPECT_FLOAT_EQ(mHelper::GetItemOpacity(a, "Cloth"), 0);
    EXPECT_FLOAT_EQ(mHelper::GetItemOpacity(b, "Cloth"), 1);

    mHelper::SetOpacityItem(a, "Cloth", 0.5f);
    // Showing a slot sets full opacity; it does not bring back the 0.5 set just before.
    mHelper::showSlot(a, "Cloth");
    EXPECT_FLOAT_EQ(mHelper::GetItemOpacity(a, "Cloth"), 1);
    mHelper::hideSlot(a, "Cloth");
    // Only red, green and blue are passed, so a hidden slot must stay hidden when it is
    // recoloured.
    mHelper::SetColor(a, "Cloth", 0.2f, 0.3f, 0.4f);
    EXPECT_FLOAT_EQ(mHelper::GetItemOpacity(a, "Cloth"), 0);
    EXPECT_FLOAT_EQ(a->findSlot("Cloth")->color.g, 0.3f);
}

TEST_F(SkeletonHelpers, UnknownSlotsAndMissingFilesAreHarmless) {
    SkeletonAnimation* a = mHelper::createAnimation(file + ".json", file + ".atlas", 1);
    mHelper::hideSlot(a, "NoSuchSlot");
    // An unknown slot reads as opacity 0, the same value as a hidden one; the log line tells the
    // two apart.
    EXPECT_FLOAT_EQ(mHelper::GetItemOpacity(a, "NoSuchSlot"), 0);
    EXPECT_TRUE(game.log().contains("no slot \"NoSuchSlot\""));

    SkeletonAnimation* missing = mHelper::createAnimation("Missing_Dino.json", "Missing_Dino.atlas", 1);
    // A missing file still yields a node, with no animations, so callers get no null node but must
    // expect setAnimation to return null.
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->getAnimations().empty());
    mHelper::showSlot(missing, "Shadow_Level");
    EXPECT_EQ(missing->setAnimation(0, "Idle", true), nullptr);
}

TEST_F(SkeletonHelpers, PrintAllAnimationListsNamesAndDurationsInDataOrder) {
    SkeletonAnimation* a = mHelper::createAnimation(file + ".json", file + ".atlas", 1);
    mHelper::printAllAnimation(a);
    const auto& lines = game.log().lines();
    // The search needs the whole line to match, including two decimals and the trailing space: 1.5
    // is printed as "1.50 ".
    auto idle = std::find(lines.begin(), lines.end(), "Idle -> duration 1.50 ");
    auto tap = std::find(lines.begin(), lines.end(), "Tap -> duration 0.75 ");
    ASSERT_NE(idle, lines.end());
    ASSERT_NE(tap, lines.end());
    EXPECT_LT(idle, tap);
}

} // namespace
