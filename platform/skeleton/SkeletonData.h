#pragma once
// Everything a skeleton file describes, shared by every skeleton instance
// made from it and never changed after loading: bones, slots, skins,
// events, constraints and animations (in file order), plus the atlas the
// attachments draw from.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/BoneData.h"
#include "platform/skeleton/ConstraintData.h"
#include "platform/skeleton/EventData.h"
#include "platform/skeleton/Skin.h"
#include "platform/skeleton/SlotData.h"

namespace platform::skeleton {

class SkeletonData {
public:
    SkeletonData() = default;
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    // Header.
    std::string hash, version, images;
    float x = 0, y = 0, width = 0, height = 0, fps = 30;

    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<IkConstraintData> ikConstraints;
    std::vector<TransformConstraintData> transformConstraints;
    std::vector<PathConstraintData> pathConstraints;
    std::vector<std::unique_ptr<Animation>> animations;
    // The atlas the attachments' regions point into; kept alive with the data.
    std::shared_ptr<const Atlas> atlas;
    // The skeleton file this empty data stands in for, when that file (or its
    // atlas) was missing or refused; empty for data that loaded.
    std::string standInFor;

    // Exact names; -1 or nullptr when missing.
    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    const EventData* findEvent(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;
    int findIkConstraint(std::string_view name) const;

    // Builds the name indexes; the loader calls it once everything is read.
    void buildIndex();

private:
    std::unordered_map<std::string_view, int> boneIndex_, slotIndex_, animationIndex_;
};

} // namespace platform::skeleton
