/*
 * Plays completion bursts into an empty layer and checks the order of sound and particles, the
 * placement, and what a null sound or a null parent does. A listener on the recording audio looks
 * at the layer at the very moment the sound is played.
 */
#include <gtest/gtest.h>

#include "ToolkitSupport.h"
#include "frame/CompletionBurst.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/nodes/ParticleSystem.h"

using namespace platform;

namespace {

TEST(CompletionBurstTest, TheSoundThenTheParticlesAtTheirPlaceAndZ) {
    Harness game;
    Layer* layer = toolkittest::runEmptyScene(game);
    // 99 can't be a real count here, so the 0 expected below shows both that the listener ran and
    // that the sound came before the particles were added.
    size_t childrenWhenTheSoundPlayed = 99;
    game.audio().addListener([&](const AudioEvent& e) {
        if (e.file == "Complete.mp3") childrenWhenTheSoundPlayed = layer->getChildrenCount();
    });

    // The bath scene's burst at the window centre, z 10.
    ParticleSystem* spa = CompletionBurst::play(layer, "SpaComplete.plist", CompletionBurst::windowCentre(), 10);
    ASSERT_NE(spa, nullptr);
    EXPECT_EQ(childrenWhenTheSoundPlayed, 0u);
    EXPECT_EQ(spa->getParent(), layer);
    EXPECT_EQ(spa->getPosition(), Vec2(512, 384));
    EXPECT_EQ(spa->getLocalZOrder(), 10);
    EXPECT_TRUE(spa->isAutoRemoveOnFinish());
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 1);

    // The doctor scene's at the spot; the train's own without a sound.
    CompletionBurst::play(layer, "SpaComplete.plist", {670.7f, 275.49f}, 10);
    ParticleSystem* train =
        CompletionBurst::play(layer, "View_Complete.plist", CompletionBurst::windowCentre(), 0, nullptr);
    // The null sound name keeps the train's burst silent, so only the first two bursts count.
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 2);
    EXPECT_EQ(train->getLocalZOrder(), 0);
    EXPECT_EQ(layer->getChildrenCount(), 3u);

    // Without a parent there are no particles and null comes back, yet the sound is still played.
    EXPECT_EQ(CompletionBurst::play(nullptr, "SpaComplete.plist", {0, 0}, 0), nullptr);
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 3);
}

} // namespace
