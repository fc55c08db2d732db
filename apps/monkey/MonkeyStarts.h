#pragma once
// Where the monkey's runs begin: the title, and every stage of every road,
// so that every scene a road reaches is reached by random events too (from
// the title alone a run never gets past the egg: the hatch takes 6.5 s and a
// back key comes sooner).
//
// A road's stages are the places where it says what it shows: each run of
// `expect` and `shot` lines ends one, and stage k is the road played up to
// its k-th such place. The roads are the script files "*.road" of the roads
// folder (by default the runner's own, Roads::folder()), by name: a road
// added there is a new set of starts, with nothing to change here. Stages
// that are the same start (roads begin alike: the title, Play) are run once.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/monkey/MonkeyScript.h"

namespace monkey {

struct Start {
    std::string name;         // "title", "typical-3"
    std::string description;  // "the road typical up to its stage 3 (expect scene Egg_Crack_View)"
    std::optional<uint32_t> seed;  // the road's launch seed; the title takes the monkey's
    std::vector<Event> prefix;     // the road up to the stage
    std::string road;              // the road's name; empty for the title
    // The road's last stage: its run looks for the way out of the scenes along
    // the road too (the others start looking where their stage begins, as
    // every state along the road is the same in each of them).
    bool wholeRoad = false;
};

class MonkeyStarts {
public:
    // The title, then the stages of each road in `roadsDir` (empty: the
    // runner's roads folder; none there: the title alone). False with a
    // message when a road cannot be read or parsed.
    static bool all(const std::string& roadsDir, std::vector<Start>& out, std::string& message);
    // The stages of one road, from its script text.
    static bool stages(const std::string& road, const std::string& text, std::vector<Start>& out,
                       std::string& message);
};

} // namespace monkey
