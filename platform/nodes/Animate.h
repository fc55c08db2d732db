#pragma once
// Plays an Animation on a sprite: frame i of a loop shows from i * delay
// seconds into the loop; the action lasts delay * frames * loops seconds and
// ends on the last frame. The sprite keeps that frame when the action stops,
// unless the animation asks for the original frame back.
#include "platform/actions/Action.h"
#include "platform/core/Ref.h"

namespace platform {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    // The frame shown by the last update, or -1 before the first.
    int getCurrentFrameIndex() const { return current_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;

private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int current_ = -1;
};

} // namespace platform
