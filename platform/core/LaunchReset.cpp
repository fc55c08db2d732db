#include "platform/core/LaunchReset.h"

#include <utility>

#include "platform/core/Director.h"
#include "platform/core/Ref.h"

namespace platform {

namespace {

struct Hook {
    std::string name;
    std::function<void()> forget;
};

// Made on first use, so that hooks registering from any file's static
// initialisation find it, whatever the order of the files.
std::vector<Hook>& hooks() {
    static std::vector<Hook> all;
    return all;
}

} // namespace

ResetHook::ResetHook(const char* name, std::function<void()> forget) {
    if (forget) hooks().push_back(Hook{name ? name : "", std::move(forget)});
}

void resetToLaunchState() {
    Director::destroyInstance();
    AutoreleasePool::instance().clear();
    // By index and through a copy: the list is fixed once static
    // initialisation is over, but a hook must not be able to break the loop.
    for (size_t i = 0; i < hooks().size(); ++i) {
        std::function<void()> forget = hooks()[i].forget;
        forget();
    }
    AutoreleasePool::instance().clear();
}

std::vector<std::string> resetHookNames() {
    std::vector<std::string> names;
    for (const Hook& h : hooks()) names.push_back(h.name);
    return names;
}

} // namespace platform
