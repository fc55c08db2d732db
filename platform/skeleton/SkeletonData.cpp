/*
 * Resolves names to the bones, slots, skins, events, animations and constraints of loaded skeleton
 * data. Bones, slots and animations have hash indexes filled by buildIndex, and their finders fall
 * back to a linear scan when an index does not match its list in size. The other finders scan
 * every time.
 */
#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

void SkeletonData::buildIndex() {
    // The bone and slot keys are views of the names held in the lists, so changing those lists or
    // names calls for a rebuild before the next lookup.
    boneIndex_.clear();
    slotIndex_.clear();
    animationIndex_.clear();
    // The first of equal names wins, as a linear search would find it.
    for (size_t i = 0; i < bones.size(); ++i) boneIndex_.emplace(bones[i].name, static_cast<int>(i));
    for (size_t i = 0; i < slots.size(); ++i) slotIndex_.emplace(slots[i].name, static_cast<int>(i));
    for (size_t i = 0; i < animations.size(); ++i) animationIndex_.emplace(animations[i]->name(), static_cast<int>(i));
}

int SkeletonData::findBone(std::string_view name) const {
    // The sizes differ before buildIndex has run, and also when names repeat: three bones with two
    // equal names give two entries, so the scan answers and returns the first match.
    if (boneIndex_.size() == bones.size() && !bones.empty()) {
        auto it = boneIndex_.find(name);
        return it == boneIndex_.end() ? -1 : it->second;
    }
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    if (slotIndex_.size() == slots.size() && !slots.empty()) {
        auto it = slotIndex_.find(name);
        return it == slotIndex_.end() ? -1 : it->second;
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const auto& s : skins) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

const EventData* SkeletonData::findEvent(std::string_view name) const {
    for (const auto& e : events) {
        if (e->name == name) return e.get();
    }
    return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    if (animationIndex_.size() == animations.size() && !animations.empty()) {
        auto it = animationIndex_.find(name);
        return it == animationIndex_.end() ? nullptr : animations[static_cast<size_t>(it->second)].get();
    }
    for (const auto& a : animations) {
        if (a->name() == name) return a.get();
    }
    return nullptr;
}

int SkeletonData::findIkConstraint(std::string_view name) const {
    for (size_t i = 0; i < ikConstraints.size(); ++i) {
        if (ikConstraints[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

} // namespace platform::skeleton
