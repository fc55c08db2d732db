/*
 * Animates a text letter by letter. The runner methods treat the action they get as a pattern:
 * each letter's sprite receives its own clone, either all at once or staggered, and one chosen
 * letter also carries the callback and the label's removal. Entrance effects such as the fly-ins
 * first displace, shrink or hide the letters and then run the actions that bring them back. They
 * work from the letters' current positions, so the text must be set first, and an effect started
 * while letters still move takes those passing positions as their places.
 */
#include "AnimatedLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

// The rainbow's colours, 0.2 s each, back to white at the end.
constexpr Color3B kRainbow[] = {{255, 0, 0},   {255, 153, 51}, {255, 255, 0},   {0, 255, 0},
                                {0, 0, 255},   {102, 0, 204},  {255, 51, 255},  {255, 255, 255}};
constexpr double kRainbowStep = 0.2;

// A float opacity truncated into 0 to 255.
uint8_t opacityByte(float opacity) {
    // The negated test also sends NaN to 0, which a plain comparison with 0 would let through to
    // the cast. So 254.9 gives 254 and 300 gives 255.
    if (!(opacity > 0)) return 0;
    return static_cast<uint8_t>(std::min(opacity, 255.0f));
}

FiniteTimeAction* swellAction() { return Sequence::create(ScaleTo::create(0.2, 1.5f), ScaleTo::create(0.2, 1.0f)); }

// One quarter of a vortex turn: a move over q with a sine-eased wobble of two
// half-quarters on top.
FiniteTimeAction* quarter(double q, const Vec2& move, const Vec2& wobble) {
    // The wobble goes out in the first half and back in the second, so it adds nothing in the end:
    // the letter finishes exactly at its start plus move.
    return Spawn::create(MoveBy::create(q, move), Sequence::create(EaseSineOut::create(MoveBy::create(q / 2, wobble)),
                                                                   EaseSineIn::create(MoveBy::create(q / 2, -wobble))));
}

} // namespace

// --- making -------------------------------------------------------------------------

AnimatedLabel* AnimatedLabel::createWithBMFont(const std::string& fontFile, const std::string& text,
                                               TextHAlignment alignment, int maxLineWidth, const Vec2& imageOffset) {
    // The new label is handed to the autorelease pool only at the end. Until then this method owns
    // it alone, so a font that fails to load can be answered with a plain delete and nullptr.
    auto* label = new AnimatedLabel();
    label->setAlignment(alignment);
    label->setMaxLineWidth(static_cast<float>(std::max(0, maxLineWidth)));
    if (!label->setBMFontFilePath(fontFile, imageOffset)) {
        delete label;
        return nullptr;
    }
    label->setString(text);
    label->autorelease();
    return label;
}

AnimatedLabel* AnimatedLabel::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                            const Size& dimensions, TextHAlignment hAlignment,
                                            TextVAlignment vAlignment) {
    // A missing font file is caught before a label is made; a file that exists but does not load
    // is caught by setTTFConfig below.
    if (!FileUtils::instance().isFileExist(fontFile)) return nullptr;
    auto* label = new AnimatedLabel();
    label->setAlignment(hAlignment, vAlignment);
    label->setDimensions(dimensions.width, dimensions.height);
    if (!label->setTTFConfig(TTFConfig(fontFile, fontSize))) {
        delete label;
        return nullptr;
    }
    label->setString(text);
    label->autorelease();
    return label;
}

AnimatedLabel::~AnimatedLabel() = default;

// --- letters ---------------------------------------------------------------------------

int AnimatedLabel::numLetters() const { return getStringLength(); }

// An index out of range is logged and ignored, while a character without a sprite is passed over
// silently. The opacity and rotation setters below follow the same rule.
void AnimatedLabel::setCharScale(int index, float scale) {
    if (!inRange(index)) {
        log("AnimatedLabel - Could not set character sprite scale, index out of bounds");
        return;
    }
    if (Sprite* s = letter(index)) s->setScale(scale);
}

void AnimatedLabel::setCharOpacity(int index, float opacity) {
    if (!inRange(index)) {
        log("AnimatedLabel - Could not set character sprite opacity, index out of bounds");
        return;
    }
    if (Sprite* s = letter(index)) s->setOpacity(opacityByte(opacity));
}

void AnimatedLabel::setCharRotation(int index, float rotation) {
    if (!inRange(index)) {
        log("AnimatedLabel - Could not set character sprite rotation, index out of bounds");
        return;
    }
    if (Sprite* s = letter(index)) s->setRotation(rotation);
}

void AnimatedLabel::setAllCharsScale(float scale) {
    for (int i = 0; i < numLetters(); ++i) setCharScale(i, scale);
}

void AnimatedLabel::setAllCharsOpacity(float opacity) {
    for (int i = 0; i < numLetters(); ++i) setCharOpacity(i, opacity);
}

void AnimatedLabel::setAllCharsRotation(float rotation) {
    for (int i = 0; i < numLetters(); ++i) setCharRotation(i, rotation);
}

// The shift is relative to where each letter is now, so two calls add up. The fly-in effects rely
// on this and undo it with a MoveBy of the opposite sign.
void AnimatedLabel::offsetAllCharsPositionBy(const Vec2& offset) {
    for (int i = 0; i < numLetters(); ++i)
        if (Sprite* s = letter(i)) s->setPosition(s->getPosition() + offset);
}

// --- running actions on letters -------------------------------------------------------------

void AnimatedLabel::runActionOnSpriteAtIndex(int index, FiniteTimeAction* action) {
    if (!inRange(index)) {
        log("AnimatedLabel::runActionOnSpriteAtIndex - index out of bounds");
        return;
    }
    Sprite* s = letter(index);
    if (s && action) s->runAction(action);
}

// Builds one sequence of action, callback and removal. The callback comes first so that it still
// finds the label in its parent.
void AnimatedLabel::runWithExtras(int index, FiniteTimeAction* action, bool removeOnCompletion,
                                  const CallFunc& callFunc) {
    std::vector<FiniteTimeAction*> steps{action};
    // Within this class CallFunc names the callback type, so the action of the same name needs its
    // platform prefix.
    if (callFunc) steps.push_back(platform::CallFunc::create(callFunc));
    if (removeOnCompletion) steps.push_back(platform::CallFunc::create([this] { removeFromParentNow(); }));
    runActionOnSpriteAtIndex(index, steps.size() == 1 ? action : Sequence::create(steps));
}

void AnimatedLabel::removeFromParentNow() {
    // The letter whose action asks for this is the label's own child: the
    // label must outlive the step that is running.
    retain();
    removeFromParent();
    // Gives back the retain above only when the pool is next drained, after the running step has
    // returned.
    autorelease();
}

// The given action is never run itself, since an action can serve only one target at a time. The
// extras go to the last letter that has a sprite; a text without any sprite runs neither the
// callback nor the removal.
void AnimatedLabel::runActionOnAllSprites(FiniteTimeAction* action, bool removeOnCompletion, CallFunc callFunc) {
    if (!action) return;
    int last = -1;
    for (int i = 0; i < numLetters(); ++i)
        if (letter(i)) last = i;
    for (int i = 0; i < numLetters(); ++i) {
        if (!letter(i)) continue;
        if (i == last)
            runWithExtras(i, action->clone(), removeOnCompletion, callFunc);
        else
            runActionOnSpriteAtIndex(i, action->clone());
    }
}

// Spreads the starts evenly, with the first at 0 and the last at spread. Five letters over 1 s
// start at 0, 0.25, 0.5, 0.75 and 1 s, or the other way round in reverse. Characters without a
// sprite keep their slot, so they show as a pause.
double AnimatedLabel::staggerDelay(int i, double spread, bool reverse) const {
    int n = numLetters();
    if (n < 2) return 0;  // one letter starts at once
    return spread / (n - 1) * (reverse ? n - 1 - i : i);
}

// The duration covers only the starts: the whole run takes the duration plus the length of the
// action. The runner name serves the log message alone.
void AnimatedLabel::runStaggered(FiniteTimeAction* action, double duration, bool reverse, bool removeOnCompletion,
                                 const CallFunc& callFunc, const char* runner) {
    if (numLetters() == 0) {
        log("AnimatedLabel - %s() requires at least 2 children to operate", runner);
        return;
    }
    if (!action) return;
    // The extras follow the letter that starts last: the last letter with a
    // sprite, or the first one in reverse.
    int first = -1, last = -1;
    for (int i = 0; i < numLetters(); ++i) {
        if (!letter(i)) continue;
        if (first < 0) first = i;
        last = i;
    }
    int lastToStart = reverse ? first : last;
    for (int i = 0; i < numLetters(); ++i) {
        if (!letter(i)) continue;
        // The delay is part of the letter's own sequence, so the extras added behind it wait for
        // both the delay and the action.
        auto* step = Sequence::create(DelayTime::create(staggerDelay(i, duration, reverse)), action->clone());
        if (i == lastToStart)
            runWithExtras(i, step, removeOnCompletion, callFunc);
        else
            runActionOnSpriteAtIndex(i, step);
    }
}

void AnimatedLabel::runActionOnAllSpritesSequentially(FiniteTimeAction* action, double duration,
                                                      bool removeOnCompletion, CallFunc callFunc) {
    runStaggered(action, duration, false, removeOnCompletion, callFunc, "runActionOnAllSpritesSequentially");
}

void AnimatedLabel::runActionOnAllSpritesSequentiallyReverse(FiniteTimeAction* action, double duration,
                                                             bool removeOnCompletion, CallFunc callFunc) {
    runStaggered(action, duration, true, removeOnCompletion, callFunc, "runActionOnAllSpritesSequentiallyReverse");
}

// Letters stay wherever their actions had brought them. Actions on the label itself, such as the
// turn in animateInSpin, go on.
void AnimatedLabel::stopActionsOnAllSprites() {
    for (int i = 0; i < numLetters(); ++i)
        if (Sprite* s = letter(i)) s->stopAllActions();
}

// --- effects ---------------------------------------------------------------------------------

Size AnimatedLabel::visibleSpan() const {
    // Letter positions are in the label's own space, so the screen size is divided by the label's
    // scale: at scale 2, a screen 960 wide spans 480. A scale of 0 counts as 1 to avoid dividing
    // by zero.
    Size visible = Director::getInstance()->getVisibleSize();
    float sx = getScaleX() != 0 ? getScaleX() : 1, sy = getScaleY() != 0 ? getScaleY() : 1;
    return Size(visible.width / sx, visible.height / sy);
}

void AnimatedLabel::animateInTypewriter(double duration) {
    setAllCharsScale(0);
    // A ScaleTo of no length sets the full size at once, so each letter pops up when its delay
    // ends. The letters finish at scale 1, whatever scale they had before.
    runActionOnAllSpritesSequentially(ScaleTo::create(0, 1.0f), duration);
}

void AnimatedLabel::animateInFlyInFromLeft(double duration) {
    float W = visibleSpan().width;
    // The shift by W and the later move by -W or W cancel out, so each letter ends where the
    // layout put it. With a duration of 1 s, the last letter arrives after 2 s, as each flight
    // takes 1 s.
    offsetAllCharsPositionBy(Vec2(-W, 0));
    runActionOnAllSpritesSequentially(EaseExponentialOut::create(MoveBy::create(1, Vec2(W, 0))), duration);
}

void AnimatedLabel::animateInFlyInFromRight(double duration) {
    float W = visibleSpan().width;
    offsetAllCharsPositionBy(Vec2(W, 0));
    // Run in reverse so that the last letter, the one nearest the side they come from, leads the
    // way in.
    runActionOnAllSpritesSequentiallyReverse(EaseExponentialOut::create(MoveBy::create(1, Vec2(-W, 0))), duration);
}

void AnimatedLabel::animateInFlyInFromTop(double duration) {
    float H = visibleSpan().height;
    offsetAllCharsPositionBy(Vec2(0, H));
    runActionOnAllSpritesSequentially(EaseExponentialOut::create(MoveBy::create(1, Vec2(0, -H))), duration);
}

void AnimatedLabel::animateInFlyInFromBottom(double duration) {
    float H = visibleSpan().height;
    offsetAllCharsPositionBy(Vec2(0, -H));
    runActionOnAllSpritesSequentially(EaseExponentialOut::create(MoveBy::create(1, Vec2(0, H))), duration);
}

void AnimatedLabel::animateInDropFromTop(double duration) {
    float H = visibleSpan().height;
    offsetAllCharsPositionBy(Vec2(0, H));
    runActionOnAllSpritesSequentially(EaseBounceOut::create(MoveBy::create(1, Vec2(0, -H))), duration);
}

void AnimatedLabel::animateInSwell(double duration) {
    setAllCharsScale(0);
    runActionOnAllSpritesSequentially(swellAction(), duration);
}

// Unlike animateInSwell, this does not shrink the letters first, so a text already on show stays
// readable until its turn comes.
void AnimatedLabel::animateSwell(double duration) { runActionOnAllSpritesSequentially(swellAction(), duration); }

void AnimatedLabel::animateRainbow(double duration) {
    std::vector<FiniteTimeAction*> tints;
    for (const Color3B& c : kRainbow) tints.push_back(TintTo::create(kRainbowStep, c));
    // Eight tints of 0.2 s make 1.6 s per letter, on top of its delay.
    runActionOnAllSpritesSequentially(Sequence::create(tints), duration);
}

void AnimatedLabel::animateJump(double duration, float height) {
    // Each letter jumps to its own place, so each has an action of its own.
    for (int i = 0; i < numLetters(); ++i) {
        Sprite* s = letter(i);
        if (!s) continue;
        runActionOnSpriteAtIndex(i, Sequence::create(DelayTime::create(staggerDelay(i, duration, false)),
                                                     JumpTo::create(0.5, s->getPosition(), height, 1)));
    }
}

void AnimatedLabel::animateStretchElastic(double stretchTime, double releaseTime, float stretch) {
    float w = getContentSize().width;
    for (int i = 0; i < numLetters(); ++i) {
        Sprite* s = letter(i);
        if (!s) continue;
        Vec2 p = s->getPosition();
        // The stretch scales x after taking off a quarter of the width. With a width of 400 and a
        // stretch of 2, x 100 goes to 0, 200 stays and 300 goes to 400, so the text widens about
        // its middle. The way back is a MoveTo the saved place, so rounding in the first move
        // cannot leave a letter off.
        runActionOnSpriteAtIndex(i, Sequence::create(MoveTo::create(stretchTime, Vec2((p.x - w / 4) * stretch, p.y)),
                                                     EaseElasticOut::create(MoveTo::create(releaseTime, p), 0.3)));
    }
}

void AnimatedLabel::animateInRevealFromLeft(double duration) {
    // The first letter with a sprite leads; the others slide out from under it.
    int lead = -1;
    for (int i = 0; i < numLetters() && lead < 0; ++i)
        if (letter(i)) lead = i;
    if (lead < 0) return;
    setAllCharsOpacity(0);
    Sprite* first = letter(lead);
    first->setOpacity(255);
    int z = first->getLocalZOrder();
    // Raised above its neighbours while they slide out, then put back to its old order once the
    // duration is over. The callback may hold the bare pointer, because it runs as an action of
    // that same sprite.
    first->setLocalZOrder(z + 10);
    first->runAction(Sequence::create(DelayTime::create(duration), platform::CallFunc::create([first, z] {
                                          first->setLocalZOrder(z);
                                      })));
    float x = first->getPosition().x;
    for (int i = lead + 1; i < numLetters(); ++i) {
        Sprite* s = letter(i);
        if (!s) continue;
        Vec2 p = s->getPosition();
        // The letters gather under the leading one in x only; each keeps its own height.
        s->setPosition(x, p.y);
        s->runAction(Spawn::create(EaseExponentialOut::create(MoveTo::create(duration, p)),
                                   EaseExponentialOut::create(FadeIn::create(duration))));
    }
}

void AnimatedLabel::animateInSpin(double duration, int spins) {
    setAllCharsOpacity(0);
    float w = getContentSize().width;
    for (int i = 0; i < numLetters(); ++i) {
        Sprite* s = letter(i);
        if (!s) continue;
        Vec2 p = s->getPosition();
        s->setPosition(w / 2, p.y);
        // Each letter turns backwards by as much as the label turns forwards below, with the same
        // easing and time. The letters therefore stay upright while they circle, and whole turns
        // leave both rotations as they began. Changing one of the two means changing the other.
        s->runAction(Spawn::create(EaseExponentialOut::create(MoveTo::create(duration, p)),
                                   EaseSineOut::create(RotateBy::create(duration, -360.0f * spins)),
                                   FadeIn::create(duration)));
    }
    runAction(EaseSineOut::create(RotateBy::create(duration, 360.0f * spins)));
}

void AnimatedLabel::animateInVortex(double duration, int spins) { animateInVortex(false, true, duration, spins); }

void AnimatedLabel::animateInVortex(bool removeOnCompletion, bool withGhosts, double duration, int spins) {
    runAction(FadeIn::create(duration / 4));
    float w = getContentSize().width;
    // Ghosts are siblings of this label, so they need a parent to go to. They are started with
    // withGhosts false, which ends the recursion after one level, and with removal on, so they
    // clean themselves up.
    if (withGhosts && getParent()) {
        for (int k = 1; k <= 3; ++k) {
            AnimatedLabel* ghost = createWithBMFont(getBMFontFilePath(), getString(), TextHAlignment::LEFT,
                                                    static_cast<int>(w * 2), Vec2::ZERO);
            if (!ghost) continue;
            ghost->setOpacity(static_cast<uint8_t>(100 / k));
            ghost->setPosition(getPosition());
            getParent()->addChild(ghost);
            ghost->animateInVortex(true, false, duration, spins);
        }
    }
    const float centre = w / 2;
    for (int i = 0; i < numLetters(); ++i) {
        Sprite* s = letter(i);
        if (!s) continue;
        Vec2 p = s->getPosition();
        bool odd = i % 2 == 1;
        // Neighbours get different numbers of turns: with 2 spins, letters 0 to 5 make 1, 2, 1, 3,
        // 1 and 2. With 1 spin the even letters get 0 turns and stay in place.
        int turns = !odd ? spins - 1 : (i % 3 == 0 ? spins + 1 : spins);
        int32_t r = Random::random_int(0, INT32_MAX);
        if (turns < 1) continue;
        float R = std::fabs(centre - p.x);
        // The bulge of a quarter, R - R / sqrt(2), is about 0.29 R: 29.3 for a letter 100 points
        // from the centre. Its signs below point away from the centre, which bends the straight
        // moves into a round path.
        float a = R - std::sqrt((centre - p.x) * (centre - p.x) / 2);
        // A random 0 to 0.9 s is added to the duration, then the time is shared among the
        // quarters. A duration of 2 with 0.5 added and 2 turns gives 2.5 / 2 / 4 = 0.3125 s per
        // quarter.
        double q = ((r % 10) / 10.0 + duration) / turns / 4;
        FiniteTimeAction* A = quarter(q, Vec2(-R, -R), Vec2(a, -a));
        FiniteTimeAction* B = quarter(q, Vec2(-R, R), Vec2(-a, -a));
        FiniteTimeAction* C = quarter(q, Vec2(R, R), Vec2(-a, a));
        FiniteTimeAction* D = quarter(q, Vec2(R, -R), Vec2(a, a));
        // The four moves add up to zero, so each full turn ends where it began. A letter right of
        // the centre starts with A, down and inwards; one on the left starts half a turn later,
        // with C, or it would circle about a point outside the text.
        std::vector<FiniteTimeAction*> order = p.x <= centre ? std::vector{C, D, A, B} : std::vector{A, B, C, D};
        std::vector<FiniteTimeAction*> steps;
        for (int t = 0; t < turns; ++t)
            for (FiniteTimeAction* move : order) steps.push_back(t == 0 ? move : move->clone());
        s->runAction(EaseSineOut::create(Sequence::create(steps)));
    }
    // With a duration of 1 the letters finish within 1.9 s, and the removal follows at 3 s.
    if (removeOnCompletion) runAction(Sequence::create(DelayTime::create(3 * duration), RemoveSelf::create()));
}

void AnimatedLabel::flyPastAndRemove() {
    float W = visibleSpan().width;
    offsetAllCharsPositionBy(Vec2(-W, 0));
    // The three moves cover 0.975 + 0.05 + 0.975 = 2 widths. From -W a letter rushes to just short
    // of its place, drifts slowly past it while swelling, then rushes out to +W.
    auto* pass = Sequence::create(
        EaseExponentialInOut::create(MoveBy::create(0.5, Vec2(0.975f * W, 0))),
        Spawn::create(MoveBy::create(0.9, Vec2(0.05f * W, 0)),
                      Sequence::create(ScaleTo::create(0.45, 1.5f), ScaleTo::create(0.45, 1.0f))),
        EaseExponentialInOut::create(MoveBy::create(0.5, Vec2(0.975f * W, 0))));
    // The last letter flies ahead, and the first one, starting 0.7 s later, carries the removal.
    // With 1.9 s per letter the label is gone after about 2.6 s.
    runActionOnAllSpritesSequentiallyReverse(pass, 0.7, true);
}
