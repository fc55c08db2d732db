/*
 * Builds an animation from numbered picture files; the endless version wraps the single pass, so
 * both share the same frames and timing.
 */
#include "FrameStrip.h"

#include <cstdio>
#include <string>

#include "platform/actions/Repeat.h"
#include "platform/nodes/Animate.h"
#include "platform/nodes/Animation.h"

using namespace platform;

namespace {
std::string numbered(const char* format, int i) {
    char buf[128];
    // Cuts a name longer than 127 characters instead of overrunning the buffer.
    std::snprintf(buf, sizeof buf, format, i);
    return buf;
}
} // namespace

Animate* FrameStrip::once(const char* format, int first, int last, double seconds) {
    Animation* strip = Animation::create();
    // Both ends count: 1 to 3 adds three pictures.
    for (int i = first; i <= last; ++i) strip->addSpriteFrameWithFile(numbered(format, i));
    strip->setDelayPerUnit(seconds);
    return Animate::create(strip);
}

Repeat* FrameStrip::forever(const char* format, int first, int last, double seconds) {
    return Repeat::create(once(format, first, last, seconds), kRepeatForever);
}
