#pragma once
// Rotation: RotateTo and RotateBy, in degrees clockwise, either one angle
// (both rotation skews) or separate x and y angles.
//
// RotateTo takes the shortest way round (from 350 to 10 it turns +20) and
// ends exactly on the angle it was given. RotateBy ends exactly on
// start + delta.
#include "platform/actions/Action.h"

namespace platform {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(double duration, float angle);
    static RotateTo* create(double duration, float angleX, float angleY);
    bool init(double duration, float angleX, float angleY, bool uniform);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    RotateTo* clone() const override;
    // A turn to an angle has no way back: the reverse is a copy.
    RotateTo* reverse() const override;

private:
    float endX_ = 0, endY_ = 0;
    bool uniform_ = true;
    double startX_ = 0, startY_ = 0;
    double diffX_ = 0, diffY_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(double duration, float delta);
    static RotateBy* create(double duration, float deltaX, float deltaY);
    bool init(double duration, float deltaX, float deltaY, bool uniform);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float deltaX_ = 0, deltaY_ = 0;
    bool uniform_ = true;
    double startX_ = 0, startY_ = 0;
};

} // namespace platform
