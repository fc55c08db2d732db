#pragma once
// What the two recording backends share: the list of calls, the listeners
// that see each call as it is made, a clock, and the table of sound lengths
// that the clock ends non-looping sounds by.
//
// Every call is recorded, also one that changes nothing (stopping an effect
// that has already ended): the record is of what the game asked for. What is
// actually playing is the backend's own state.
#include "platform/audio/recording/AudioEvent.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class AudioRecorder {
public:
    using Listener = std::function<void(const AudioEvent&)>;

    static constexpr double kUnknownSoundLength = 1.0;

    const std::vector<AudioEvent>& events() const { return events_; }
    // Calls of `kind`, only those naming `file` when it is not empty.
    int count(AudioEvent::Kind kind, const std::string& file = std::string()) const;

    // Returns a handle for removeListener. Listeners survive clear().
    int addListener(Listener listener);
    void removeListener(int handle);

    // Seconds advanced since construction or the last clear().
    double now() const { return now_; }

    // Fixture table, shared by both backends for the whole process: how long
    // a sound plays before it ends by itself. Sounds not in it last 1 s.
    static void setSoundLength(const std::string& file, double seconds);
    static double soundLength(const std::string& file);
    static void clearSoundLengths();

protected:
    // A volume held to 0..1 (NaN reads as 0), and an event of a kind and id:
    // what both recording backends build their calls from.
    static float clampVolume(float v);
    static AudioEvent event(AudioEvent::Kind kind, int64_t id = 0);
    // Pauses or resumes every sound of a backend's table.
    template <typename Table>
    static void setAllPaused(Table& sounds, bool paused) {
        for (auto& entry : sounds) entry.second.paused = paused;
    }

    AudioRecorder() = default;
    ~AudioRecorder() = default;

    // A sound that has been started and has not ended.
    struct Sound {
        std::string file;
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
        double elapsed = 0.0;
        double length = kUnknownSoundLength;
        // Adds dt unless paused; true when a non-looping sound has now played
        // to its end (1e-9 s slack, so 2 s ends on frame 120 at 1/60 s).
        bool advance(double dt);
    };

    // Stamps the time, keeps the event and hands it to every listener.
    void record(AudioEvent event);
    void advanceClock(double dt) { now_ += dt; }
    // Forgets the events and sets the clock back to 0.
    void clearRecord();

private:
    std::vector<AudioEvent> events_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
    double now_ = 0.0;
};

} // namespace platform
