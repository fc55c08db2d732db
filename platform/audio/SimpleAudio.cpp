/*
 * Keeps the process's one player in a function-local static slot, filled on first use or by an
 * explicit install, with the silent player standing in for null.
 */
#include "platform/audio/SimpleAudio.h"

#include "platform/audio/null/NullAudio.h"

namespace platform {
namespace {
std::unique_ptr<SimpleAudio>& backendSlot() {
    static std::unique_ptr<SimpleAudio> backend;
    return backend;
}
} // namespace

SimpleAudio& SimpleAudio::instance() {
    auto& backend = backendSlot();
    if (!backend) backend = std::make_unique<NullAudio>();
    return *backend;
}

void SimpleAudio::setBackend(std::unique_ptr<SimpleAudio> backend) {
    backendSlot() = backend ? std::move(backend) : std::make_unique<NullAudio>();
}

} // namespace platform
