#pragma once
// A named animation of the skeleton data: its timelines and its duration,
// which is the time of its last key.
#include <memory>
#include <string>
#include <vector>

#include "platform/skeleton/Timeline.h"

namespace platform::skeleton {

class Skeleton;

class Animation {
public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines);
    const std::string& name() const { return name_; }
    double duration() const { return duration_; }
    const std::vector<std::unique_ptr<Timeline>>& timelines() const { return timelines_; }
    const EventTimeline* eventTimeline() const { return events_; }

    // Poses the skeleton at `time`; looping wraps the time into the duration.
    void apply(Skeleton& skeleton, double time, bool loop, float alpha) const;
    // Whether some timeline poses the property (Timeline::propertyId).
    bool keys(int propertyId) const;

private:
    std::string name_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    const EventTimeline* events_ = nullptr;
    std::vector<int> properties_;  // sorted
    double duration_ = 0;
};

} // namespace platform::skeleton
