#pragma once
// DelayTime: does nothing for its duration (the wait in a sequence).
#include "platform/actions/Action.h"

namespace platform {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(double duration);
    bool init(double duration) { return initWithDuration(duration); }
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

} // namespace platform
