/*
 * Creates the view and works out how its frame pixels and design points relate. Scales are
 * computed on each call from the stored sizes, so frame and design size may be set in either
 * order. The context attributes are one process-wide value, shared by all views, which a reset
 * hook puts back to defaults.
 */
#include "platform/core/GLView.h"

#include "platform/core/LaunchReset.h"

namespace platform {

namespace {
GLContextAttrs& attrs() {
    static GLContextAttrs a;
    return a;
}
const ResetHook kResetAttrs("context attributes", [] { attrs() = GLContextAttrs(); });
} // namespace

GLView* GLView::create(const std::string& title) { return createWithRect(title, Rect(0, 0, 1024, 768)); }

GLView* GLView::createWithRect(const std::string& title, const Rect& rect) {
    auto* v = new GLView();
    v->title_ = title;
    v->frameSize_ = rect.size;
    v->autorelease();
    return v;
}

void GLView::setGLContextAttrs(const GLContextAttrs& a) { attrs() = a; }
GLContextAttrs GLView::getGLContextAttrs() { return attrs(); }

void GLView::setFrameSize(float w, float h) { frameSize_ = Size(w, h); }

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy) {
    if (w <= 0 || h <= 0) return;
    designSize_ = Size(w, h);
    hasDesign_ = true;
}

float GLView::getScaleX() const {
    Size d = hasDesign_ ? designSize_ : frameSize_;
    return d.width > 0 ? frameSize_.width / d.width : 1.0f;
}

float GLView::getScaleY() const {
    Size d = hasDesign_ ? designSize_ : frameSize_;
    return d.height > 0 ? frameSize_.height / d.height : 1.0f;
}

// With a 1024x768 frame and a 512x384 design both scales are 2, so screen (100, 68) gives x = 50
// and y = (768 - 68) / 2 = 350.
Vec2 GLView::screenToDesign(const Vec2& s) const {
    float sx = getScaleX(), sy = getScaleY();
    float x = sx > 0 ? s.x / sx : s.x;
    float y = sy > 0 ? (frameSize_.height - s.y) / sy : s.y;
    return Vec2(x, y);
}

} // namespace platform
