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

// The typical road of a child (played on the game with the stand-in package,
// assets/standin): the title, Play, egg 1 hatched by six taps, the care
// scene's four steps, the diamond train, the pop back, the lit level-done
// button, ten balloons, Done and the level list again, with a picture of
// every scene. Recorded from the end-to-end test of the same road
// (tests/game/road), which checks what the child and the host see.
constexpr const char* kTypical = R"(# The seed the road was recorded with
seed 1
# The title: Play
wait 1.5
shot 01-title.png
tap 552 328
wait 4
shot 02-level-list.png
# The third picture of the list: egg 1
tap 507 530
wait 1.2
shot 03-egg.png
# Six taps hatch the egg
tap 479 147
wait 0.483333
tap 479 147
wait 0.483333
tap 479 147
wait 0.483333
tap 479 147
wait 0.483333
tap 479 147
wait 0.45
tap 479 147
wait 6.36667
# The care scene: meat, vegetables, the ball and the feather
wait 5
shot 04-care.png
drag 210 55 300 500 0.2
wait 5.6
drag 360 60 300 500 0.2
wait 3.9
drag 695 65 300 500 0.2
wait 6
drag 835 65 100 700 0.3
wait 4
# The diamond button pushes the train; twelve diamonds into the carts
tap 530 65
wait 1.1
shot 05-train.png
drag 512 80 318 209 0.1
wait 8.53333
drag 190 80 502 209 0.1
drag 420 80 318 209 0.1
drag 650 80 502 209 0.1
drag 880 80 318 209 0.1
wait 8.53333
drag 190 80 502 209 0.1
drag 420 80 137 209 0.1
drag 650 80 137 209 0.1
drag 880 80 502 209 0.1
wait 8.53333
drag 230 80 137 209 0.1
drag 525 80 318 209 0.1
drag 820 80 137 209 0.1
# The pop back, and the lit level-done button
wait 6
wait 1
shot 06-care-level-done.png
tap 979 721
wait 0.6
# Ten balloons, then Done
wait 9.5
shot 07-celebration.png
tap 622 174
wait 1.5
wait 1
shot 08-level-list-again.png
)";

constexpr Road kRoads[] = {
    {"demo", kDemo},
    {"typical", kTypical},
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
