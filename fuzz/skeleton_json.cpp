// Feeds arbitrary text to the skeleton loader; whatever it accepts is posed
// and played for a few frames on every track, so that the timelines, the
// constraints and the attachments built from the input are exercised too.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the echo is switched off on the first input
    // only.
    static bool quiet = [] {
        platform::Log::setEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    using namespace platform::skeleton;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    SkeletonJson reader;
    reader.setScale(0.5f);
    auto skeletonData = reader.readSkeletonData(text);
    if (!skeletonData) return 0;

    Skeleton skeleton(*skeletonData);
    // Each skin is applied in turn, and the last one stays on for the frames below.
    for (const auto& skin : skeletonData->skins) skeleton.setSkin(skin.get());
    AnimationState state(*skeletonData);
    state.setDefaultMix(0.1f);
    int track = 0;
    for (const auto& animation : skeletonData->animations) {
        // At most four animations are used, one per track. Tracks 0 and 2 loop, 1 and 3 do not,
        // and each has the same animation queued behind it.
        if (track == 4) break;
        state.setAnimation(track, animation.get(), track % 2 == 0);
        state.addAnimation(track, animation.get(), false, 0);
        ++track;
    }
    std::vector<float> world;
    for (int frame = 0; frame < 8; ++frame) {
        // The step grows with the frame, from 0 to 2.59 s, about 10.4 s in all, so both tiny and
        // large jumps in time are covered.
        state.update(frame * 0.37);
        // The order matters: apply sets the pose, updateWorldTransform carries it through the
        // bones, and the vertices below are computed from those bones.
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        for (const Slot& slot : skeleton.slots()) {
            const Attachment* a = slot.attachment();
            if (!a) continue;
            if (a->type() == AttachmentType::Region) {
                float v[8];
                static_cast<const RegionAttachment*>(a)->computeWorldVertices(slot.bone(), v);
            } else if (a->type() != AttachmentType::Point) {
                // Whatever is neither Region nor Point is taken to be a VertexAttachment; a new
                // attachment type outside that class would need its own branch before this cast.
                const auto* va = static_cast<const VertexAttachment*>(a);
                // computeWorldVertices gets no buffer size, so the vector must be sized first.
                world.resize(static_cast<size_t>(va->worldVerticesLength));
                va->computeWorldVertices(skeleton, slot, world.data());
            }
        }
        skeleton.getBounds();
    }
    state.clearTracks();
    return 0;
}
