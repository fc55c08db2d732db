#pragma once
// Skewing: SkewTo and SkewBy, x and y skew angles in degrees. Both land
// exactly on the end skew.
#include "platform/actions/Action.h"

namespace platform {

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(double duration, float skewX, float skewY);
    bool init(double duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    SkewTo* clone() const override;
    // A skew to an angle has no way back: the reverse is a copy.
    SkewTo* reverse() const override;

protected:
    float endX_ = 0, endY_ = 0;
    double startX_ = 0, startY_ = 0;
    double deltaX_ = 0, deltaY_ = 0;
};

class SkewBy : public SkewTo {
public:
    static SkewBy* create(double duration, float deltaX, float deltaY);
    bool init(double duration, float deltaX, float deltaY);
    void startWithTarget(Node* target) override;
    SkewBy* clone() const override;
    SkewBy* reverse() const override;

private:
    float byX_ = 0, byY_ = 0;
};

} // namespace platform
