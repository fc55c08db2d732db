#pragma once
// One skeleton instance on shared skeleton data: the bone pose, slot
// colours, attachments, draw order, skin and IK state of one node.
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/skeleton/Bone.h"
#include "platform/skeleton/IkConstraint.h"
#include "platform/skeleton/Slot.h"

namespace platform::skeleton {

class Attachment;
class SkeletonData;
class Skin;

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& data() const { return *data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    std::vector<Slot*>& drawOrder() { return drawOrder_; }
    const std::vector<Slot*>& drawOrder() const { return drawOrder_; }
    std::vector<IkConstraint>& ikConstraints() { return ik_; }

    // Exact, case-sensitive names; nullptr when there is none.
    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);
    int findSlotIndex(std::string_view name) const;

    const Skin* skin() const { return skin_; }
    // Switches skins; the slots showing attachments of the old skin take the
    // new skin's attachments of the same name (or, without an old skin, their
    // setup attachments). An empty name removes the skin. False, with nothing
    // changed, for an unknown name.
    bool setSkin(std::string_view name);
    void setSkin(const Skin* skin);
    // From the current skin, else the default skin.
    const Attachment* getAttachment(int slot, std::string_view name) const;
    // Shows the named attachment on the named slot; an empty attachment name
    // clears the slot. False when the slot or attachment is unknown.
    bool setAttachment(std::string_view slot, std::string_view attachment);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    // Axis-aligned bounds, in skeleton space, of the region and mesh
    // attachments shown now; Rect::ZERO when there are none.
    Rect getBounds() const;

    Color4F color{1, 1, 1, 1};

private:
    const SkeletonData* data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Slot*> drawOrder_;
    std::vector<IkConstraint> ik_;
    // Per IK constraint, the bones below its chain, which follow it.
    std::vector<std::vector<int>> ikFollowers_;
    std::vector<int> ikOrder_;  // constraint indices by their `order`
    const Skin* skin_ = nullptr;
};

} // namespace platform::skeleton
