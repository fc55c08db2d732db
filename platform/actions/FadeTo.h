#pragma once
// Opacity: FadeTo, FadeIn (to 255) and FadeOut (to 0). Opacity is a byte;
// in-between values are truncated, the end value is exact.
#include <cstdint>

#include "platform/actions/Action.h"

namespace platform {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(double duration, uint8_t opacity);
    bool init(double duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    FadeTo* clone() const override;
    // A fade to a level has no way back: the reverse is a copy.
    FadeTo* reverse() const override;

protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(double duration);
    bool init(double duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // a FadeOut
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(double duration);
    bool init(double duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // a FadeIn
};

} // namespace platform
