/*
 * Plays animations on numbered tracks, crossfades between them and reports their progress to
 * listeners. A track has a current entry, a next_ chain of queued ones and, through mixingFrom_,
 * the one fading out. update() advances the times and promotes queued entries; apply() then poses
 * the skeleton from them. Changes on the way are only noted in pending_, and drain() calls the
 * listeners afterwards, so these may change tracks themselves. Ended entries wait in disposed_ for
 * a later update() to delete them, as notifications and callers may still point to them.
 */
#include "platform/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {
namespace {
// Track times are sums of frame times: a time within this of a boundary has
// reached it, so that 0.2 s ends on the twelfth frame of 1/60 s.
constexpr double kEps = 1e-9;
} // namespace

double TrackEntry::getAnimationTime() const {
    double duration = animation_->duration();
    if (trackTime_ <= 0) return 0;
    if (loop_ && duration > 0) {
        double t = std::fmod(trackTime_, duration);
        // A time just short of the end counts as the start of the next loop, matching the
        // tolerance report() uses when it counts loops.
        return duration - t < kEps ? 0 : t;
    }
    return std::min(trackTime_, duration);
}

// The track time is not wrapped, so a looping entry stays complete after its first loop.
bool TrackEntry::isComplete() const { return trackTime_ + kEps >= animation_->duration(); }

AnimationState::AnimationState(const SkeletonData& data) : data_(&data) {}

AnimationState::~AnimationState() {
    // No listeners run here: the owner is going away.
    std::vector<TrackEntry*> all;
    // Entries are gathered first and deleted afterwards, so no link is read from a deleted one. An
    // entry is either reachable from a track or in disposed_, so none is deleted twice.
    auto collectChain = [&](TrackEntry* e, auto& self) -> void {
        if (!e) return;
        all.push_back(e);
        self(e->mixingFrom_, self);
        for (TrackEntry* n = e->next_; n; n = n->next_) all.push_back(n);
    };
    for (Track& t : tracks_) collectChain(t.current, collectChain);
    all.insert(all.end(), disposed_.begin(), disposed_.end());
    for (TrackEntry* e : all) delete e;
}

const Animation* AnimationState::find(const std::string& name) const {
    const Animation* a = data_->findAnimation(name);
    if (!a) {
        logOnce("skeleton-animation:" + std::to_string(reinterpret_cast<uintptr_t>(data_)) + ":" + name,
                "Skeleton: no animation \"%s\"; ignored", name.c_str());
    }
    return a;
}

bool AnimationState::validTrack(int track) const {
    if (track >= 0 && track < kMaxTracks) return true;
    logOnce("skeleton-track:" + std::to_string(track), "Skeleton: track %d is out of range; ignored", track);
    return false;
}

AnimationState::Track& AnimationState::track(int index) {
    // Growing may move the tracks, which invalidates references returned earlier.
    if (static_cast<size_t>(index) >= tracks_.size()) tracks_.resize(static_cast<size_t>(index) + 1);
    return tracks_[static_cast<size_t>(index)];
}

TrackEntry* AnimationState::newEntry(int trackIndex, const Animation* animation, bool loop, const Animation* previous) {
    TrackEntry* e = new TrackEntry();
    e->animation_ = animation;
    e->track_ = trackIndex;
    e->loop_ = loop;
    // The mix time is fixed here; a later setMix() does not change entries already made.
    e->mixDuration_ = previous ? getMix(previous, animation) : 0;
    return e;
}

void AnimationState::dropQueue(TrackEntry* entry) {
    // Queued entries that never started go without a word.
    TrackEntry* n = entry->next_;
    entry->next_ = nullptr;
    while (n) {
        TrackEntry* after = n->next_;
        n->next_ = nullptr;
        disposed_.push_back(n);
        n = after;
    }
}

void AnimationState::endEntry(TrackEntry* entry) {
    if (!entry) return;
    dropQueue(entry);
    // Only entries that started report an end, and this one's comes before that of the entry it
    // was mixing from.
    if (entry->started_) pending_.push_back({Kind::End, entry, nullptr});
    TrackEntry* from = entry->mixingFrom_;
    entry->mixingFrom_ = nullptr;
    endEntry(from);
    disposed_.push_back(entry);
}

// The track must already exist. Without a crossfade the old entry's End is queued before the new
// Start; with one, End waits until the mix is over.
void AnimationState::setCurrent(int trackIndex, TrackEntry* entry) {
    Track& t = tracks_[static_cast<size_t>(trackIndex)];
    TrackEntry* old = t.current;
    t.current = entry;
    if (old) {
        // Crossfade only from an entry that has been shown.
        if (entry->mixDuration_ > 0 && old->reported_ >= 0) {
            // Only one entry fades out at a time: whatever the old one was still mixing from ends
            // now.
            TrackEntry* older = old->mixingFrom_;
            old->mixingFrom_ = nullptr;
            endEntry(older);
            entry->mixingFrom_ = old;
            entry->mixTime_ = 0;
        } else {
            resetAfter(old->animation_, entry->animation_);
            endEntry(old);
        }
    }
    entry->started_ = true;
    pending_.push_back({Kind::Start, entry, nullptr});
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& name, bool loop) {
    return setAnimation(trackIndex, find(name), loop);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const Animation* animation, bool loop) {
    if (!animation || !validTrack(trackIndex)) return nullptr;
    Track& t = track(trackIndex);
    if (t.current) dropQueue(t.current);
    TrackEntry* e = newEntry(trackIndex, animation, loop, t.current ? t.current->animation_ : nullptr);
    setCurrent(trackIndex, e);
    // Set before drain(), whose listeners may queue behind this entry, or use a higher track and
    // so resize tracks_, leaving t dangling.
    t.last = e;
    drain();
    return e;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& name, bool loop, double delay) {
    return addAnimation(trackIndex, find(name), loop, delay);
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const Animation* animation, bool loop, double delay) {
    if (!animation || !validTrack(trackIndex)) return nullptr;
    Track& t = track(trackIndex);
    TrackEntry* last = t.current ? t.last : nullptr;
    TrackEntry* e = newEntry(trackIndex, animation, loop, last ? last->animation_ : nullptr);
    if (!last) {
        // On an empty track the entry becomes current and reports Start at once; update() counts a
        // positive delay down before it plays.
        e->delay_ = std::max(0.0, delay);
        setCurrent(trackIndex, e);
        t.last = e;
        drain();
        return e;
    }
    last->next_ = e;
    t.last = e;
    // A delay of 0 or less counts from the end of the last entry, or of its loop in progress, less
    // the mix time. With duration 2, played 5, looping, mix 0.2 and delay 0, this gives 2 * (1 +
    // 2) - 0.2 = 5.8.
    if (delay <= 0) {
        double duration = last->animation_->duration();
        double played = std::max(0.0, last->trackTime_);
        if (duration > 0) {
            if (last->loop_) delay += duration * (1 + std::floor((played + kEps) / duration));
            else delay += std::max(duration, played);
        } else {
            delay += played;
        }
        delay -= e->mixDuration_;
    }
    // For a queued entry this is a track time of the entry before it, which advance() compares
    // against.
    e->delay_ = delay;
    return e;
}

void AnimationState::clearTrack(int trackIndex) {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return;
    Track& t = tracks_[static_cast<size_t>(trackIndex)];
    TrackEntry* cur = t.current;
    // The track is emptied before drain(), so an End listener can start a new animation on it.
    t.current = nullptr;
    t.last = nullptr;
    endEntry(cur);
    drain();
}

void AnimationState::clearTracks() {
    bool wasDraining = draining_;
    // Raising the flag holds back the listeners during the loop; otherwise a track they start
    // could be lost to tracks_.clear().
    draining_ = true;
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
    tracks_.clear();
    draining_ = wasDraining;
    drain();
}

TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(trackIndex)].current;
}

bool AnimationState::setMix(const std::string& from, const std::string& to, float duration) {
    const Animation* a = find(from);
    const Animation* b = find(to);
    if (!a || !b) return false;
    // The pair is ordered: a mix from a to b says nothing about b to a.
    mixes_[{a, b}] = duration;
    return true;
}

float AnimationState::getMix(const Animation* from, const Animation* to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

void AnimationState::update(double delta) {
    // Entries that ended in an earlier update are no longer reachable.
    if (!draining_) {
        for (TrackEntry* e : disposed_) delete e;
        disposed_.clear();
    }
    delta *= timeScale_;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* cur = tracks_[i].current;
        if (!cur) continue;
        double d = delta;
        if (cur->delay_ > 0) {
            // A first entry added with a delay waits before it plays.
            cur->delay_ -= d * cur->timeScale_;
            if (cur->delay_ > kEps) continue;
            // The overshoot is turned from track time back into seconds: delay 0.1, time scale 2
            // and d 0.08 leave -0.06, so 0.03 s is played.
            d = cur->timeScale_ > 0 ? std::max(0.0, -cur->delay_) / cur->timeScale_ : 0;
            cur->delay_ = 0;
        }
        advance(static_cast<int>(i), cur, d);
    }
    drain();
}

// Notes the properties that only the outgoing animation keys, which would otherwise keep its last
// values. The pointers go into the animation's timelines, which must live until the next apply().
void AnimationState::resetAfter(const Animation* from, const Animation* to) {
    for (const auto& t : from->timelines()) {
        int id = t->propertyId();
        if (id >= 0 && !to->keys(id)) resets_.push_back(t.get());
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    // Resets run before the tracks, so a track that keys the same property still has the last
    // word.
    for (const Timeline* t : resets_) t->setToSetupPose(skeleton);
    resets_.clear();
    for (const Track& t : tracks_) {
        const TrackEntry* cur = t.current;
        if (!cur || cur->delay_ > 0) continue;
        float alpha = cur->alpha_;
        // The outgoing pose is applied first and the current one over it with growing weight: 0.05
        // s into a 0.2 s mix, alpha is a quarter of its full value. Looping is passed as false
        // because getAnimationTime() has already wrapped the time.
        if (const TrackEntry* from = cur->mixingFrom_) {
            from->animation_->apply(skeleton, from->getAnimationTime(), false, from->alpha_);
            if (cur->mixDuration_ > 0) alpha *= static_cast<float>(std::min(1.0, cur->mixTime_ / cur->mixDuration_));
        }
        cur->animation_->apply(skeleton, cur->getAnimationTime(), false, alpha);
    }
}

void AnimationState::advance(int trackIndex, TrackEntry* cur, double delta) {
    if (TrackEntry* from = cur->mixingFrom_) {
        from->trackTime_ += delta * from->timeScale_;
        cur->mixTime_ += delta;
        if (cur->mixTime_ + kEps >= cur->mixDuration_) {
            cur->mixingFrom_ = nullptr;
            resetAfter(from->animation_, cur->animation_);
            endEntry(from);
        }
    }
    cur->trackTime_ += delta * cur->timeScale_;
    // Reported before any takeover, so this entry's events precede the Start of the next.
    report(cur);
    // Queued entries whose time has come take over, with the time left over.
    while (TrackEntry* next = cur->next_) {
        if (cur->trackTime_ + kEps < next->delay_) break;
        double leftover = std::max(0.0, cur->trackTime_ - next->delay_);
        double seconds = cur->timeScale_ > 0 ? leftover / cur->timeScale_ : 0;
        // Unlinked before setCurrent(), which may end cur and would then dispose of its whole
        // queue, next included.
        cur->next_ = nullptr;
        next->delay_ = 0;
        setCurrent(trackIndex, next);
        cur = next;
        cur->trackTime_ = seconds * cur->timeScale_;
        if (cur->mixingFrom_) cur->mixTime_ = seconds;
        report(cur);
    }
}

void AnimationState::report(TrackEntry* e) {
    double from = e->reported_, to = e->trackTime_;
    // A negative reported_ means nothing was reported yet, so a new entry gets through even at
    // time 0; standing still or going back reports nothing.
    if (from >= 0 && to < from + kEps) return;
    const EventTimeline* events = e->animation_->eventTimeline();
    double duration = e->animation_->duration();
    auto pushEvents = [&](double a, double b) {
        if (!events) return;
        eventScratch_.clear();
        events->collect(a, b, eventScratch_);
        for (const Event* ev : eventScratch_) pending_.push_back({Kind::Event, e, ev});
    };
    if (!e->loop_ || duration <= 0) {
        pushEvents(from, std::min(to, duration));
        // Complete belongs to the one report that reaches the duration; later ones start at or
        // past it.
        if (from + kEps < duration || (from < 0 && duration <= 0)) {
            if (to + kEps >= duration) pending_.push_back({Kind::Complete, e, nullptr});
        }
    } else {
        // With duration 2, going from 1.5 to 4.5 gives loops 0 and 2: events from 1.5 to 2, one
        // Complete, then events from the start to 0.5.
        double cycleFrom = from < 0 ? 0 : std::floor((from + kEps) / duration);
        double cycleTo = std::floor((to + kEps) / duration);
        double localFrom = from < 0 ? -1 : from - cycleFrom * duration;
        if (cycleFrom == cycleTo) {
            pushEvents(localFrom, to - cycleTo * duration);
        } else {
            // The rest of the loop in progress, its completion, then the
            // start of the loop the time ends in (loops skipped whole by a
            // long frame report nothing more).
            pushEvents(localFrom, duration);
            pending_.push_back({Kind::Complete, e, nullptr});
            pushEvents(-1, to - cycleTo * duration);
        }
    }
    e->reported_ = to;
}

void AnimationState::drain() {
    // A listener that changes a track comes back here; the outer loop delivers what it added, in
    // order.
    if (draining_) return;
    draining_ = true;
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, and walked by index, because listeners may append to pending_ and move its
        // storage.
        Pending p = pending_[i];
        TrackEntry* e = p.entry;
        switch (p.kind) {
        case Kind::Start:
        case Kind::End:
        case Kind::Complete: {
            // The listeners are copied so that one may replace itself while it runs.
            TrackListener own = p.kind == Kind::Start ? e->startListener
                                : p.kind == Kind::End ? e->endListener
                                                      : e->completeListener;
            TrackListener all = p.kind == Kind::Start ? onStart_ : p.kind == Kind::End ? onEnd_ : onComplete_;
            if (own) own(e);
            if (all) all(e);
            break;
        }
        case Kind::Event: {
            // Listeners get a pointer to this copy, valid only during the call.
            Event copy = *p.event;
            EventListener own = e->eventListener;
            EventListener all = onEvent_;
            if (own) own(e, &copy);
            if (all) all(e, &copy);
            break;
        }
        }
    }
    pending_.clear();
    draining_ = false;
}

} // namespace platform::skeleton
