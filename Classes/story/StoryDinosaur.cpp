/*
 * Loads the story's dinosaur and builds the slot-name lists that sort its extra pictures into the
 * doctor's and the dirt. create hides the doctor's list only, so the dirt stays in view until a
 * caller hides the slots from dirtSlots.
 */
#include "StoryDinosaur.h"

#include "frame/mHelper.h"
#include "platform/skeleton/SkeletonAnimation.h"

using platform::skeleton::SkeletonAnimation;

SkeletonAnimation* StoryDinosaur::create(const platform::Vec2& at) {
    SkeletonAnimation* dino = mHelper::createAnimation("Injury_View.json", "Injury_View.atlas", 1);
    dino->setPosition(at);
    doctorSlots().hideOn(dino);
    return dino;
}

SlotList StoryDinosaur::doctorSlots() {
    SlotList out;
    out.add({"Dark_Shadow_Dino", "Shadow_Dino", "Shadow_Leg_Back_1", "Shadow_Leg_Back_2", "Shadow_Leg_Front_1",
             "Shadow_Leg_Front_2", "Eyewhite_Injured_Right", "Eyewhite_Injured_Left"});
    // Each of the four bandaids has one blood slot and nine numbered ones, for example
    // "Bandaid_2_1" to "Bandaid_2_9".
    for (int i = 1; i <= 4; ++i) {
        out.add(SlotList::name("Bandaid_Blood_%d", i));
        for (int j = 1; j <= 9; ++j) out.add(SlotList::name("Bandaid_%d_%d", i, j));
    }
    for (int e = 1; e <= 5; ++e) {
        // Covers the bare number names "1" to "10" in five rounds: e = 2 adds "2" and "7".
        out.add(SlotList::name("%d", e)).add(SlotList::name("%d", e + 5));
        out.add(SlotList::name("Glass_%d", e)).add(SlotList::name("Glass_Blood_%d", e));
        // Numbers and glass run to 5, but bees and dressing rolls only to 3, so rounds 4 and 5
        // stop here.
        if (e > 3) continue;
        out.each(e, e, {"%d_Bee_Body", "%d_Bee_Face", "%d_Bee_Eye_Left", "%d_Bee_Eye_Right", "%d_Bee_Eyeball_Left",
                        "%d_Bee_Eyeball_Right", "Dressing_Roll_%d", "%d_Bee_Mouth", "%d_Bee_Shadow"});
        for (int k = 1; k <= 3; ++k)
            out.add(SlotList::name("%d_Bee_Leg_%d", e, k)).add(SlotList::name("%d_Bee_Wing_%d", e, k));
    }
    out.add({"Color_Injury_1", "Color_Injury_2"});
    return out;
}

SlotList StoryDinosaur::dirtSlots() {
    SlotList out;
    out.add({"Grass", "Shell", "Starfish", "Starfish2", "Shell2", "Grass2", "Octopus_Shell"});
    out.range("Dirt_%d", 1, 4);
    return out;
}
