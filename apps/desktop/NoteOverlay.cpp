#include "apps/desktop/NoteOverlay.h"

#include <algorithm>

#include "apps/desktop/BitmapFont.h"

namespace desktop {

namespace {
constexpr int kScale = 2, kPad = 6, kLine = (BitmapFont::kHeight + 3) * kScale;
constexpr size_t kMaxChars = 60;
} // namespace

void NoteOverlay::add(const std::string& text, double now) {
    notes_.push_back(Note{text.substr(0, kMaxChars), now + kSeconds});
    while (notes_.size() > kMaxNotes) notes_.pop_front();
}

bool NoteOverlay::update(double now) {
    while (!notes_.empty() && notes_.front().until <= now) notes_.pop_front();
    return !notes_.empty();
}

void NoteOverlay::draw(SDL_Renderer* r) const {
    if (notes_.empty()) return;
    int w = 0;
    for (const Note& n : notes_) w = std::max(w, BitmapFont::width(n.text, kScale));
    SDL_Rect box{kPad, kPad, w + 2 * kPad, static_cast<int>(notes_.size()) * kLine + kPad};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 170);
    SDL_RenderFillRect(r, &box);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    int y = 2 * kPad;
    for (const Note& n : notes_) {
        BitmapFont::draw(r, 2 * kPad, y, n.text, kScale);
        y += kLine;
    }
}

} // namespace desktop
