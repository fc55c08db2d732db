#pragma once
// Turns one bone, or a parent and child pair, so that the chain reaches for
// a target bone.
#include <vector>

#include "platform/skeleton/ConstraintData.h"

namespace platform::skeleton {

class Bone;

class IkConstraint {
public:
    IkConstraint(const IkConstraintData& data, std::vector<Bone*> bones, Bone* target);
    const IkConstraintData& data() const { return *data_; }
    void setToSetupPose();
    // Poses the constrained bones' world transforms; call after their
    // parents and the target are up to date.
    void apply();

    float mix = 1;
    bool bendPositive = true;

private:
    const IkConstraintData* data_;
    std::vector<Bone*> bones_;
    Bone* target_;
};

} // namespace platform::skeleton
