#pragma once
// The completion burst: the success feedback of a finished step or game, a
// sound ("Complete.mp3" unless the scene says otherwise) and a particle
// system whose file, place and z the scene gives.
//
//     CompletionBurst::play(this, "SpaComplete.plist", CompletionBurst::windowCentre(), 10);
//     CompletionBurst::play(this, "View_Complete.plist", CompletionBurst::windowCentre(), 0, nullptr);  // silent
//
// The sound is played first, then the system is added to `parent`; a burst
// is played once, so the system removes itself when it has finished.
#include "platform/core/Geometry.h"

namespace platform {
class Node;
class ParticleSystem;
} // namespace platform

class CompletionBurst {
public:
    static constexpr const char* kSound = "Complete.mp3";

    // The particle system added; nullptr (the sound alone) without a parent or a file.
    static platform::ParticleSystem* play(platform::Node* parent, const char* particle, const platform::Vec2& place,
                                          int z, const char* sound = kSound);
    static platform::Vec2 windowCentre();
};
