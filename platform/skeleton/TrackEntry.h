#pragma once
// One animation playing, or queued to play, on a track of an animation
// state. Entries belong to their state: an entry lives until its end
// listener has run (or, for a queued entry that never started, until it is
// dropped from the queue), so a pointer to one is for immediate use.
#include <functional>

namespace platform::skeleton {

class Animation;
struct Event;
class TrackEntry;

using TrackListener = std::function<void(TrackEntry*)>;
using EventListener = std::function<void(TrackEntry*, Event*)>;

class TrackEntry {
public:
    const Animation* getAnimation() const { return animation_; }
    int getTrackIndex() const { return track_; }
    bool getLoop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // Seconds of the previous entry's track time after which this one starts
    // (queued entries), or seconds to wait before playing (a first entry).
    double getDelay() const { return delay_; }
    void setDelay(double delay) { delay_ = delay; }
    // Seconds this entry has played, scaled by its time scales.
    double getTrackTime() const { return trackTime_; }
    void setTrackTime(double t) { trackTime_ = t; }
    // Where in its animation the entry is: wrapped when looping, held at
    // the end otherwise.
    double getAnimationTime() const;
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }
    float getAlpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    float getMixDuration() const { return mixDuration_; }
    void setMixDuration(float d) { mixDuration_ = d; }
    double getMixTime() const { return mixTime_; }
    TrackEntry* getNext() const { return next_; }
    TrackEntry* getMixingFrom() const { return mixingFrom_; }
    // The animation has played to its end at least once.
    bool isComplete() const;

    // This entry's own listeners; they run before the state's.
    TrackListener startListener, endListener, completeListener;
    EventListener eventListener;

private:
    friend class AnimationState;
    TrackEntry() = default;

    const Animation* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    double delay_ = 0;
    double trackTime_ = 0;
    // Track time up to which events and completion were reported; below 0
    // before the first update, so keys at time 0 fire.
    double reported_ = -1;
    float timeScale_ = 1;
    float alpha_ = 1;
    float mixDuration_ = 0;
    double mixTime_ = 0;
    TrackEntry* next_ = nullptr;
    TrackEntry* mixingFrom_ = nullptr;
    bool started_ = false;
};

} // namespace platform::skeleton
