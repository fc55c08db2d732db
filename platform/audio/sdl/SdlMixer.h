#pragma once
// The SDL2_mixer device that the desktop's two audio backends share: it is
// opened once, decodes MP3 and OGG (and WAV), keeps one decoded copy of each
// sound, and remembers which backend's effect or track plays on each mixer
// channel, so that an id whose sound ended (and whose channel now plays
// something else) is never mistaken for a live one.
//
// Sounds are read through FileUtils, so they are found on the search path.
// A missing or undecodable sound is logged once per name and plays silence.
// Everything here runs on the frame thread.
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

class SdlMixer {
public:
    enum class Owner { None, Effect, Track };

    // Opens the audio device; false with a message when there is none.
    static bool open(std::string& error);
    static bool isOpen();
    // Stops everything, frees every sound and closes the device. The
    // backends must be gone (SimpleAudio/AudioEngine::setBackend) first.
    static void close();

    // The decoded sound, or nullptr (logged once) when it cannot be had.
    static Mix_Chunk* chunk(const std::string& file);
    // The whole file, for music, which streams from memory; empty when missing.
    static std::vector<uint8_t> fileBytes(const std::string& file);

    // Plays on a free channel for `owner`'s `id`; the channel, or -1 when
    // none is free.
    static int play(Mix_Chunk* chunk, bool loop, Owner owner, int64_t id);
    // The channel still plays (or holds paused) that owner's id.
    static bool owns(int channel, Owner owner, int64_t id);
    static void release(int channel);

    static constexpr int kChannels = 32;

private:
    struct Slot {
        Owner owner = Owner::None;
        int64_t id = 0;
    };
    static std::map<std::string, Mix_Chunk*>& chunks();
    static std::vector<Slot>& slots();
};

} // namespace platform
