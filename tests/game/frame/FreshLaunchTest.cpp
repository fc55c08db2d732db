// The game as a host starts it, without the harness: the JNI library on a
// device has no sound backend of its own, so it must play through the
// silent one and record nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/audio/null/NullAudio.h"
#include "platform/audio/null/NullAudioEngine.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/host/GameEntry.h"

using namespace platform;

namespace {

// Runs in a process of its own, started afresh, so no other test's backend
// can be the one found.
int launchAndListen() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dino-fresh-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 10;
    setenv("XDG_DATA_HOME", tmpl.c_str(), 1);
    Application* app = createGameApplication();
    if (!app || !app->launch()) return 11;
    for (int frame = 0; frame < 120; ++frame) Director::getInstance()->mainLoop(1.0 / 60.0);
    int result = 0;
    auto* audio = dynamic_cast<NullAudio*>(&SimpleAudio::instance());
    if (!audio) {
        std::fprintf(stderr, "the game's player is not the null backend\n");
        result = 12;
    } else if (audio->isBackgroundMusicPlaying() || audio->getBackgroundMusicVolume() != 0.2f) {
        std::fprintf(stderr, "the null player plays, or lost the title's music volume\n");
        result = 13;
    }
    if (!dynamic_cast<NullAudioEngine*>(&AudioEngine::instance())) {
        std::fprintf(stderr, "the game's track engine is not the null backend\n");
        result = 14;
    }
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return result;
}

TEST(FreshLaunch, WithoutTheHarnessTheGamePlaysThroughTheSilentBackends) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // re-runs the program: a fresh process
    EXPECT_EXIT(std::_Exit(launchAndListen()), ::testing::ExitedWithCode(0), "");
}

} // namespace
