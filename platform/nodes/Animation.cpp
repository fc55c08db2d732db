/*
 * Holds the ordered frame list and the timing that Animate reads when it plays them. Whichever way
 * frames are added, null ones are dropped, so users of getFrames() may dereference each entry.
 */
#include "platform/nodes/Animation.h"

#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/SpriteFrame.h"

namespace platform {

Animation* Animation::create() { return createWith<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, double delayPerUnit,
                                             unsigned loops) {
    auto* a = new Animation();
    a->initWithSpriteFrames(frames, delayPerUnit, loops);
    a->autorelease();
    return a;
}

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, double delayPerUnit, unsigned loops) {
    frames_.clear();
    for (SpriteFrame* f : frames)
        if (f) frames_.emplace_back(f);
    // Goes through the setter so that a negative delay becomes 0 here too.
    setDelayPerUnit(delayPerUnit);
    loops_ = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture2D* t = TextureCache::instance().addImage(file);
    addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(Vec2::ZERO, t->getContentSize())));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

Animation* Animation::clone() const {
    auto* a = create();
    // Copies the list but not the frames: both animations hold references to the same SpriteFrame
    // objects, while adding a frame to one leaves the other's list alone.
    a->frames_ = frames_;
    a->delay_ = delay_;
    a->loops_ = loops_;
    a->restoreOriginalFrame_ = restoreOriginalFrame_;
    return a;
}

} // namespace platform
