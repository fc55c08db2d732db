#pragma once
// The keyed channels of an animation. Each timeline holds its key times
// (seconds, ascending) and poses one part of a skeleton at a given time.
//
// Posing blends from the skeleton's current pose towards the keyed pose by
// `alpha` (1 sets the keyed pose). Before a timeline's first key the setup
// pose is the keyed pose; after its last key the last key holds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/skeleton/EventData.h"

namespace platform::skeleton {

class Skeleton;
class VertexAttachment;

// The easing between one key and the next.
struct Curve {
    enum class Kind : uint8_t { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    // Bezier control points; x (time) within 0 to 1.
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // Eased progress for linear progress `percent` (0 to 1).
    float apply(float percent) const;
};

class Timeline {
public:
    virtual ~Timeline() = default;
    virtual void apply(Skeleton& skeleton, double time, float alpha) const = 0;
    // What the timeline poses (one number per bone channel, slot channel,
    // constraint or the draw order); -1 for nothing.
    virtual int propertyId() const = 0;
    // Puts what the timeline poses back to the setup pose.
    void setToSetupPose(Skeleton& skeleton) const { apply(skeleton, -1.0, 1.0f); }
    double lastTime() const { return times.empty() ? 0 : times.back(); }

    std::vector<double> times;

protected:
    // Index of the last key at or before `time`, -1 before the first key.
    int frameAt(double time) const;
};

class CurveTimeline : public Timeline {
public:
    std::vector<Curve> curves;  // one per key: the easing towards the next key

protected:
    // Eased progress from key `frame` to key `frame + 1` at `time`.
    float percentAt(int frame, double time) const;
};

class BoneTimeline : public CurveTimeline {
public:
    enum class Kind : uint8_t { Rotate, Translate, Scale, Shear };
    BoneTimeline(Kind kind, int bone) : kind(kind), bone(bone) {}
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    int propertyId() const override { return (static_cast<int>(kind) + 1) << 24 | bone; }

    Kind kind;
    int bone;
    std::vector<float> values;  // rotate: an angle per key; others: x, y per key
};

class ColorTimeline : public CurveTimeline {
public:
    explicit ColorTimeline(int slot) : slot(slot) {}
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    int propertyId() const override { return 5 << 24 | slot; }
    int slot;
    std::vector<Color4F> colors;
};

class AttachmentTimeline : public Timeline {
public:
    explicit AttachmentTimeline(int slot) : slot(slot) {}
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    int propertyId() const override { return 6 << 24 | slot; }
    int slot;
    std::vector<std::string> names;  // per key; empty with hasName false: no attachment
    std::vector<bool> hasName;
};

// Moves the vertices of one mesh (or its linked meshes) on one slot.
class DeformTimeline : public CurveTimeline {
public:
    DeformTimeline(int slot, const VertexAttachment* attachment) : slot(slot), attachment(attachment) {}
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    int propertyId() const override { return 7 << 24 | slot; }
    int slot;
    const VertexAttachment* attachment;
    // Per key, the whole deform: vertex positions for unweighted meshes,
    // offsets per weight for weighted ones.
    std::vector<std::vector<float>> frames;
};

class DrawOrderTimeline : public Timeline {
public:
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    int propertyId() const override { return 8 << 24; }
    // Per key, slot indices in drawing order; empty: the setup order.
    std::vector<std::vector<int>> orders;
};

class EventTimeline : public Timeline {
public:
    void apply(Skeleton&, double, float) const override {}
    int propertyId() const override { return -1; }
    // Appends the events keyed after `from` up to and including `to`.
    void collect(double from, double to, std::vector<const Event*>& out) const;
    std::vector<Event> events;
};

class IkConstraintTimeline : public CurveTimeline {
public:
    explicit IkConstraintTimeline(int constraint) : constraint(constraint) {}
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    int propertyId() const override { return 9 << 24 | constraint; }
    int constraint;
    std::vector<float> mixes;
    std::vector<bool> bendPositive;
};

} // namespace platform::skeleton
