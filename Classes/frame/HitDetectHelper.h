#pragma once
// Pixel-exact hit test: whether the sprite's pixel under a point (in the
// sprite's own node space) has any colour or alpha, so a touch on the
// transparent corner of a picture does not count. The sprite is drawn alone,
// unrotated, unskewed and at scale 1, into a shared 1 x 1 render texture so
// that the pixel under the point lands on its one pixel, which is read back.
// The texture and the reading node are made by the first test and kept; a
// reset to launch state lets go of both, so the next test makes them again
// for the window it runs in.
#include <cstdint>

#include "platform/core/Node.h"

namespace platform {
class RenderTexture;
class Sprite;
}

class HitDetectHelper {
public:
    HitDetectHelper() = delete;

    static bool hitTest(platform::Sprite* sprite, const platform::Vec2& point);
    // Lets go of the shared texture and reading node (the reset to launch state).
    static void releaseShared();

    // Reads the pixel of the bound framebuffer when its drawing runs.
    class HitDetectHelperNode : public platform::Node {
    public:
        static HitDetectHelperNode* create(const platform::Vec2& pixelPoint);
        using platform::Node::init;
        bool init(const platform::Vec2& pixelPoint);
        void reset();
        uint8_t getPixelValue(int index) const;
        bool getPixelRead() const { return pixelRead_; }
        void setPixelRead(bool read) { pixelRead_ = read; }
        const platform::Vec2& getPixelPoint() const { return pixelPoint_; }
        void setPixelPoint(const platform::Vec2& p) { pixelPoint_ = p; }
        void draw(platform::Renderer& renderer, const platform::AffineTransform& transform, uint32_t flags) override;

    private:
        void readPixel();
        uint8_t pixel_[4] = {0, 0, 0, 0};
        bool pixelRead_ = false;
        platform::Vec2 pixelPoint_;
    };

private:
    static platform::RenderTexture* _sharedRenderTexture;
    static HitDetectHelperNode* _helperNode;
};
