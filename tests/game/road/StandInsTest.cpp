// The stand-in package of the headless road (assets/standin): the train's
// three 1024-point strips, and the four skeletons of the train, whose
// animations the train waits for (an absent skeleton would have none and the
// train would never leave). The skeletons are the test fixtures' own, written
// out; this test keeps the files and the fixtures the same (run with
// DINO_WRITE_STANDINS=1 to write them anew).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fixtures/skeleton_fixtures.h"
#include "fixtures/treejump_support.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/harness/Harness.h"

using namespace platform;

namespace {

const std::string kDir = DINO_SOURCE_DIR "/assets/standin/";

fixtures::SkeletonFixture withAnimations(std::initializer_list<const char*> names) {
    fixtures::SkeletonFixture f;
    f.slot("Body");
    for (const char* n : names) f.animation(n, 1.0);
    return f;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(StandIns, TheTrainsSkeletonsAndStripsAreThere) {
    Harness game;
    auto cart = withAnimations({"Idle_Blank", "Blank", "Fill_1", "Fill_2", "Fill_3", "Fill_4", "Fill_1_Idle",
                                "Fill_2_Idle", "Fill_3_Idle", "Fill_4_Idle", "Idle_1", "Idle_2", "Idle_3", "Idle_4"});
    auto engine = withAnimations({"Idle", "Walk", "Trolly_Eject", "Level_Complete", "Idle_2"});
    struct Skeleton {
        const char* base;
        const fixtures::SkeletonFixture* fixture;
    } skeletons[] = {{"Red", &cart}, {"Purple", &cart}, {"Blue", &cart}, {"Diamond_View", &engine}};
    bool write = std::getenv("DINO_WRITE_STANDINS") != nullptr;
    for (const Skeleton& s : skeletons) {
        SCOPED_TRACE(s.base);
        s.fixture->installFiles(s.base);
        for (const char* ext : {".json", ".atlas"}) {
            std::string name = std::string(s.base) + ext;
            std::string expected = FileUtils::instance().getStringFromFile(name);
            if (write) std::ofstream(kDir + name, std::ios::binary) << expected;
            EXPECT_EQ(readFile(kDir + name), expected) << name;
        }
    }
    for (const char* strip : {"alphabet_bg.png", "Diamond_bg.png", "Diamond_Front_Stone.png"}) {
        Image image;
        ASSERT_TRUE(image.initWithImageFile(kDir + strip)) << strip;
        EXPECT_EQ(image.getWidth(), 1024) << strip;
    }
}

// Tree jumping's branches: the probe finds a branch by its box, so with the
// 64-point placeholder every jump of the egg-2 road would fall.
TEST(StandIns, TheBranchesOfTreeJumpingAreThere) {
    Harness game;
    fixtures::treejump::declareBranches();
    const bool write = std::getenv("DINO_WRITE_STANDINS") != nullptr;
    for (const char* branch : fixtures::treejump::kBranches) {
        SCOPED_TRACE(branch);
        if (write) {
            Image declared;
            ASSERT_TRUE(declared.initWithImageFile(branch));
            ASSERT_TRUE(declared.saveToFile(kDir + branch));
        }
        Image image;
        ASSERT_TRUE(image.initWithImageFile(kDir + branch));
        EXPECT_EQ(image.getWidth(), fixtures::treejump::kBranchWidth);
        EXPECT_EQ(image.getHeight(), fixtures::treejump::kBranchHeight);
    }
}

} // namespace
