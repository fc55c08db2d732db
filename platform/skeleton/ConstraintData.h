#pragma once
// Constraints of the setup pose. IK constraints are applied; transform and
// path constraints are read so that their bones and timelines resolve, and
// are not applied.
#include <string>
#include <vector>

namespace platform::skeleton {

struct IkConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;  // one or two bone indices, parent first
    int target = 0;
    float mix = 1;
    float softness = 0;
    bool bendPositive = true;
    bool compress = false, stretch = false, uniform = false;
};

struct TransformConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;
    int target = 0;
};

struct PathConstraintData {
    std::string name;
    int order = 0;
    std::vector<int> bones;
    int targetSlot = 0;
};

} // namespace platform::skeleton
