#pragma once
// The built-in scripts of the headless runner (`--road NAME`).
#include <string>
#include <string_view>
#include <vector>

namespace headless {

class Roads {
public:
    // The script of the road, or nullptr when there is no such road.
    static const char* find(std::string_view name);
    static std::vector<std::string> names();
};

} // namespace headless
