/*
 * Builds a bone's 2x2 matrix and position in skeleton space from a pose, and converts points with
 * the result. The no-argument updateWorldTransform passes on the local pose; the other one records
 * the pose it was given, builds the bone's own axes and combines them with the parent's matrix as
 * the transform mode asks. The parent's matrix is read as it stands, so parents must be updated
 * before their children.
 */
#include "platform/skeleton/Bone.h"

#include <cmath>

namespace platform::skeleton {
namespace {
constexpr float kDegRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadDeg = 180.0f / 3.14159265358979323846f;
// Quarter turns are exact, so that unrotated and right-angled bones land on
// whole pixels.
bool quarterTurn(float d, int& quarter) {
    float q = d / 90.0f;
    // On false, quarter is left unset, so callers may read it only after true.
    if (q != std::floor(q) || std::fabs(q) > 1e6f) return false;
    quarter = static_cast<int>(std::fmod(q, 4.0f));
    if (quarter < 0) quarter += 4;
    return true;
}
float cosDeg(float d) {
    static const float k[4] = {1, 0, -1, 0};
    int q;
    return quarterTurn(d, q) ? k[q] : std::cos(d * kDegRad);
}
float sinDeg(float d) {
    static const float k[4] = {0, 1, 0, -1};
    int q;
    return quarterTurn(d, q) ? k[q] : std::sin(d * kDegRad);
}
} // namespace

// Keeps pointers to data and parent, so both must outlive the bone. The world transform stays the
// identity until the first update.
Bone::Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { setToSetupPose(); }

void Bone::setToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
    shearX = data_->shearX;
    shearY = data_->shearY;
}

void Bone::updateWorldTransform() { updateWorldTransform(x, y, rotation, scaleX, scaleY, shearX, shearY); }

void Bone::updateWorldTransform(float px, float py, float rot, float sx, float sy, float shx, float shy) {
    // IK turns start from these applied values, so successive turns add up without touching the
    // local pose.
    ax = px;
    ay = py;
    arotation = rot;
    ascaleX = sx;
    ascaleY = sy;
    ashearX = shx;
    ashearY = shy;

    // The bone's own axes: x along rotation + shearX, y a quarter turn on
    // plus shearY, each scaled.
    float rotY = rot + 90 + shy;
    float la = cosDeg(rot + shx) * sx, lb = cosDeg(rotY) * sy;
    float lc = sinDeg(rot + shx) * sx, ld = sinDeg(rotY) * sy;

    if (!parent_) {
        a = la;
        b = lb;
        c = lc;
        d = ld;
        worldX = px;
        worldY = py;
        return;
    }
    float pa = parent_->a, pb = parent_->b, pc = parent_->c, pd = parent_->d;
    // Computed ahead of the switch, so the parent's full matrix places the origin in each mode;
    // the modes differ in the axes.
    worldX = pa * px + pb * py + parent_->worldX;
    worldY = pc * px + pd * py + parent_->worldY;

    switch (data_->transformMode) {
    case TransformMode::Normal:
        a = pa * la + pb * lc;
        b = pa * lb + pb * ld;
        c = pc * la + pd * lc;
        d = pc * lb + pd * ld;
        return;
    case TransformMode::OnlyTranslation:
        a = la;
        b = lb;
        c = lc;
        d = ld;
        return;
    case TransformMode::NoRotationOrReflection: {
        // Keep the parent's scale along its axes, drop its rotation and any
        // mirroring: rebuild it as rotation(prx) * scale, then turn back prx.
        float s = pa * pa + pc * pc;
        float prx;
        if (s > 0.0001f) {
            // Rebuilds the parent's y axis at right angles to x, with length |determinant| / |x
            // axis|. A parent scaled 2 by -3 gives s = 6 / 4 = 1.5 and pd = 3, so the flip is
            // gone. pb holds the negated component, hence the minus signs below.
            s = std::fabs(pa * pd - pb * pc) / s;
            pb = pc * s;
            pd = pa * s;
            prx = std::atan2(pc, pa) * kRadDeg;
        } else {
            pa = 0;
            pc = 0;
            prx = 90 - std::atan2(pd, pb) * kRadDeg;
        }
        float rx = rot + shx - prx;
        float ry = rot + shy - prx + 90;
        la = cosDeg(rx) * sx;
        lb = cosDeg(ry) * sy;
        lc = sinDeg(rx) * sx;
        ld = sinDeg(ry) * sy;
        a = pa * la - pb * lc;
        b = pa * lb - pb * ld;
        c = pc * la + pd * lc;
        d = pc * lb + pd * ld;
        return;
    }
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
        // The parent's turn of the bone's direction, with unit length axes.
        float cs = cosDeg(rot), sn = sinDeg(rot);
        float za = pa * cs + pb * sn;
        float zc = pc * cs + pd * sn;
        float len = std::sqrt(za * za + zc * zc);
        if (len > 0.00001f) {
            za /= len;
            zc /= len;
        }
        float s = std::sqrt(za * za + zc * zc);
        // A negative s turns the y axis round, which keeps the parent's mirroring for NoScale.
        if (data_->transformMode == TransformMode::NoScale && pa * pd - pb * pc < 0) s = -s;
        float r = 3.14159265358979323846f / 2 + std::atan2(zc, za);
        float zb = std::cos(r) * s;
        float zd = std::sin(r) * s;
        // rot is already in za and zc; using it again would turn the bone twice.
        la = cosDeg(shx) * sx;
        lb = cosDeg(90 + shy) * sy;
        lc = sinDeg(shx) * sx;
        ld = sinDeg(90 + shy) * sy;
        a = za * la + zb * lc;
        b = za * lb + zb * ld;
        c = zc * la + zd * lc;
        d = zc * lb + zd * ld;
        return;
    }
    }
}

float Bone::worldRotationX() const { return std::atan2(c, a) * kRadDeg; }
// A column's length, so mirroring is lost: a root with scaleX -2 gives 2.
float Bone::worldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::worldScaleY() const { return std::sqrt(b * b + d * d); }

Vec2 Bone::localToWorld(const Vec2& p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }

Vec2 Bone::worldToLocal(const Vec2& p) const {
    float det = a * d - b * c;
    // A collapsed matrix, such as one from scaleX 0, has no inverse.
    if (det == 0) return {};
    float inv = 1 / det;
    float px = p.x - worldX, py = p.y - worldY;
    return {(px * d - py * b) * inv, (py * a - px * c) * inv};
}

} // namespace platform::skeleton
