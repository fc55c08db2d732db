/*
 * Holds the process's one engine in a function-local static slot that both accessors share; a null
 * backend is replaced by the silent one, so callers get a usable reference.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/null/NullAudioEngine.h"

namespace platform {
namespace {
std::unique_ptr<AudioEngine>& backendSlot() {
    static std::unique_ptr<AudioEngine> backend;
    return backend;
}
} // namespace

AudioEngine& AudioEngine::instance() {
    auto& backend = backendSlot();
    if (!backend) backend = std::make_unique<NullAudioEngine>();
    return *backend;
}

void AudioEngine::setBackend(std::unique_ptr<AudioEngine> backend) {
    backendSlot() = backend ? std::move(backend) : std::make_unique<NullAudioEngine>();
}

} // namespace platform
