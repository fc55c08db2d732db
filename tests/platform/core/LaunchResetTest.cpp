/*
 * Checks that a reset to the launch state destroys the director, then runs the registered hooks in
 * order and leaves the autorelease pool empty. Two hooks are registered while the program's static
 * objects are built, so they run in any reset made by this program, and they report through
 * variables shared by the file. A test therefore clears the list of names before it resets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Director.h"
#include "platform/core/LaunchReset.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {

std::vector<std::string> ran;
bool directorLeftBeforeHooks = false;

const ResetHook kFirst("test first", [] {
    ran.push_back("first");
    directorLeftBeforeHooks = Director::peekInstance() == nullptr;
});
// Lets go of something through the pool, as a cache handing back its nodes would.
const ResetHook kSecond("test second", [] {
    ran.push_back("second");
    // The new node waits in the pool while the hooks run, so the pool can be empty afterwards only
    // if it is cleared after the hooks.
    Node::create();
});

TEST(LaunchReset, TheDirectorGoesFirstThenEveryHookInTheOrderRegistered) {
    Director::getInstance()->runWithScene(Scene::create());
    Node::create();  // waiting in the pool
    ran.clear();
    resetToLaunchState();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(directorLeftBeforeHooks);
    EXPECT_EQ(Director::peekInstance(), nullptr);
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);

    std::vector<std::string> names = resetHookNames();
    auto first = std::find(names.begin(), names.end(), "test first");
    ASSERT_NE(first, names.end());
    // Guards the dereference below. The two hooks are neighbours in the list because they are
    // defined one after the other in the same source file.
    ASSERT_NE(first + 1, names.end());
    EXPECT_EQ(*(first + 1), "test second");
    // The platform's own state registers itself the same way.
    EXPECT_NE(std::find(names.begin(), names.end(), "renderer"), names.end());
}

TEST(LaunchReset, EveryResetRunsTheHooksAgain) {
    ran.clear();
    resetToLaunchState();
    // Hooks stay registered after they have run, so the second reset calls both again in the same
    // order.
    resetToLaunchState();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "first", "second"}));
}

} // namespace
