#pragma once
// The dinosaur of the fish-and-robot story: the doctor scene's skeleton
// ("Injury_View"), which also carries the doctor's bandages, glasses, bees
// and injuries, and the story's own dirt and shadows. The story shows it
// without the doctor's parts; its dirt stays until the fish is cleaned.
#include "frame/SlotList.h"
#include "platform/core/Geometry.h"

namespace platform::skeleton {
class SkeletonAnimation;
}

class StoryDinosaur {
public:
    StoryDinosaur() = delete;

    // The skeleton at `at`, scale 1, the doctor's slots hidden.
    static platform::skeleton::SkeletonAnimation* create(const platform::Vec2& at);

    // The doctor scene's slots, in the order they are hidden.
    static SlotList doctorSlots();
    // The dirt the hose washes off.
    static SlotList dirtSlots();
};
