/*
 * Owns the shared audio device, a cache of decoded sounds and a table with one slot per channel.
 * play() writes the owner and id into the slot, and owns() later compares them to tell whether
 * that sound is still there. open() must succeed before sounds can be loaded or played; close()
 * empties both tables.
 */
#include "platform/audio/sdl/SdlMixer.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"

namespace platform {

namespace {
bool gOpen = false;
} // namespace

std::map<std::string, Mix_Chunk*>& SdlMixer::chunks() {
    static std::map<std::string, Mix_Chunk*> c;
    return c;
}

std::vector<SdlMixer::Slot>& SdlMixer::slots() {
    static std::vector<Slot> s(kChannels);
    return s;
}

bool SdlMixer::open(std::string& error) {
    if (gOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    int got = Mix_Init(wanted);
    // A missing decoder is only logged, as the device can still play other formats.
    if ((got & wanted) != wanted) log("SdlMixer: MP3 or OGG decoding is not available: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        // Undoes the two earlier steps, so a later open() starts afresh.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    slots().assign(kChannels, Slot());
    gOpen = true;
    return true;
}

bool SdlMixer::isOpen() { return gOpen; }

void SdlMixer::close() {
    if (!gOpen) return;
    // Channels and music stop before the chunks they may be reading are freed, and the chunks are
    // freed before the device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, c] : chunks()) {
        (void)name;
        if (c) Mix_FreeChunk(c);
    }
    chunks().clear();
    slots().assign(kChannels, Slot());
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOpen = false;
}

std::vector<uint8_t> SdlMixer::fileBytes(const std::string& file) {
    std::vector<uint8_t> bytes = FileUtils::instance().getDataFromFile(file);
    if (bytes.empty()) logOnce("sound-missing:" + file, "SdlMixer: the sound %s is missing; silence", file.c_str());
    return bytes;
}

Mix_Chunk* SdlMixer::chunk(const std::string& file) {
    if (!gOpen) return nullptr;
    auto it = chunks().find(file);
    if (it != chunks().end()) return it->second;
    Mix_Chunk* c = nullptr;
    std::vector<uint8_t> bytes = fileBytes(file);
    if (!bytes.empty() && bytes.size() <= static_cast<size_t>(INT32_MAX)) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 closes rw on success and on failure.
        c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;  // decoded whole: the bytes may go
        if (!c) logOnce("sound-bad:" + file, "SdlMixer: the sound %s cannot be decoded (%s); silence", file.c_str(),
                        Mix_GetError());
    }
    // A null entry records the failure; it lasts until close() clears the cache.
    chunks()[file] = c;  // a bad file is not tried again
    return c;
}

int SdlMixer::play(Mix_Chunk* c, bool loop, Owner owner, int64_t id) {
    if (!gOpen || !c) return -1;
    // Channel -1 asks for the first free one; a loop count of -1 repeats endlessly and 0 plays
    // once.
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) {
        logOnce("mixer-full", "SdlMixer: every channel is busy; a sound is dropped");
        return -1;
    }
    slots()[static_cast<size_t>(ch)] = Slot{owner, id};
    return ch;
}

// Effects and tracks number their ids separately, so the owner must match too. Mix_Playing stays
// non-zero for a paused channel and turns 0 when the sound ends, even though the slot still holds
// the id.
bool SdlMixer::owns(int ch, Owner owner, int64_t id) {
    if (!gOpen || ch < 0 || ch >= kChannels) return false;
    const Slot& s = slots()[static_cast<size_t>(ch)];
    return s.owner == owner && s.id == id && Mix_Playing(ch) != 0;
}

void SdlMixer::release(int ch) {
    if (ch < 0 || ch >= kChannels) return;
    slots()[static_cast<size_t>(ch)] = Slot();
}

} // namespace platform
