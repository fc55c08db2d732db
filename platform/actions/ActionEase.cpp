/*
 * Bends the progress of another action. The wrapper takes its duration from the inner action, runs
 * its own clock through ActionInterval, and on each update passes the inner action a progress
 * reshaped by the subclass's ease. The inner action is started and stopped along with the wrapper
 * but is not stepped here. Each curve family has an In, an Out and, except for elastic, an InOut
 * form; reversing swaps In and Out and reverses the inner action.
 */
#include "platform/actions/ActionEase.h"

#include <cmath>
#include <numbers>

#include "platform/core/Log.h"

namespace platform {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;          // the classic 10% overshoot
// About 2.595; the in-out curve halves its output, so it needs a larger constant for a similar
// overshoot.
constexpr double kBackInOut = kBack * 1.525;

// Four parabolas that meet at height 1, since n is d squared. After the first, each dips less: to
// 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: t becomes -0.04545 and the result is
// 0.015625 + 0.75 = 0.765625.
double bounceOut(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5 / d; return n * t * t + 0.75; }
    if (t < 2.5 / d) { t -= 2.25 / d; return n * t * t + 0.9375; }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
} // namespace

// --- the wrapper ----------------------------------------------------------------

ActionEase::~ActionEase() {
    // Null when init refused a missing action.
    if (inner_) inner_->release();
}

// Takes a reference that the destructor gives back. The duration is copied here, so a later change
// to the inner action's duration does not reach the wrapper. The other methods use inner_
// unchecked and need this to have succeeded.
bool ActionEase::init(ActionInterval* inner) {
    if (!inner) {
        log("ActionEase: no action to ease");
        return false;
    }
    inner->retain();
    inner_ = inner;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// The isRunning test keeps the inner action from being stopped twice, or stopped without having
// been started.
void ActionEase::stop() {
    if (inner_->isRunning()) inner_->stop();
    ActionInterval::stop();
}

// Drives the inner action by progress alone, so its own elapsed time does not advance. The eased
// value is not clamped: back and elastic curves go below 0 or above 1, and the inner action has to
// extrapolate.
void ActionEase::update(double t) {
    // The end points are exact whatever the curve's rounding.
    inner_->update(t <= 0 ? 0.0 : t >= 1 ? 1.0 : ease(t));
}

// The rate is stored as given; EaseOut divides by it, so it must not be 0.
bool EaseRateAction::init(ActionInterval* inner, double rate) {
    rate_ = rate;
    return ActionEase::init(inner);
}

// The curves divide by the period, so zero or a negative value becomes 0.3.
bool EaseElastic::init(ActionInterval* inner, double period) {
    period_ = period > 0 ? period : 0.3;
    return ActionEase::init(inner);
}

// --- with a rate ------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* inner, double rate) { return createWith<EaseIn>(inner, rate); }
// With rate 2, t = 0.5 gives 0.25: a slow start for rates above 1.
double EaseIn::ease(double t) const { return std::pow(t, rate_); }
// The inner action is cloned too, as in every clone here, so that two wrappers never drive the
// same one.
EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }
// A slow start played backwards is a slow end, hence the Out form around the reversed inner
// action.
ActionEase* EaseIn::reverse() const { return EaseOut::create(inner_->reverse(), rate_); }

EaseOut* EaseOut::create(ActionInterval* inner, double rate) { return createWith<EaseOut>(inner, rate); }
// The inverse function of EaseIn for the same rate: with rate 2, 0.25 gives 0.5, which EaseIn
// turns back into 0.25.
double EaseOut::ease(double t) const { return std::pow(t, 1.0 / rate_); }
EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }
ActionEase* EaseOut::reverse() const { return EaseIn::create(inner_->reverse(), rate_); }

EaseInOut* EaseInOut::create(ActionInterval* inner, double rate) { return createWith<EaseInOut>(inner, rate); }
// Each half covers half the way. With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; this
// symmetry is why reverse keeps the same type.
double EaseInOut::ease(double t) const {
    t *= 2;
    if (t < 1) return 0.5 * std::pow(t, rate_);
    return 1.0 - 0.5 * std::pow(2.0 - t, rate_);
}
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }
EaseInOut* EaseInOut::reverse() const { return create(inner_->reverse(), rate_); }

// --- exponential --------------------------------------------------------------------

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* inner) { return createWith<EaseExponentialIn>(inner); }
// At t = 0 the formula gives 2^-10, about 0.001, and not 0; the end-point test in
// ActionEase::update supplies the exact 0.
double EaseExponentialIn::ease(double t) const { return std::pow(2.0, 10.0 * (t - 1.0)); }
EaseExponentialIn* EaseExponentialIn::clone() const { return create(inner_->clone()); }
ActionEase* EaseExponentialIn::reverse() const { return EaseExponentialOut::create(inner_->reverse()); }

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* inner) { return createWith<EaseExponentialOut>(inner); }
// The mirror case: the formula reaches only about 0.999 at t = 1, and update supplies the 1.
double EaseExponentialOut::ease(double t) const { return 1.0 - std::pow(2.0, -10.0 * t); }
EaseExponentialOut* EaseExponentialOut::clone() const { return create(inner_->clone()); }
ActionEase* EaseExponentialOut::reverse() const { return EaseExponentialIn::create(inner_->reverse()); }

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* inner) {
    return createWith<EaseExponentialInOut>(inner);
}
// The halves meet at 0.5; t = 0.25 gives 0.5 * 2^-5 = 0.015625.
double EaseExponentialInOut::ease(double t) const {
    if (t < 0.5) return 0.5 * std::pow(2.0, 20.0 * t - 10.0);
    return 1.0 - 0.5 * std::pow(2.0, -20.0 * t + 10.0);
}
EaseExponentialInOut* EaseExponentialInOut::clone() const { return create(inner_->clone()); }
EaseExponentialInOut* EaseExponentialInOut::reverse() const { return create(inner_->reverse()); }

// --- sine -------------------------------------------------------------------------------

EaseSineIn* EaseSineIn::create(ActionInterval* inner) { return createWith<EaseSineIn>(inner); }
// A quarter of a cosine wave: t = 0.5 gives about 0.293, and EaseSineOut gives 0.707 there.
double EaseSineIn::ease(double t) const { return 1.0 - std::cos(t * kPi / 2); }
EaseSineIn* EaseSineIn::clone() const { return create(inner_->clone()); }
ActionEase* EaseSineIn::reverse() const { return EaseSineOut::create(inner_->reverse()); }

EaseSineOut* EaseSineOut::create(ActionInterval* inner) { return createWith<EaseSineOut>(inner); }
double EaseSineOut::ease(double t) const { return std::sin(t * kPi / 2); }
EaseSineOut* EaseSineOut::clone() const { return create(inner_->clone()); }
ActionEase* EaseSineOut::reverse() const { return EaseSineIn::create(inner_->reverse()); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) { return createWith<EaseSineInOut>(inner); }
// Half a cosine wave, flat at both ends: t = 0.25 gives about 0.146.
double EaseSineInOut::ease(double t) const { return 0.5 * (1.0 - std::cos(t * kPi)); }
EaseSineInOut* EaseSineInOut::clone() const { return create(inner_->clone()); }
EaseSineInOut* EaseSineInOut::reverse() const { return create(inner_->reverse()); }

// --- back -------------------------------------------------------------------------------

EaseBackIn* EaseBackIn::create(ActionInterval* inner) { return createWith<EaseBackIn>(inner); }
double EaseBackIn::ease(double t) const { return t * t * ((kBack + 1) * t - kBack); }
EaseBackIn* EaseBackIn::clone() const { return create(inner_->clone()); }
ActionEase* EaseBackIn::reverse() const { return EaseBackOut::create(inner_->reverse()); }

EaseBackOut* EaseBackOut::create(ActionInterval* inner) { return createWith<EaseBackOut>(inner); }
// EaseBackIn turned end for end: shifting t to the range -1 to 0 makes the curve pass 1 and settle
// back, with about 1.088 at t = 0.5.
double EaseBackOut::ease(double t) const {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}
EaseBackOut* EaseBackOut::clone() const { return create(inner_->clone()); }
ActionEase* EaseBackOut::reverse() const { return EaseBackIn::create(inner_->reverse()); }

EaseBackInOut* EaseBackInOut::create(ActionInterval* inner) { return createWith<EaseBackInOut>(inner); }
// The doubled t runs the In shape up to the middle and the Out shape after it, each at half
// height. At t = 0.25 the result is about -0.1.
double EaseBackInOut::ease(double t) const {
    t *= 2;
    if (t < 1) return 0.5 * (t * t * ((kBackInOut + 1) * t - kBackInOut));
    t -= 2;
    return 0.5 * (t * t * ((kBackInOut + 1) * t + kBackInOut) + 2);
}
EaseBackInOut* EaseBackInOut::clone() const { return create(inner_->clone()); }
EaseBackInOut* EaseBackInOut::reverse() const { return create(inner_->reverse()); }

// --- bounce -----------------------------------------------------------------------------

EaseBounceIn* EaseBounceIn::create(ActionInterval* inner) { return createWith<EaseBounceIn>(inner); }
// bounceOut turned end for end: t = 0.5 gives 1 - 0.765625 = 0.234375.
double EaseBounceIn::ease(double t) const { return 1.0 - bounceOut(1.0 - t); }
EaseBounceIn* EaseBounceIn::clone() const { return create(inner_->clone()); }
ActionEase* EaseBounceIn::reverse() const { return EaseBounceOut::create(inner_->reverse()); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* inner) { return createWith<EaseBounceOut>(inner); }
double EaseBounceOut::ease(double t) const { return bounceOut(t); }
EaseBounceOut* EaseBounceOut::clone() const { return create(inner_->clone()); }
ActionEase* EaseBounceOut::reverse() const { return EaseBounceIn::create(inner_->reverse()); }

// --- elastic ----------------------------------------------------------------------------

EaseElasticIn* EaseElasticIn::create(ActionInterval* inner, double period) {
    return createWith<EaseElasticIn>(inner, period);
}
// The shift s of a quarter period puts the sine at its peak when t reaches 1, so the growing swing
// ends on 1. Near t = 0 the factor is about 0.001, and update covers the exact start.
double EaseElasticIn::ease(double t) const {
    const double s = period_ / 4;
    t -= 1;
    return -std::pow(2.0, 10.0 * t) * std::sin((t - s) * 2 * kPi / period_);
}
EaseElasticIn* EaseElasticIn::clone() const { return create(inner_->clone(), period_); }
ActionEase* EaseElasticIn::reverse() const { return EaseElasticOut::create(inner_->reverse(), period_); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, double period) {
    return createWith<EaseElasticOut>(inner, period);
}
// Starts at 0, as the shifted sine is -1 there, then swings around 1 with a shrinking reach. With
// period 0.3, t = 0.15 gives about 1.354.
double EaseElasticOut::ease(double t) const {
    const double s = period_ / 4;
    return std::pow(2.0, -10.0 * t) * std::sin((t - s) * 2 * kPi / period_) + 1;
}
EaseElasticOut* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }
// The period is handed on, so that the reversed action swings at the same pace.
ActionEase* EaseElasticOut::reverse() const { return EaseElasticIn::create(inner_->reverse(), period_); }

} // namespace platform
