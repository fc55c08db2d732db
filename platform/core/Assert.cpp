/*
 * Logs one line and returns; null strings are replaced before reaching %s.
 */
#include "platform/core/Assert.h"

#include "platform/core/Log.h"

namespace platform {

void assertFailed(const char* message, const char* file, int line) {
    log("Assertion failed: %s (%s:%d)", message ? message : "", file ? file : "?", line);
}

} // namespace platform
