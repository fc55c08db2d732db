/*
 * Drives a skeleton from an animation state: each update advances the tracks, writes their pose
 * into the skeleton and then recomputes its world transforms. Most other methods forward to the
 * state, which exists only after initWithData has succeeded, so they must not be called earlier.
 * Listeners can be set for the whole state or for one track entry.
 */
#include "platform/skeleton/SkeletonAnimation.h"

namespace platform::skeleton {

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, bool ownsData) {
    auto* node = new SkeletonAnimation();
    node->initWithData(data, ownsData);
    // The node is handed out autoreleased, so a caller that wants to keep it must take a reference
    // of its own.
    node->autorelease();
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
    auto* node = new SkeletonAnimation();
    node->initWithJsonFile(jsonFile, atlasFile, scale);
    node->autorelease();
    return node;
}

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::~SkeletonAnimation() {
    // The state refers to the data, which the base may delete.
    state_.reset();
}

bool SkeletonAnimation::initWithData(SkeletonData* data, bool ownsData) {
    if (!SkeletonRenderer::initWithData(data, ownsData)) return false;
    // The base has to accept the data first, because the state is built from the data_ it sets.
    state_ = std::make_unique<AnimationState>(*data_);
    // Scheduling comes last since update dereferences state_.
    scheduleUpdate();
    return true;
}

void SkeletonAnimation::update(double dt) {
    // The order matters: applying before advancing would pose the previous time, and skipping the
    // last step would leave bones at their old world transforms.
    state_->update(dt);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    return state_->setAnimation(track, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return state_->addAnimation(track, name, loop, delay);
}

TrackEntry* SkeletonAnimation::getCurrent(int track) { return state_->getCurrent(track); }
void SkeletonAnimation::clearTracks() { state_->clearTracks(); }
void SkeletonAnimation::clearTrack(int track) { state_->clearTrack(track); }
void SkeletonAnimation::setTimeScale(float scale) { state_->setTimeScale(scale); }
float SkeletonAnimation::getTimeScale() const { return state_->getTimeScale(); }

bool SkeletonAnimation::setMix(const std::string& from, const std::string& to, float duration) {
    return state_->setMix(from, to, duration);
}

void SkeletonAnimation::setDefaultMix(float duration) { state_->setDefaultMix(duration); }
void SkeletonAnimation::setStartListener(TrackListener l) { state_->setStartListener(std::move(l)); }
void SkeletonAnimation::setEndListener(TrackListener l) { state_->setEndListener(std::move(l)); }
void SkeletonAnimation::setCompleteListener(TrackListener l) { state_->setCompleteListener(std::move(l)); }
void SkeletonAnimation::setEventListener(EventListener l) { state_->setEventListener(std::move(l)); }

void SkeletonAnimation::setTrackStartListener(TrackEntry* entry, TrackListener l) {
    // A null entry is ignored and the listener dropped, so the result of a track lookup can be
    // passed without a check.
    if (entry) entry->startListener = std::move(l);
}
void SkeletonAnimation::setTrackEndListener(TrackEntry* entry, TrackListener l) {
    if (entry) entry->endListener = std::move(l);
}
void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry, TrackListener l) {
    if (entry) entry->completeListener = std::move(l);
}
void SkeletonAnimation::setTrackEventListener(TrackEntry* entry, EventListener l) {
    if (entry) entry->eventListener = std::move(l);
}

} // namespace platform::skeleton
