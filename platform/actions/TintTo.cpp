/*
 * Tints a node linearly from the colour it has when the action starts. The start call captures
 * that colour, and each update computes the channels afresh from it and the progress t, so
 * rounding does not build up over the frames. One action keeps an end colour and derives its
 * deltas at every update; the other keeps the deltas themselves.
 */
#include "platform/actions/TintTo.h"

#include <algorithm>

#include "platform/core/Node.h"

namespace platform {

namespace {
// Clamps before the cast, because converting a double outside the byte's range is undefined. The
// cast drops the fraction: 10 towards 20 at t = 0.25 is 12.5, stored as 12.
uint8_t channel(double from, double delta, double t) {
    return static_cast<uint8_t>(std::clamp(from + delta * t, 0.0, 255.0));
}
} // namespace

TintTo* TintTo::create(double duration, const Color3B& color) { return createWith<TintTo>(duration, color); }
TintTo* TintTo::create(double duration, uint8_t r, uint8_t g, uint8_t b) {
    return createWith<TintTo>(duration, Color3B(r, g, b));
}

bool TintTo::init(double duration, const Color3B& color) {
    to_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(double t) {
    if (!target_) return;
    target_->setColor(Color3B(channel(from_.r, double(to_.r) - from_.r, t), channel(from_.g, double(to_.g) - from_.g, t),
                              channel(from_.b, double(to_.b) - from_.b, t)));
}

TintTo* TintTo::clone() const { return create(duration_, to_); }
TintTo* TintTo::reverse() const { return clone(); }

TintBy* TintBy::create(double duration, int16_t dr, int16_t dg, int16_t db) {
    return createWith<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(double duration, int16_t dr, int16_t dg, int16_t db) {
    dr_ = dr;
    dg_ = dg;
    db_ = db;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(double t) {
    if (!target_) return;
    target_->setColor(Color3B(channel(from_.r, dr_, t), channel(from_.g, dg_, t), channel(from_.b, db_, t)));
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
// Works from the colour found at its own start, so a clamped channel does not come back: 250 plus
// 20 stops at 255, and the reverse ends at 235.
TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_), static_cast<int16_t>(-db_));
}

} // namespace platform
