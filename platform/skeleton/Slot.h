#pragma once
// One slot of a skeleton instance: its colour, the attachment it shows and
// that attachment's deformed vertices.
#include <vector>

#include "platform/core/Color.h"
#include "platform/skeleton/SlotData.h"

namespace platform::skeleton {

class Attachment;
class Bone;

class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : color(data.color), data_(&data), bone_(&bone) {}
    const SlotData& data() const { return *data_; }
    Bone& bone() const { return *bone_; }

    const Attachment* attachment() const { return attachment_; }
    // A different attachment drops the deform.
    void setAttachment(const Attachment* attachment);

    // Multiplies the attachment; alpha 0 hides it.
    Color4F color;
    // Deformed vertices of the current mesh; empty: the mesh as set up.
    std::vector<float> deform;

private:
    const SlotData* data_;
    Bone* bone_;
    const Attachment* attachment_ = nullptr;
};

} // namespace platform::skeleton
