/*
 * Builds a posable instance from shared skeleton data and turns its local pose into world
 * transforms, shown attachments and bounds. Bones, slots and IK constraints are created in the
 * data's own order, so an index from the data's name lookups also addresses the matching element
 * here. Resetting a pose changes local values, and updateWorldTransform must run afterwards before
 * getBounds reflects them. Attachments are looked up in the current skin and then in the default
 * one. The instance keeps plain pointers to the data and its skins, so both must outlive it.
 */
#include "platform/skeleton/Skeleton.h"

#include <algorithm>
#include <limits>

#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

Skeleton::Skeleton(const SkeletonData& data) : data_(&data) {
    // Bones keep pointers to their parents: reserve once, never grow.
    bones_.reserve(data.bones.size());
    // A parent is taken from the bones already built, so data.bones must list parents before
    // children. A negative parent index makes a root with a null parent.
    for (const BoneData& bd : data.bones) {
        Bone* parent = bd.parent >= 0 ? &bones_[static_cast<size_t>(bd.parent)] : nullptr;
        bones_.emplace_back(bd, parent);
    }
    slots_.reserve(data.slots.size());
    for (const SlotData& sd : data.slots) slots_.emplace_back(sd, bones_[static_cast<size_t>(sd.bone)]);
    drawOrder_.reserve(slots_.size());
    // These are addresses inside slots_, so adding or removing slots later would leave the draw
    // order dangling.
    for (Slot& s : slots_) drawOrder_.push_back(&s);

    ik_.reserve(data.ikConstraints.size());
    for (const IkConstraintData& ikd : data.ikConstraints) {
        std::vector<Bone*> chain;
        for (int b : ikd.bones) chain.push_back(&bones_[static_cast<size_t>(b)]);
        ik_.emplace_back(ikd, std::move(chain), &bones_[static_cast<size_t>(ikd.target)]);
    }
    // Bones below a constrained chain are posed again after it.
    for (const IkConstraintData& ikd : data.ikConstraints) {
        std::vector<bool> moved(bones_.size(), false);
        for (int b : ikd.bones) moved[static_cast<size_t>(b)] = true;
        std::vector<int> followers;
        for (size_t i = 0; i < bones_.size(); ++i) {
            int p = data.bones[i].parent;
            // One pass is enough because parents come first. With a chain of bones 1 and 2, bone 3
            // under 2 and bone 4 under 3, marking 3 lets 4 match next, giving followers 3 and 4.
            if (!moved[i] && p >= 0 && moved[static_cast<size_t>(p)]) {
                moved[i] = true;
                followers.push_back(static_cast<int>(i));
            }
        }
        ikFollowers_.push_back(std::move(followers));
    }
    ikOrder_.resize(ik_.size());
    for (size_t i = 0; i < ikOrder_.size(); ++i) ikOrder_[i] = static_cast<int>(i);
    // Sorting indices instead of constraints keeps ik_ and ikFollowers_ aligned with the data, and
    // the stable sort leaves constraints of equal order in file order.
    std::stable_sort(ikOrder_.begin(), ikOrder_.end(), [&](int a, int b) {
        return data.ikConstraints[static_cast<size_t>(a)].order < data.ikConstraints[static_cast<size_t>(b)].order;
    });

    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::findSlot(std::string_view name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

int Skeleton::findSlotIndex(std::string_view name) const { return data_->findSlot(name); }

bool Skeleton::setSkin(std::string_view name) {
    if (name.empty()) {
        setSkin(static_cast<const Skin*>(nullptr));
        return true;
    }
    const Skin* skin = data_->findSkin(name);
    if (!skin) return false;
    setSkin(skin);
    return true;
}

// A null skin only replaces the pointer: slots keep showing what they showed.
void Skeleton::setSkin(const Skin* skin) {
    if (skin == skin_) return;
    if (skin) {
        if (skin_) {
            // Slots showing an attachment of the old skin take the new skin's
            // attachment of the same name.
            for (size_t i = 0; i < slots_.size(); ++i) {
                const auto* old = skin_->attachmentsOf(static_cast<int>(i));
                if (!old) continue;
                for (const auto& [key, attachment] : *old) {
                    if (slots_[i].attachment() != attachment.get()) continue;
                    // When the new skin lacks the name, the slot keeps the old skin's attachment.
                    if (const Attachment* next = skin->getAttachment(static_cast<int>(i), key)) {
                        slots_[i].setAttachment(next);
                    }
                    break;
                }
            }
        } else {
            for (size_t i = 0; i < slots_.size(); ++i) {
                const std::string& setup = slots_[i].data().attachmentName;
                if (setup.empty()) continue;
                // Only the new skin is searched here, not the default one, so a miss leaves the
                // slot's present attachment alone.
                if (const Attachment* a = skin->getAttachment(static_cast<int>(i), setup)) slots_[i].setAttachment(a);
            }
        }
    }
    skin_ = skin;
}

const Attachment* Skeleton::getAttachment(int slot, std::string_view name) const {
    if (skin_) {
        if (const Attachment* a = skin_->getAttachment(slot, name)) return a;
    }
    return data_->defaultSkin ? data_->defaultSkin->getAttachment(slot, name) : nullptr;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view attachmentName) {
    int index = data_->findSlot(slotName);
    if (index < 0) return false;
    Slot& slot = slots_[static_cast<size_t>(index)];
    if (attachmentName.empty()) {
        slot.setAttachment(nullptr);
        return true;
    }
    const Attachment* a = getAttachment(index, attachmentName);
    // A failed lookup returns before the slot is touched.
    if (!a) return false;
    slot.setAttachment(a);
    return true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : bones_) b.setToSetupPose();
    for (IkConstraint& ik : ik_) ik.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        // The order is rewritten in place, which relies on drawOrder_ still holding one entry per
        // slot.
        drawOrder_[i] = &s;
        s.color = s.data().color;
        const std::string& name = s.data().attachmentName;
        s.setAttachment(name.empty() ? nullptr : getAttachment(static_cast<int>(i), name));
    }
}

void Skeleton::updateWorldTransform() {
    // Parents precede children in bones_, so each bone reads a parent transform that is already
    // current.
    for (Bone& b : bones_) b.updateWorldTransform();
    for (int k : ikOrder_) {
        IkConstraint& ik = ik_[static_cast<size_t>(k)];
        if (ik.mix <= 0) continue;
        ik.apply();
        // Solving changed the chain's world transforms, so its followers are recomputed before the
        // next constraint, which may depend on them. The chain's own bones are not in the list, as
        // recomputing them would undo the solve.
        for (int f : ikFollowers_[static_cast<size_t>(k)]) bones_[static_cast<size_t>(f)].updateWorldTransform();
    }
}

Rect Skeleton::getBounds() const {
    // The limits start inverted so that the first vertex sets all four. Vertices (-2, 1) and (3,
    // 5) give a rectangle at (-2, 1) of size 5 by 4.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    std::vector<float> world;
    auto add = [&](const float* v, size_t n) {
        for (size_t i = 0; i + 1 < n; i += 2) {
            minX = std::min(minX, v[i]);
            maxX = std::max(maxX, v[i]);
            minY = std::min(minY, v[i + 1]);
            maxY = std::max(maxY, v[i + 1]);
            any = true;
        }
    };
    for (const Slot* s : drawOrder_) {
        const Attachment* a = s->attachment();
        if (!a) continue;
        if (a->type() == AttachmentType::Region) {
            float v[8];
            static_cast<const RegionAttachment*>(a)->computeWorldVertices(s->bone(), v);
            add(v, 8);
        } else if (a->type() == AttachmentType::Mesh) {
            const auto* mesh = static_cast<const MeshAttachment*>(a);
            world.resize(static_cast<size_t>(mesh->worldVerticesLength));
            mesh->computeWorldVertices(*this, *s, world.data());
            add(world.data(), world.size());
        }
    }
    if (!any) return Rect::ZERO;
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace platform::skeleton
