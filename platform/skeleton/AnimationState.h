#pragma once
// Plays animations on numbered tracks, with queues, time scales, crossfades
// and listeners. Later tracks pose over earlier ones.
//
// Queue rules:
// - setAnimation replaces what plays on the track at once and drops its
//   queue; addAnimation queues behind the track's last entry (or plays at
//   once, after its delay, on an empty track).
// - A queued entry with a delay of 0 or less starts when the entry before it
//   has played its duration once (for a looping entry that is already
//   playing: at the end of the loop in progress), plus the delay. A positive
//   delay counts from the start of the entry before it.
// - When an entry takes over, the time left over in that frame plays in it.
// - A non-looping entry with nothing queued behind it holds its last pose.
// - When an entry hands over (replaced or followed), what it posed and the
//   next entry does not pose returns to the setup pose; clearTrack and
//   clearTracks stop the tracks and the pose stays as it is.
// - An unknown animation name is ignored with one log line; no entry.
//
// Listener order within one update: each entry's events in time order and
// its completion as it reaches its end, then, when the next entry takes
// over, the old entry's end and the new entry's start. An entry's own
// listener runs before the state's. Starts and ends caused by setAnimation,
// addAnimation on an empty track and clearing are reported at once.
// Listeners may call back into the state.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/skeleton/TrackEntry.h"

namespace platform::skeleton {

class Animation;
class Skeleton;
class SkeletonData;
class Timeline;
struct Event;

class AnimationState {
public:
    static constexpr int kMaxTracks = 64;

    explicit AnimationState(const SkeletonData& data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Advances every track by `delta` seconds times the time scales.
    void update(double delta);
    // Poses the skeleton from every track. What an entry that handed over
    // posed and its successor does not returns to the setup pose first.
    void apply(Skeleton& skeleton);

    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* setAnimation(int track, const Animation* animation, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, double delay = 0);
    TrackEntry* addAnimation(int track, const Animation* animation, bool loop, double delay = 0);
    void clearTracks();
    void clearTrack(int track);
    TrackEntry* getCurrent(int track) const;
    int getTrackCount() const { return static_cast<int>(tracks_.size()); }

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Crossfade seconds between two animations; 0 unless set.
    bool setMix(const std::string& from, const std::string& to, float duration);
    void setDefaultMix(float duration) { defaultMix_ = duration; }
    float getMix(const Animation* from, const Animation* to) const;

    void setStartListener(TrackListener l) { onStart_ = std::move(l); }
    void setEndListener(TrackListener l) { onEnd_ = std::move(l); }
    void setCompleteListener(TrackListener l) { onComplete_ = std::move(l); }
    void setEventListener(EventListener l) { onEvent_ = std::move(l); }

    const SkeletonData& data() const { return *data_; }

private:
    enum class Kind { Start, End, Complete, Event };
    struct Pending {
        Kind kind;
        TrackEntry* entry;
        const Event* event;
    };
    struct Track {
        TrackEntry* current = nullptr;
        TrackEntry* last = nullptr;  // end of the queue (current when empty)
    };

    const Animation* find(const std::string& name) const;
    bool validTrack(int track) const;
    Track& track(int index);
    TrackEntry* newEntry(int track, const Animation* animation, bool loop, const Animation* previous);
    void setCurrent(int track, TrackEntry* entry);
    void endEntry(TrackEntry* entry);
    void dropQueue(TrackEntry* entry);
    void advance(int track, TrackEntry* entry, double delta);
    void report(TrackEntry* entry);
    void resetAfter(const Animation* from, const Animation* to);
    void drain();

    const SkeletonData* data_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
    float defaultMix_ = 0;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
    TrackListener onStart_, onEnd_, onComplete_;
    EventListener onEvent_;

    std::vector<Pending> pending_;
    std::vector<TrackEntry*> disposed_;
    bool draining_ = false;
    std::vector<const Event*> eventScratch_;
    std::vector<const Timeline*> resets_;
};

} // namespace platform::skeleton
