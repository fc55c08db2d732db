/*
 * Carries out script commands on the harness one by one, keeping between calls only the state of
 * the single scripted finger and the last failure. A command that cannot hold goes through fail(),
 * which records the place and the mismatch and hands back the false that play() returns. The check
 * for looping sounds reads the recording audio backends' event logs and asks them which of those
 * sounds are still live.
 */
#include "apps/headless/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Random.h"
#include "platform/harness/Harness.h"

namespace headless {

std::optional<uint32_t> ScriptPlayer::launchSeed(const std::vector<ScriptCommand>& commands, size_t& first) {
    std::optional<uint32_t> seed;
    // Seeds 5 and 7 followed by a tap give 7 with `first` at 2; a script without leading seeds
    // gives no value and `first` at 0.
    for (first = 0; first < commands.size() && commands[first].kind == ScriptCommand::Kind::Seed; ++first)
        seed = commands[first].seed;
    return seed;
}

ScriptPlayer::ScriptPlayer(platform::Harness& harness, std::string source, ShotWriter shots)
    : harness_(harness), source_(std::move(source)), shots_(std::move(shots)) {}

bool ScriptPlayer::play(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
    case K::Wait: harness_.advance(c.seconds); break;
    case K::Tap: harness_.tap(c.from); break;
    case K::Drag: harness_.drag(c.from, c.to, c.seconds); break;
    case K::Press:
        // Refused before the harness is touched, so the first finger stays down and keeps its line
        // for the message.
        if (pressed_) return fail(c, "no finger down", "the finger pressed since line " + std::to_string(pressedAt_));
        harness_.touchDown(c.from);
        finger_ = c.from;
        pressed_ = true;
        pressedAt_ = c.line;
        break;
    case K::Move: {
        if (!pressed_) return fail(c, "a pressed finger", "none");
        // A move of 0 s rounds to no frames and is raised to one, so the finger still arrives.
        const int frames = std::max(1, static_cast<int>(std::lround(c.seconds / platform::Harness::kFrame)));
        const platform::Vec2 from = finger_;
        for (int f = 1; f <= frames; ++f) {
            // With 4 frames k runs 0.25, 0.5, 0.75, 1. It starts above 0, as the finger is already
            // at `from`, and ends at 1, on the target.
            const float k = static_cast<float>(f) / static_cast<float>(frames);
            harness_.touchMove(from + (c.to - from) * k);
        }
        finger_ = c.to;
        break;
    }
    case K::Release:
        if (!pressed_) return fail(c, "a pressed finger", "none");
        // The script gives no point for a release; the finger is lifted where the last press or
        // move left it.
        harness_.touchUp(finger_);
        pressed_ = false;
        break;
    case K::Back: harness_.back(); break;
    case K::Background:
        harness_.toBackground();  // a pressed finger is cancelled
        // Forgotten here too, so that a later press is accepted and a later release fails.
        pressed_ = false;
        break;
    case K::Foreground: harness_.toForeground(); break;
    case K::Shot:
        if (shots_) shots_(c.file);
        break;
    case K::Seed: platform::Random::seed(c.seed); break;
    case K::ExpectScene: {
        std::string name = harness_.sceneName();
        if (name != c.scene) return fail(c, "scene " + c.scene, name.empty() ? "no scene" : name);
        break;
    }
    case K::ExpectNoLoopingEffect: {
        std::string looping = loopingSounds();
        if (!looping.empty()) return fail(c, "no looping effect", looping + " still looping");
        break;
    }
    }
    return true;
}

bool ScriptPlayer::fail(const ScriptCommand& c, const std::string& expected, const std::string& found) {
    failedLine_ = c.line;
    mismatch_ = "expected " + expected + ", found " + found;
    failure_ = source_ + ":" + std::to_string(c.line) + ": " + mismatch_;
    return false;
}

std::string ScriptPlayer::loopingSounds() const {
    using platform::AudioEvent;
    std::string out;
    // The latest start of each id says whether it loops; a live id is not reused.
    auto collect = [&](const platform::AudioRecorder& r, AudioEvent::Kind start, auto isLive, const char* what) {
        // A later start with the same id replaces the earlier one. The map's order by id also
        // keeps the message's order fixed.
        std::map<int64_t, const AudioEvent*> started;
        for (const AudioEvent& e : r.events())
            if (e.kind == start) started[e.id] = &e;
        for (const auto& [id, e] : started)
            if (e->loop && isLive(id)) out += (out.empty() ? "" : ", ") + e->file + " (" + what + ")";
    };
    // A backend that is not there adds nothing to the list.
    if (platform::RecordingAudio* audio = platform::RecordingAudio::current())
        collect(*audio, AudioEvent::Kind::Effect,
                [&](int64_t id) { return audio->isEffectLive(static_cast<unsigned>(id)); }, "effect");
    if (platform::RecordingAudioEngine* tracks = platform::RecordingAudioEngine::current())
        collect(*tracks, AudioEvent::Kind::Track,
                [&](int64_t id) { return !tracks->trackFile(static_cast<int>(id)).empty(); }, "track");
    return out;
}

} // namespace headless
