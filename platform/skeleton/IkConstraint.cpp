#include "platform/skeleton/IkConstraint.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/Bone.h"

namespace platform::skeleton {
namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kRadDeg = 180.0f / kPi;

float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    else if (d < -180) d += 360;
    return d;
}

float angleOf(const Vec2& v) { return std::atan2(v.y, v.x) * kRadDeg; }

// A turn of `degrees` in world space is a turn of the opposite sign in a
// mirrored parent space.
float localTurn(const Bone& bone, float degrees) {
    const Bone* p = bone.parent();
    if (p && p->a * p->d - p->b * p->c < 0) return -degrees;
    return degrees;
}

void turn(Bone& bone, float degrees) {
    bone.updateWorldTransform(bone.ax, bone.ay, bone.arotation + degrees, bone.ascaleX, bone.ascaleY, bone.ashearX,
                              bone.ashearY);
}

// Points the bone's x axis at the target.
void applyOne(Bone& bone, const Vec2& target, float mix) {
    Vec2 origin(bone.worldX, bone.worldY);
    Vec2 axis = bone.localToWorld(Vec2(1, 0)) - origin;
    Vec2 want = target - origin;
    if (want.lengthSquared() < 1e-12f || axis.lengthSquared() < 1e-12f) return;
    float delta = wrapDegrees(angleOf(want) - angleOf(axis));
    turn(bone, localTurn(bone, delta) * mix);
}

// Bends parent and child so that the child's tip reaches the target, with
// the law of cosines for the angle at the parent.
void applyTwo(Bone& parent, Bone& child, const Vec2& target, bool bendPositive, float mix) {
    Vec2 p(parent.worldX, parent.worldY);
    Vec2 c(child.worldX, child.worldY);
    Vec2 tip = child.localToWorld(Vec2(child.data().length, 0));
    float l1 = (c - p).length();
    float l2 = (tip - c).length();
    float dist = (target - p).length();
    if (l1 < 1e-6f || dist < 1e-6f) {
        applyOne(parent, target, mix);
        return;
    }
    float cosA = (l1 * l1 + dist * dist - l2 * l2) / (2 * l1 * dist);
    cosA = std::clamp(cosA, -1.0f, 1.0f);
    float bend = std::acos(cosA) * kRadDeg;
    float want = angleOf(target - p) + (bendPositive ? -bend : bend);
    float delta = wrapDegrees(want - angleOf(c - p));
    turn(parent, localTurn(parent, delta) * mix);

    // The child follows the turned parent, then turns its tip to the target.
    child.updateWorldTransform(child.ax, child.ay, child.arotation, child.ascaleX, child.ascaleY, child.ashearX,
                               child.ashearY);
    if (l2 < 1e-6f) return;
    Vec2 c2(child.worldX, child.worldY);
    Vec2 tip2 = child.localToWorld(Vec2(child.data().length, 0));
    float delta2 = wrapDegrees(angleOf(target - c2) - angleOf(tip2 - c2));
    turn(child, localTurn(child, delta2) * mix);
}
} // namespace

IkConstraint::IkConstraint(const IkConstraintData& data, std::vector<Bone*> bones, Bone* target)
    : data_(&data), bones_(std::move(bones)), target_(target) {
    setToSetupPose();
}

void IkConstraint::setToSetupPose() {
    mix = data_->mix;
    bendPositive = data_->bendPositive;
}

void IkConstraint::apply() {
    if (mix <= 0 || !target_ || bones_.empty()) return;
    Vec2 target(target_->worldX, target_->worldY);
    if (bones_.size() == 1) applyOne(*bones_[0], target, mix);
    else applyTwo(*bones_[0], *bones_[1], target, bendPositive, mix);
}

} // namespace platform::skeleton
