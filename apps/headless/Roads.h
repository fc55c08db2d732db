#pragma once
// Where the headless runner finds its roads and the stand-in package.
//
// A road is a script file "NAME.road" in the repository's "roads" folder
// (the grammar is HeadlessScript's); `--road NAME` plays it, and the road
// tests read the same files. A road's name is letters, digits, '-' and '_'.
//
// Both folders ("roads" and "assets/standin") are looked up the same way:
// in the running program's folder and each of its four parents (so that a
// build tree inside the repository, build/<preset>/apps/headless, finds the
// repository's own), then in the source folder the build recorded
// (DINO_SOURCE_DIR). The first that is a folder is used.
#include <string>
#include <string_view>
#include <vector>

namespace headless {

class Roads {
public:
    // The folder of the roads, or "" when there is none.
    static std::string folder();
    // The stand-in package, or "" when there is none.
    static std::string standinPackage();
    // The file of the road, or "" when there is no such road.
    static std::string find(std::string_view name);
    // The roads there are, by name, sorted.
    static std::vector<std::string> names();

    // The lookup: `relative` inside `from` or one of its four parents, else
    // inside `recorded`; "" when neither has it. Either start may be empty.
    static std::string locate(const std::string& relative, const std::string& from, const std::string& recorded);
};

} // namespace headless
