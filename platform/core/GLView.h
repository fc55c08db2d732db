#pragma once
// The stand-in for the GL surface: it holds the frame (screen) size, the
// design resolution and the surface attributes the application asked for.
//
// Only the exact-fit policy exists: the design space is stretched, separately
// in x and y, over the whole frame. Screen points are y-down with the origin
// top-left; design points are y-up with the origin bottom-left.
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Ref.h"

namespace platform {

enum class ResolutionPolicy { EXACT_FIT };

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    int multisamplingCount = 0;
};

class GLView : public Ref {
public:
    static GLView* create(const std::string& title);
    static GLView* createWithRect(const std::string& title, const Rect& rect);
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getTitle() const { return title_; }
    void setFrameSize(float w, float h);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    bool hasDesignResolution() const { return hasDesign_; }
    const Size& getDesignResolutionSize() const { return designSize_; }
    // Frame pixels per design point.
    float getScaleX() const;
    float getScaleY() const;
    // Screen point (y down) to design point (y up).
    Vec2 screenToDesign(const Vec2& screen) const;

private:
    std::string title_;
    Size frameSize_{1024, 768};
    Size designSize_{1024, 768};
    bool hasDesign_ = false;
};

} // namespace platform
