#pragma once
// Blink: switches the node's visibility `blinks` times over the duration,
// and gives the node back the visibility it had when the blink started when
// it ends or is stopped.
#include "platform/actions/Action.h"

namespace platform {

class Blink : public ActionInterval {
public:
    static Blink* create(double duration, unsigned blinks);
    bool init(double duration, unsigned blinks);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override;

private:
    unsigned blinks_ = 1;
    bool wasVisible_ = true;
};

} // namespace platform
