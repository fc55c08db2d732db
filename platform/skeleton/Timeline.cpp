/*
 * Turns key times into poses: an apply finds the key in force, eases towards the next one where
 * values can blend, and mixes the result into the skeleton by alpha. The timelines hold only keyed
 * data; what they pose lives in the skeleton's bones, slots, constraints and draw order. On one
 * slot, the attachment has to be posed before its deform, because the deform code looks at the
 * attachment then shown and a switch may clear the vertices. Events are collected over a time
 * range instead.
 */
#include "platform/skeleton/Timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {
namespace {

// Key times are reached through sums of frame times; a key counts as reached
// when the clock is within this of it.
constexpr double kTimeEpsilon = 1e-9;

// Maps an angle to the same direction within -180 to 180, so that a blend takes the short way
// round: 350 becomes -10 and -270 becomes 90.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    else if (d < -180) d += 360;
    return d;
}

float bezier(float p0, float p1, float t) {
    // Cubic from 0 to 1 with control values p0, p1.
    float u = 1 - t;
    return 3 * u * u * t * p0 + 3 * u * t * t * p1 + t * t * t;
}

float bezierSlope(float p0, float p1, float t) {
    float u = 1 - t;
    return 3 * u * u * p0 + 6 * u * t * (p1 - p0) + 3 * t * t * (1 - p1);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

} // namespace

float Curve::apply(float percent) const {
    switch (kind) {
    case Kind::Linear: return percent;
    case Kind::Stepped: return percent >= 1 ? 1.0f : 0.0f;
    case Kind::Bezier: break;
    }
    if (percent <= 0) return 0;
    if (percent >= 1) return 1;
    // Solve x(t) = percent: Newton from a good guess, bisection when the slope
    // gives out. x(t) is monotonic because cx1 and cx2 lie in [0, 1].
    float t = percent;
    for (int i = 0; i < 8; ++i) {
        float err = bezier(cx1, cx2, t) - percent;
        if (std::fabs(err) < 1e-6f) return bezier(cy1, cy2, t);
        float slope = bezierSlope(cx1, cx2, t);
        // A nearly flat slope would throw the next step far away, and outside 0 to 1 x(t) need no
        // longer be monotonic, so both cases leave for the bisection.
        if (std::fabs(slope) < 1e-6f) break;
        t -= err / slope;
        if (t < 0 || t > 1) break;
    }
    float lo = 0, hi = 1;
    t = percent;
    for (int i = 0; i < 32; ++i) {
        t = (lo + hi) / 2;
        float x = bezier(cx1, cx2, t);
        if (std::fabs(x - percent) < 1e-6f) break;
        if (x < percent) lo = t;
        else hi = t;
    }
    return bezier(cy1, cy2, t);
}

// upper_bound finds the first key later than the time, and the one before it is the key in force.
// With keys at 0, 0.5 and 1, time 0.5 gives 2 - 1 = 1, and time -1 gives 0 - 1 = -1.
int Timeline::frameAt(double time) const {
    auto it = std::upper_bound(times.begin(), times.end(), time + kTimeEpsilon);
    return static_cast<int>(it - times.begin()) - 1;
}

// Needs a key after `frame`, so callers deal with the last key first. Keys at 1 and 3 seconds give
// 0.25 at 1.5 before easing.
float CurveTimeline::percentAt(int frame, double time) const {
    double t0 = times[static_cast<size_t>(frame)], t1 = times[static_cast<size_t>(frame) + 1];
    double span = t1 - t0;
    // The clamp absorbs a time just short of t0 that frameAt already counts as reached; two keys
    // at the same time count as finished rather than dividing by zero.
    float p = span > 0 ? static_cast<float>(std::clamp((time - t0) / span, 0.0, 1.0)) : 1.0f;
    return curves[static_cast<size_t>(frame)].apply(p);
}

void BoneTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    Bone& b = skeleton.bones()[static_cast<size_t>(bone)];
    const BoneData& setup = b.data();
    int f = frameAt(time);
    int last = static_cast<int>(times.size()) - 1;
    if (kind == Kind::Rotate) {
        float angle = 0;
        if (f >= last) {
            angle = values[static_cast<size_t>(last)];
        } else if (f >= 0) {
            float from = values[static_cast<size_t>(f)], to = values[static_cast<size_t>(f) + 1];
            // From 170 to -170 the difference wraps from -340 to 20, so halfway on a linear curve
            // the angle is 180, not 0.
            angle = from + wrapDegrees(to - from) * percentAt(f, time);
        }
        float target = setup.rotation + angle;
        if (alpha >= 1) b.rotation = target;
        else b.rotation += wrapDegrees(target - b.rotation) * alpha;
        return;
    }
    float vx, vy;
    if (f < 0) {
        // Scale multiplies the setup value and the others add to it, so these are the values that
        // leave the setup pose unchanged.
        vx = kind == Kind::Scale ? 1.0f : 0.0f;
        vy = vx;
    } else if (f >= last) {
        vx = values[static_cast<size_t>(last) * 2];
        vy = values[static_cast<size_t>(last) * 2 + 1];
    } else {
        float p = percentAt(f, time);
        size_t i = static_cast<size_t>(f) * 2;
        vx = lerp(values[i], values[i + 2], p);
        vy = lerp(values[i + 1], values[i + 3], p);
    }
    float *px, *py;
    float tx, ty;
    switch (kind) {
    case Kind::Translate:
        px = &b.x; py = &b.y;
        tx = setup.x + vx; ty = setup.y + vy;
        break;
    case Kind::Scale:
        px = &b.scaleX; py = &b.scaleY;
        tx = setup.scaleX * vx; ty = setup.scaleY * vy;
        break;
    default:
        px = &b.shearX; py = &b.shearY;
        tx = setup.shearX + vx; ty = setup.shearY + vy;
        break;
    }
    if (alpha >= 1) {
        *px = tx;
        *py = ty;
    } else {
        *px = lerp(*px, tx, alpha);
        *py = lerp(*py, ty, alpha);
    }
}

void ColorTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    Slot& s = skeleton.slots()[static_cast<size_t>(slot)];
    int f = frameAt(time);
    int last = static_cast<int>(times.size()) - 1;
    Color4F target;
    if (f < 0) {
        target = s.data().color;
    } else if (f >= last) {
        target = colors[static_cast<size_t>(last)];
    } else {
        float p = percentAt(f, time);
        const Color4F& a = colors[static_cast<size_t>(f)];
        const Color4F& b = colors[static_cast<size_t>(f) + 1];
        target = Color4F(lerp(a.r, b.r, p), lerp(a.g, b.g, p), lerp(a.b, b.b, p), lerp(a.a, b.a, p));
    }
    if (alpha >= 1) {
        s.color = target;
    } else {
        s.color = Color4F(lerp(s.color.r, target.r, alpha), lerp(s.color.g, target.g, alpha),
                          lerp(s.color.b, target.b, alpha), lerp(s.color.a, target.a, alpha));
    }
}

void AttachmentTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    (void)alpha;  // attachments switch, they do not blend
    Slot& s = skeleton.slots()[static_cast<size_t>(slot)];
    int f = frameAt(time);
    if (f < 0) {
        const std::string& setup = s.data().attachmentName;
        s.setAttachment(setup.empty() ? nullptr : skeleton.getAttachment(slot, setup));
        return;
    }
    size_t i = static_cast<size_t>(f);
    s.setAttachment(hasName[i] ? skeleton.getAttachment(slot, names[i]) : nullptr);
}

void DeformTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    Slot& s = skeleton.slots()[static_cast<size_t>(slot)];
    const Attachment* a = s.attachment();
    if (!a) return;
    AttachmentType type = a->type();
    if (type == AttachmentType::Region || type == AttachmentType::Point) return;
    const auto* va = static_cast<const VertexAttachment*>(a);
    // Linked meshes pass too when they name the timeline's mesh as their deform source; for any
    // other attachment the vertices stay untouched.
    if (va->deformAttachment != attachment) return;

    int f = frameAt(time);
    int last = static_cast<int>(times.size()) - 1;
    std::vector<float>& deform = s.deform;
    if (f < 0) {
        // An empty deform already means the setup shape, so full alpha only clears it. Otherwise a
        // vertex at 14 with setup 10 and alpha 0.25 moves to 13.
        if (alpha >= 1) deform.clear();
        else if (!deform.empty()) {
            for (size_t i = 0; i < deform.size(); ++i) {
                float setup = attachment->isWeighted() ? 0.0f : attachment->vertices[i];
                deform[i] = lerp(deform[i], setup, alpha);
            }
        }
        return;
    }
    const std::vector<float>& from = frames[static_cast<size_t>(std::min(f, last))];
    size_t n = from.size();
    if (alpha < 1 && deform.size() != n) {
        // Blend from the setup shape.
        if (attachment->isWeighted()) deform.assign(n, 0.0f);
        else deform.assign(attachment->vertices.begin(), attachment->vertices.end());
    }
    // Every element is written below. `to` is read at the same length, so neighbouring keys need
    // equally many floats.
    deform.resize(n);
    if (f >= last) {
        for (size_t i = 0; i < n; ++i) deform[i] = alpha >= 1 ? from[i] : lerp(deform[i], from[i], alpha);
        return;
    }
    const std::vector<float>& to = frames[static_cast<size_t>(f) + 1];
    float p = percentAt(f, time);
    for (size_t i = 0; i < n; ++i) {
        float v = lerp(from[i], to[i], p);
        deform[i] = alpha >= 1 ? v : lerp(deform[i], v, alpha);
    }
}

void DrawOrderTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    // An order cannot be interpolated, so it switches whole once alpha reaches 0.5. The pointers
    // refer into the slots vector and hold only while that does not reallocate.
    if (alpha < 0.5f) return;
    int f = frameAt(time);
    std::vector<Slot*>& order = skeleton.drawOrder();
    std::vector<Slot>& slots = skeleton.slots();
    if (f < 0 || orders[static_cast<size_t>(f)].empty()) {
        for (size_t i = 0; i < slots.size(); ++i) order[i] = &slots[i];
        return;
    }
    const std::vector<int>& keyed = orders[static_cast<size_t>(f)];
    for (size_t i = 0; i < keyed.size(); ++i) order[i] = &slots[static_cast<size_t>(keyed[i])];
}

// The range leaves out `from` and includes `to`, so back-to-back ranges report an event once: one
// at 0.5 belongs to 0 to 0.5, not to 0.5 to 1. The pointers stay valid while `events` is
// unchanged.
void EventTimeline::collect(double from, double to, std::vector<const Event*>& out) const {
    for (const Event& e : events) {
        if (e.time > from + kTimeEpsilon && e.time <= to + kTimeEpsilon) out.push_back(&e);
    }
}

void IkConstraintTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    IkConstraint& ik = skeleton.ikConstraints()[static_cast<size_t>(constraint)];
    int f = frameAt(time);
    int last = static_cast<int>(times.size()) - 1;
    float mix;
    bool bend;
    if (f < 0) {
        mix = ik.data().mix;
        bend = ik.data().bendPositive;
    } else if (f >= last) {
        mix = mixes[static_cast<size_t>(last)];
        bend = bendPositive[static_cast<size_t>(last)];
    } else {
        mix = lerp(mixes[static_cast<size_t>(f)], mixes[static_cast<size_t>(f) + 1], percentAt(f, time));
        // The bend direction has no in-between, so it holds from its key until the next.
        bend = bendPositive[static_cast<size_t>(f)];
    }
    ik.mix = alpha >= 1 ? mix : lerp(ik.mix, mix, alpha);
    if (alpha >= 0.5f) ik.bendPositive = bend;
}

} // namespace platform::skeleton
