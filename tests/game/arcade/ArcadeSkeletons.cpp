// The skeletons the arcade scenes load, with the animations their code
// names, made the cached ones before any test of this program loads them
// (the cache keeps the first file it reads for the life of the process).
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "fixtures/skeleton_fixtures.h"
#include "frame/mHelper.h"
#include "platform/core/Ref.h"

namespace {

void prime(const std::string& base, std::initializer_list<const char*> animations) {
    fixtures::SkeletonFixture f;
    f.slot("Body");
    for (const char* a : animations) f.animation(a, 1.0);
    f.installFiles(base);
    mHelper::createAnimation(base + ".json", base + ".atlas", 1);
}

struct ArcadeSkeletons : ::testing::Environment {
    void SetUp() override {
        char base[16];
        for (int n = 1; n <= 6; ++n) {
            std::snprintf(base, sizeof base, "Dino_%d", n);
            prime(base, {"Idle", "Tap"});
        }
        prime("Water_Jumping_View", {"Idle", "Jump_1", "Jump_2"});
        platform::AutoreleasePool::instance().clear();
    }
};
[[maybe_unused]] auto* const kSkeletons = ::testing::AddGlobalTestEnvironment(new ArcadeSkeletons);

}  // namespace
