#pragma once
// One bone of a skeleton instance: its local pose (what animations write)
// and its world transform in skeleton space.
#include "platform/core/Geometry.h"
#include "platform/skeleton/BoneData.h"

namespace platform::skeleton {

class Bone {
public:
    Bone(const BoneData& data, Bone* parent);
    const BoneData& data() const { return *data_; }
    Bone* parent() const { return parent_; }

    void setToSetupPose();
    // World transform from the local pose.
    void updateWorldTransform();
    // World transform from the given pose, which becomes the applied pose;
    // the local pose is left alone (constraints pose bones this way).
    void updateWorldTransform(float x, float y, float rotation, float scaleX, float scaleY, float shearX, float shearY);

    float worldRotationX() const;  // degrees
    float worldScaleX() const;
    float worldScaleY() const;
    Vec2 localToWorld(const Vec2& local) const;
    Vec2 worldToLocal(const Vec2& world) const;

    // Local pose; rotation and shear in degrees.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // The pose the world transform was last computed from.
    float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;
    // World transform: x' = a x + b y + worldX, y' = c x + d y + worldY.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

private:
    const BoneData* data_;
    Bone* parent_;
};

} // namespace platform::skeleton
