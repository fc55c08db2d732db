#include <gtest/gtest.h>

#include "ToolkitSupport.h"
#include "frame/IdleQueue.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;
using toolkittest::trackZero;

namespace {

class IdleQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Layer* layer = toolkittest::runEmptyScene(game);
        dino = toolkittest::skeletonWith({"Walk", "Egg", "Idle", "Idle_EB", "Level_Idle", "Level_Tap"});
        layer->addChild(dino);
    }
    Harness game;
    SkeletonAnimation* dino = nullptr;
};

// The care scene's idle: the tracks cleared, 200 entries, every third "Idle_EB".
TEST_F(IdleQueueTest, EveryThirdAfterClearingTheTracks) {
    dino->setAnimation(0, "Walk", true);
    IdleQueue::queue(dino, 200, IdleQueue::everyThird(), IdleQueue::Start::ClearFirst);
    std::vector<std::string> q = trackZero(dino);
    ASSERT_EQ(q.size(), 200u);
    for (int i = 1; i <= 200; ++i) EXPECT_EQ(q[static_cast<size_t>(i - 1)], i % 3 == 0 ? "Idle_EB" : "Idle") << i;
    EXPECT_FALSE(dino->getCurrent(0)->getLoop());
}

// The hatchling's laugh: behind its two greetings, one draw per entry in
// queue order, "Idle_EB" when the draw is divisible by 3.
TEST_F(IdleQueueTest, OneDrawPerEntryQueuedBehindWhatPlays) {
    dino->addAnimation(0, "Egg", false);
    dino->addAnimation(0, "Egg", false);
    toolkittest::Draws draws({3, 4, 5, 6, 9, 10});
    IdleQueue::queue(dino, 6, IdleQueue::oneInThree(), IdleQueue::Start::QueueBehind);
    EXPECT_EQ(draws.taken, 6);
    EXPECT_EQ(trackZero(dino),
              (std::vector<std::string>{"Egg", "Egg", "Idle_EB", "Idle", "Idle", "Idle_EB", "Idle_EB", "Idle"}));
}

// The title's decorative dinosaurs: twenty by a coin, then a looping "Level_Idle".
TEST_F(IdleQueueTest, ACoinPerEntryThenALoop) {
    toolkittest::Draws draws({1, 2, 7, 8}, 1);
    IdleQueue::queue(dino, 20, IdleQueue::coin("Level_Idle", "Level_Tap"), IdleQueue::Start::QueueBehind, "Level_Idle");
    EXPECT_EQ(draws.taken, 20);
    std::vector<std::string> q = trackZero(dino);
    ASSERT_EQ(q.size(), 21u);
    EXPECT_EQ((std::vector<std::string>(q.begin(), q.begin() + 4)),
              (std::vector<std::string>{"Level_Idle", "Level_Tap", "Level_Idle", "Level_Tap"}));
    EXPECT_EQ(q[19], "Level_Idle");
    auto* last = dino->getCurrent(0);
    while (last->getNext()) last = last->getNext();
    EXPECT_TRUE(last->getLoop());

    IdleQueue::queue(nullptr, 5, IdleQueue::coin("Idle", "Idle_EB"), IdleQueue::Start::ClearFirst);
    EXPECT_EQ(draws.taken, 20);
}

} // namespace
