#pragma once
// The setup pose of one bone, as the skeleton file gives it.
#include <string>

namespace platform::skeleton {

// How a bone takes over its parent's world transform.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

struct BoneData {
    int index = 0;
    std::string name;
    int parent = -1;  // index of a bone before this one, -1 for a root
    float length = 0;
    float x = 0, y = 0, rotation = 0;  // rotation in degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float shearX = 0, shearY = 0;
    TransformMode transformMode = TransformMode::Normal;
};

} // namespace platform::skeleton
