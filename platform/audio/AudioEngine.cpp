#include "platform/audio/AudioEngine.h"

#include "platform/audio/recording/RecordingAudioEngine.h"

namespace platform {
namespace {
std::unique_ptr<AudioEngine>& backendSlot() {
    static std::unique_ptr<AudioEngine> backend;
    return backend;
}
} // namespace

AudioEngine& AudioEngine::instance() {
    auto& backend = backendSlot();
    if (!backend) backend = std::make_unique<RecordingAudioEngine>();
    return *backend;
}

void AudioEngine::setBackend(std::unique_ptr<AudioEngine> backend) {
    backendSlot() = std::move(backend);
}

} // namespace platform
