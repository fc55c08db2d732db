#pragma once
// Easing: an ActionEase wraps an interval action and reshapes its progress.
//
// The wrapper lasts as long as the inner action, starts and stops it with
// itself, and hands it update(ease(t)). Every ease maps 0 to 0 and 1 to 1
// exactly, so an eased move still lands exactly; in between, the back and
// elastic eases overshoot (values below 0 or above 1).
//
// Reverse: an In ease reverses to the matching Out ease over the reversed
// inner action (and Out to In); InOut eases stay InOut.
#include "platform/actions/Action.h"

namespace platform {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    // The eased progress for t in (0, 1).
    virtual double ease(double t) const = 0;
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

protected:
    ActionInterval* inner_ = nullptr;  // retained
};

// Eases with a rate (the power of the curve).
class EaseRateAction : public ActionEase {
public:
    bool init(ActionInterval* inner, double rate);
    double getRate() const { return rate_; }

protected:
    double rate_ = 2;
};

// t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* inner, double rate);
    double ease(double t) const override;
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
};

// t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* inner, double rate);
    double ease(double t) const override;
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
};

// EaseIn for the first half, mirrored for the second.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* inner, double rate);
    double ease(double t) const override;
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* inner);
    double ease(double t) const override;
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* inner);
    double ease(double t) const override;
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;
};

class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* inner);
    double ease(double t) const override;
    EaseExponentialInOut* clone() const override;
    EaseExponentialInOut* reverse() const override;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* inner);
    double ease(double t) const override;
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* inner);
    double ease(double t) const override;
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner);
    double ease(double t) const override;
    EaseSineInOut* clone() const override;
    EaseSineInOut* reverse() const override;
};

// Pulls back a little before going (overshoot 1.70158).
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* inner);
    double ease(double t) const override;
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
};

// Goes a little past the end and settles back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner);
    double ease(double t) const override;
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* inner);
    double ease(double t) const override;
    EaseBackInOut* clone() const override;
    EaseBackInOut* reverse() const override;
};

// Bounces off the start (the mirror of EaseBounceOut; its reverse).
class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* inner);
    double ease(double t) const override;
    EaseBounceIn* clone() const override;
    ActionEase* reverse() const override;
};

// Falls onto the end and bounces three times, smaller each time.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* inner);
    double ease(double t) const override;
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;
};

// Eases with a spring period (default 0.3).
class EaseElastic : public ActionEase {
public:
    bool init(ActionInterval* inner, double period);
    double getPeriod() const { return period_; }

protected:
    double period_ = 0.3;
};

// Winds up on a spring before going (the mirror of EaseElasticOut; its reverse).
class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* inner, double period = 0.3);
    double ease(double t) const override;
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;
};

// Shoots past the end and springs back and forth onto it.
class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* inner, double period = 0.3);
    double ease(double t) const override;
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
};

} // namespace platform
