/*
 * Only builds instances: the waiting comes from the inherited duration, and the reverse waits
 * equally long.
 */
#include "platform/actions/DelayTime.h"

namespace platform {

DelayTime* DelayTime::create(double duration) { return createWith<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

} // namespace platform
