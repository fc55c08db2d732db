#pragma once
// Colour: TintTo (to a colour) and TintBy (by signed amounts per channel).
// Channels are bytes, clamped to 0..255; the end colour is exact.
#include <cstdint>

#include "platform/actions/Action.h"
#include "platform/core/Color.h"

namespace platform {

class TintTo : public ActionInterval {
public:
    static TintTo* create(double duration, const Color3B& color);
    static TintTo* create(double duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(double duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    TintTo* clone() const override;
    // A tint to a colour has no way back: the reverse is a copy.
    TintTo* reverse() const override;

private:
    Color3B to_;
    Color3B from_;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(double duration, int16_t dr, int16_t dg, int16_t db);
    bool init(double duration, int16_t dr, int16_t dg, int16_t db);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

private:
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

} // namespace platform
