#pragma once
// Short notes drawn over the game in the top-left corner of the window, each
// for two seconds: how the desktop shows the calls the game makes of its host.
#include <SDL.h>

#include <deque>
#include <string>

namespace desktop {

class NoteOverlay {
public:
    static constexpr double kSeconds = 2.0;
    static constexpr size_t kMaxNotes = 6;

    void add(const std::string& text, double now);
    // Drops the notes whose time is up; true while any is shown.
    bool update(double now);
    void draw(SDL_Renderer* renderer) const;
    size_t size() const { return notes_.size(); }

private:
    struct Note {
        std::string text;
        double until;
    };
    std::deque<Note> notes_;
};

} // namespace desktop
