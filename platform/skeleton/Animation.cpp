/*
 * Gathers the duration, the first event timeline and the sorted property ids once at construction,
 * then poses a skeleton by applying the timelines in their stored order.
 */
#include "platform/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

namespace platform::skeleton {

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines)
    : name_(std::move(name)), timelines_(std::move(timelines)) {
    for (const auto& t : timelines_) {
        duration_ = std::max(duration_, t->lastTime());
        if (!events_) events_ = dynamic_cast<const EventTimeline*>(t.get());
        if (t->propertyId() >= 0) properties_.push_back(t->propertyId());
    }
    // keys() searches by bisection and needs this order.
    std::sort(properties_.begin(), properties_.end());
}

bool Animation::keys(int propertyId) const {
    return std::binary_search(properties_.begin(), properties_.end(), propertyId);
}

void Animation::apply(Skeleton& skeleton, double time, bool loop, float alpha) const {
    // The duration check avoids fmod by zero, which gives NaN.
    if (loop && duration_ > 0) time = std::fmod(time, duration_);
    for (const auto& t : timelines_) t->apply(skeleton, time, alpha);
}

} // namespace platform::skeleton
