/*
 * Keeps a queue of notes with the time each one ends, and paints them as white text on a
 * half-transparent black box. Adding stamps the end time, updating drops notes from the front, and
 * drawing only reads the queue. Both times must come from the same clock: as long as it does not
 * run backwards, the front note is the first to end, so update need not look further.
 */
#include "apps/desktop/NoteOverlay.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/gfx/PixelFont.h"

namespace desktop {

namespace {
using platform::PixelFont;

constexpr int kScale = 2, kPad = 6, kLine = (PixelFont::kHeight + 3) * kScale;
constexpr size_t kMaxChars = 60;

// The text at (x, y) in the renderer's draw colour, each font pixel a
// kScale-by-kScale square.
void drawText(SDL_Renderer* renderer, int x, int y, std::string_view text) {
    // The squares are gathered first so that a whole note takes one fill call.
    std::vector<SDL_Rect> cells;
    for (size_t i = 0; i < text.size(); ++i) {
        int gx = x + static_cast<int>(i) * PixelFont::kAdvance * kScale;
        for (int row = 0; row < PixelFont::kHeight; ++row)
            for (int col = 0; col < PixelFont::kWidth; ++col)
                if (PixelFont::pixel(text[i], col, row))
                    cells.push_back(SDL_Rect{gx + col * kScale, y + row * kScale, kScale, kScale});
    }
    if (!cells.empty()) SDL_RenderFillRects(renderer, cells.data(), static_cast<int>(cells.size()));
}
} // namespace

void NoteOverlay::add(const std::string& text, double now) {
    // The cut counts bytes, and a seventh note pushes out the oldest before its time.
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
    for (const Note& n : notes_) w = std::max(w, PixelFont::width(n.text, kScale));
    // One kPad is enough in the height: a line already ends in 3 * 2 = 6 blank pixels, the same as
    // the padding above the text.
    SDL_Rect box{kPad, kPad, w + 2 * kPad, static_cast<int>(notes_.size()) * kLine + kPad};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 170);
    SDL_RenderFillRect(r, &box);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    int y = 2 * kPad;
    for (const Note& n : notes_) {
        drawText(r, 2 * kPad, y, n.text);
        y += kLine;
    }
}

} // namespace desktop
