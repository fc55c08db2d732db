#pragma once
// A text label whose letters are animated one by one: they fly in, drop,
// swell, spin in, are revealed, jump, stretch, run through the rainbow or
// orbit in a vortex, each a little after the one before.
//
// Letters are the label's letter sprites, by index in the text (spaces and
// line breaks count but have no sprite and are left out of everything).
// n is the number of letters; W and H are the visible size over the label's
// own scale; w is the label's content width. A stagger over a spread d starts
// letter i after d / (n - 1) * i (letter 0 at once, the last after d); the
// reverse stagger after d / (n - 1) * (n - 1 - i). A one-letter label's
// letter starts at once.
//
// The staggered runners need letters: with none they log
//     "AnimatedLabel - runActionOnAllSpritesSequentially() requires at least 2 children to operate"
// and run nothing. Their extras (the call and the removal of the label) follow
// the letter that starts last: the last letter with a sprite, or for the
// reverse stagger the first one.
#include <functional>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/nodes/Label.h"

namespace platform {
class FiniteTimeAction;
class Sprite;
} // namespace platform

class AnimatedLabel : public platform::Label {
public:
    using CallFunc = std::function<void()>;

    // Null when the bitmap font cannot be set.
    static AnimatedLabel* createWithBMFont(const std::string& fontFile, const std::string& text,
                                           platform::TextHAlignment alignment = platform::TextHAlignment::LEFT,
                                           int maxLineWidth = 0,
                                           const platform::Vec2& imageOffset = platform::Vec2::ZERO);
    // Null when the font file does not exist.
    static AnimatedLabel* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                        const platform::Size& dimensions = platform::Size::ZERO,
                                        platform::TextHAlignment hAlignment = platform::TextHAlignment::LEFT,
                                        platform::TextVAlignment vAlignment = platform::TextVAlignment::TOP);
    ~AnimatedLabel() override;

    // --- letters ---------------------------------------------------------------
    int numLetters() const;
    // Out of range: one log line, nothing else.
    void setCharScale(int index, float scale);
    void setCharOpacity(int index, float opacity);  // truncated, within 0 to 255
    void setCharRotation(int index, float rotation);
    void setAllCharsScale(float scale);
    void setAllCharsOpacity(float opacity);
    void setAllCharsRotation(float rotation);
    void offsetAllCharsPositionBy(const platform::Vec2& offset);

    // --- running actions on letters -----------------------------------------------
    // The letter runs the action itself.
    void runActionOnSpriteAtIndex(int index, platform::FiniteTimeAction* action);
    // Every letter its own copy at once; the extras follow the last letter.
    void runActionOnAllSprites(platform::FiniteTimeAction* action, bool removeOnCompletion = false,
                               CallFunc callFunc = nullptr);
    void runActionOnAllSpritesSequentially(platform::FiniteTimeAction* action, double duration,
                                           bool removeOnCompletion = false, CallFunc callFunc = nullptr);
    void runActionOnAllSpritesSequentiallyReverse(platform::FiniteTimeAction* action, double duration,
                                                  bool removeOnCompletion = false, CallFunc callFunc = nullptr);
    void stopActionsOnAllSprites();

    // --- effects -----------------------------------------------------------------------
    void animateInTypewriter(double duration);
    void animateInFlyInFromLeft(double duration);
    void animateInFlyInFromRight(double duration);
    void animateInFlyInFromTop(double duration);
    void animateInFlyInFromBottom(double duration);
    void animateInDropFromTop(double duration);
    void animateInSwell(double duration);
    void animateSwell(double duration);
    void animateRainbow(double duration);
    void animateJump(double duration, float height);
    void animateStretchElastic(double stretchTime, double releaseTime, float stretch);
    void animateInRevealFromLeft(double duration);
    void animateInSpin(double duration, int spins);
    void animateInVortex(double duration, int spins);
    void animateInVortex(bool removeOnCompletion, bool withGhosts, double duration, int spins);
    void flyPastAndRemove();

private:
    AnimatedLabel() = default;

    platform::Sprite* letter(int index) const { return getLetter(index); }
    bool inRange(int index) const { return index >= 0 && index < numLetters(); }
    // The visible size over the label's own scale (a zero scale counts as 1).
    platform::Size visibleSpan() const;
    // The start delay of letter i in a stagger (reverse or not) over `spread`.
    double staggerDelay(int i, double spread, bool reverse) const;
    void runStaggered(platform::FiniteTimeAction* action, double duration, bool reverse, bool removeOnCompletion,
                      const CallFunc& callFunc, const char* runner);
    // Letter `index` runs `action`, followed by the call and the removal.
    void runWithExtras(int index, platform::FiniteTimeAction* action, bool removeOnCompletion,
                       const CallFunc& callFunc);
    // Takes the label out of its parent while one of its letters is running
    // (kept alive to the end of the frame).
    void removeFromParentNow();
};
