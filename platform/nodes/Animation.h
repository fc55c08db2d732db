#pragma once
// A frame-by-frame animation: a list of sprite frames shown one after another
// for a fixed delay each, a number of times (loops).
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

namespace platform {

class SpriteFrame;
class Texture2D;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, double delayPerUnit = 0,
                                             unsigned loops = 1);
    bool init() { return true; }
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, double delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture of the file as the next frame.
    void addSpriteFrameWithFile(const std::string& file);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

    // Seconds each frame shows.
    void setDelayPerUnit(double seconds) { delay_ = seconds < 0 ? 0 : seconds; }
    double getDelayPerUnit() const { return delay_; }
    // Times the frames play; 4294967295 plays for the life of the sprite.
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // Whether the sprite gets its former frame back when the animation stops
    // (off unless asked).
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    // Seconds of one loop.
    double getDuration() const { return delay_ * static_cast<double>(frames_.size()); }

    Animation* clone() const;

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    double delay_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

} // namespace platform
