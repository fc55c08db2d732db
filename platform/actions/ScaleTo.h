#pragma once
// Scaling: ScaleTo and ScaleBy, uniform or per axis. Both land exactly on the
// end scale.
#include "platform/actions/Action.h"

namespace platform {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(double duration, float scale);
    static ScaleTo* create(double duration, float scaleX, float scaleY);
    bool init(double duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    ScaleTo* clone() const override;
    // A scale to a size has no way back: the reverse is a copy.
    ScaleTo* reverse() const override;

protected:
    float endX_ = 1, endY_ = 1;
    double startX_ = 1, startY_ = 1;
    double deltaX_ = 0, deltaY_ = 0;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(double duration, float factor);
    static ScaleBy* create(double duration, float factorX, float factorY);
    bool init(double duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

private:
    float factorX_ = 1, factorY_ = 1;
};

} // namespace platform
