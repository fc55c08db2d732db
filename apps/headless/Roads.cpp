#include "apps/headless/Roads.h"

namespace headless {

namespace {
struct Road {
    const char* name;
    const char* script;
};

// A short walk over the demo screen: its button, a drag, the back key and a
// trip to the background, with a picture at each end.
constexpr const char* kDemo = R"(# The demo screen
wait 0.5
shot demo-start.png
tap 512 384
wait 0.5
drag 450 300 600 450 0.5
back
background
wait 1
foreground
wait 0.5
shot demo-end.png
)";

constexpr Road kRoads[] = {
    {"demo", kDemo},
};
} // namespace

const char* Roads::find(std::string_view name) {
    for (const Road& r : kRoads)
        if (name == r.name) return r.script;
    return nullptr;
}

std::vector<std::string> Roads::names() {
    std::vector<std::string> out;
    for (const Road& r : kRoads) out.emplace_back(r.name);
    return out;
}

} // namespace headless
