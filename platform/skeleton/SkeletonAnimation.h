#pragma once
// The animated skeleton node the scenes use: a skeleton renderer with its
// own animation state, advanced by the node's per-frame update (after the
// frame's actions). Many nodes may share one skeleton data; each has its own
// pose, slot colours, tracks and time scale.
#include <memory>
#include <string>

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonRenderer.h"

namespace platform::skeleton {

class SkeletonAnimation : public SkeletonRenderer {
public:
    // The skeleton cache's way: shared data the node does not own.
    static SkeletonAnimation* createWithData(SkeletonData* data, bool ownsData = false);
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1);

    SkeletonAnimation();
    ~SkeletonAnimation() override;
    bool initWithData(SkeletonData* data, bool ownsData) override;

    void update(double dt) override;

    AnimationState* getState() { return state_.get(); }
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int track = 0);
    void clearTracks();
    void clearTrack(int track = 0);
    void setTimeScale(float scale);
    float getTimeScale() const;
    bool setMix(const std::string& from, const std::string& to, float duration);
    void setDefaultMix(float duration);

    void setStartListener(TrackListener listener);
    void setEndListener(TrackListener listener);
    void setCompleteListener(TrackListener listener);
    void setEventListener(EventListener listener);
    void setTrackStartListener(TrackEntry* entry, TrackListener listener);
    void setTrackEndListener(TrackEntry* entry, TrackListener listener);
    void setTrackCompleteListener(TrackEntry* entry, TrackListener listener);
    void setTrackEventListener(TrackEntry* entry, EventListener listener);

private:
    std::unique_ptr<AnimationState> state_;
};

} // namespace platform::skeleton
