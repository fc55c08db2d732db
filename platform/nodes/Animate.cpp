/*
 * Maps the action's progress from 0 to 1 onto a frame of the animation and hands that frame to the
 * target sprite. The total duration is fixed in init(), while the frames and the delay are read
 * from the animation at each update.
 */
#include "platform/nodes/Animate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/nodes/Animation.h"
#include "platform/nodes/Sprite.h"
#include "platform/nodes/SpriteFrame.h"

namespace platform {

Animate* Animate::create(Animation* animation) { return createWith<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    return initWithDuration(animation->getDuration() * animation->getLoops());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No real index equals -1, so the first update sets a frame even when that frame is number 0.
    current_ = -1;
    original_.reset();
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        logOnce("animate:not-a-sprite", "Animate: the target is not a sprite; no frames are shown");
        return;
    }
    if (animation_->getRestoreOriginalFrame()) original_ = sprite->getSpriteFrame();
}

void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) {
        if (original_) sprite->setSpriteFrame(original_.get());
    }
    original_.reset();
    ActionInterval::stop();
}

void Animate::update(double t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    int n = static_cast<int>(frames.size());
    // The last frame is the default because at t = 1 the position is a whole number of loops, and
    // the remainder below would wrap round to frame 0.
    int index = n - 1;
    double delay = animation_->getDelayPerUnit();
    double loop = animation_->getDuration();
    if (t < 1.0 && delay > 0) {
        // The time into the current loop, with the slack that lets a frame
        // change land on a whole number of frames of the clock.
        double pos = t * duration_ + kTimeEpsilon;
        // With 4 frames of 0.1 s and 3 loops, t = 0.5 gives pos 0.6; one loop of 0.4 s is taken
        // off, leaving 0.2, which is frame 2 (slack left aside). The loop length is above zero
        // here, since there are frames and the delay is positive.
        double within = pos - std::floor(pos / loop) * loop;
        index = std::min(n - 1, static_cast<int>(std::floor((within + kTimeEpsilon) / delay)));
    }
    if (index == current_) return;
    current_ = index;
    sprite->setSpriteFrame(frames[static_cast<size_t>(index)].get());
}

Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
    Animation* a = animation_->clone();
    std::vector<SpriteFrame*> frames;
    for (auto it = animation_->getFrames().rbegin(); it != animation_->getFrames().rend(); ++it)
        frames.push_back(it->get());
    // Replaces the frames of the cloned animation, so the one this action plays keeps its order.
    a->initWithSpriteFrames(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    a->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(a);
}

} // namespace platform
