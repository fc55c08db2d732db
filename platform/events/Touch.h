/*
 * Keeps a touch's id with its start, previous and current points; after the first report, each
 * setTouchInfo call shifts the current point into the previous one.
 */
#pragma once
// One finger on the screen, in design space (y up).
#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

namespace platform {

class Touch : public Ref {
public:
    Touch() = default;
    void setTouchInfo(int id, const Vec2& location) {
        id_ = id;
        // The first call sets all three points alike, so getDelta is zero then and no movement is
        // measured from the default location.
        if (!started_) {
            startLocation_ = previousLocation_ = location;
            started_ = true;
        } else {
            previousLocation_ = location_;
        }
        location_ = location;
    }
    int getID() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previousLocation_; }
    const Vec2& getStartLocation() const { return startLocation_; }
    Vec2 getDelta() const { return location_ - previousLocation_; }

private:
    int id_ = 0;
    bool started_ = false;
    Vec2 location_, previousLocation_, startLocation_;
};

} // namespace platform
