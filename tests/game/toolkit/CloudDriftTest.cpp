#include <gtest/gtest.h>

#include "ToolkitSupport.h"
#include "frame/CloudDrift.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

// The draws: 17 + 3u s legs, 500 + 300u heights, 2.5 + 1.5 r / 4294967295 s waits.
TEST(CloudDrift, DrawsItsTimesAndHeightsFromTheRandomSource) {
    const struct {
        uint32_t r;
        double leg;
        float height;
        double wait;
    } cases[] = {{0, 17.0, 500.0f, 2.5}, {2147483648u, 18.5, 650.0f, 2.5 + 1.5 * 2147483648.0 / 4294967295.0},
                 {4294967295u, 17.0 + 3.0 * 4294967295.0 / 4294967296.0, 800.0f, 4.0}};
    for (const auto& c : cases) {
        toolkittest::Draws draws({c.r, c.r, c.r});
        EXPECT_DOUBLE_EQ(CloudDrift::leg(), c.leg);
        EXPECT_NEAR(CloudDrift::height(), c.height, 1e-3);
        EXPECT_DOUBLE_EQ(CloudDrift::wait(), c.wait);
        EXPECT_EQ(draws.taken, 3);
    }
}

// A late cloud waits where it is parked, then jumps to its start, crosses
// in one leg, comes back in the other and starts again, for ever.
TEST(CloudDrift, WaitsThenCrossesAndComesBackForEver) {
    Harness game;
    Layer* layer = toolkittest::runEmptyScene(game);
    Sprite* cloud = Sprite::create("Cloud.png");
    cloud->setPosition(-500, -500);
    layer->addChild(cloud);
    CloudDrift::run(cloud, {1300, 700}, 2.0, {-200, 700}, 1.0, {1300, 630}, 0.5);
    game.step(29);
    EXPECT_EQ(cloud->getPosition(), Vec2(-500, -500));
    game.step(1);  // 0.5 s: at the start
    EXPECT_EQ(cloud->getPosition(), Vec2(1300, 700));
    game.step(60);  // halfway across
    EXPECT_NEAR(cloud->getPositionX(), 550, 1e-2);
    EXPECT_NEAR(cloud->getPositionY(), 700, 1e-2);
    game.step(90);  // halfway back
    EXPECT_NEAR(cloud->getPositionX(), 550, 1e-2);
    EXPECT_NEAR(cloud->getPositionY(), 665, 1e-2);
    game.step(100 * 180);  // a hundred passes later, at the same point of its pass
    EXPECT_NEAR(cloud->getPositionX(), 550, 1e-1);
    EXPECT_NEAR(cloud->getPositionY(), 665, 1e-1);
    EXPECT_EQ(cloud->getNumberOfRunningActions(), 1);
}

} // namespace
