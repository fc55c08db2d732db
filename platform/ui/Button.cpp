/*
 * Shows one of three sprites according to the enabled and highlighted state and to which files
 * were loaded. init creates the sprites; after that the texture loaders, setEnabled and
 * onPressStateChanged all end in showPictures, which picks the sprite, resets the other two and
 * has zoomTo bring the chosen one to its scale.
 */
#include "platform/ui/Button.h"

#include "platform/actions/ScaleTo.h"
#include "platform/nodes/Sprite.h"

namespace platform::ui {

namespace {
// The pictures draw under anything the game adds to the button.
constexpr int kPictureZ = -1000000;
// Marks the zoom, so that it can be stopped without ending other actions on the picture.
constexpr int kZoomActionTag = 0x5A00;
} // namespace

Button* Button::create() { return createWith<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createWith<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // All three must exist before showPictures runs, as it uses them without a null check.
    normal_ = Sprite::create();
    clicked_ = Sprite::create();
    disabled_ = Sprite::create();
    for (Sprite* s : {normal_, clicked_, disabled_}) Widget::addChild(s, kPictureZ);
    setTouchEnabled(true);
    showPictures();
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadInto(Sprite* picture, const std::string& file, bool& loaded) {
    // An empty name changes neither the texture nor the flag, so a picture loaded earlier stays in
    // use.
    if (file.empty()) return;
    picture->setTexture(file);
    loaded = true;
}

void Button::loadTextureNormal(const std::string& file, TextureResType) {
    loadInto(normal_, file, hasNormal_);
    // The size has to be set before the centre is worked out: a 100 by 40 picture puts all three
    // sprites at (50, 20).
    if (hasNormal_) setContentSize(normal_->getContentSize());
    Vec2 centre(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
    for (Sprite* s : {normal_, clicked_, disabled_}) s->setPosition(centre);
    showPictures();
}

void Button::loadTexturePressed(const std::string& file, TextureResType) {
    loadInto(clicked_, file, hasPressed_);
    showPictures();
}

void Button::loadTextureDisabled(const std::string& file, TextureResType) {
    loadInto(disabled_, file, hasDisabled_);
    showPictures();
}

void Button::setEnabled(bool on) {
    Widget::setEnabled(on);
    showPictures();
}

void Button::onPressStateChanged() { showPictures(); }

void Button::showPictures() {
    Sprite* shown = normal_;
    // Without a disabled picture a disabled button stays on the normal one, even while
    // highlighted, because the pressed case requires enabled_.
    if (!enabled_ && hasDisabled_) shown = disabled_;
    else if (enabled_ && highlighted_ && hasPressed_) shown = clicked_;
    for (Sprite* s : {normal_, clicked_, disabled_}) {
        s->setVisible(s == shown);
        // A hidden picture drops its zoom at once, so it is not still enlarged when it is next
        // shown.
        if (s != shown) {
            s->stopActionByTag(kZoomActionTag);
            s->setScale(1);
        }
    }
    // With the default zoom scale of 0.1 a pressed picture heads for 1.1.
    float target = (pressedAction_ && enabled_ && highlighted_) ? 1 + zoomScale_ : 1;
    zoomTo(shown, target);
}

void Button::zoomTo(Sprite* picture, float scale) {
    // Stopping comes before the comparison. If a press ends before its zoom has taken a step, the
    // scale is still 1 and equals the new target, and the old zoom would otherwise go on growing
    // the picture.
    picture->stopActionByTag(kZoomActionTag);
    if (picture->getScaleX() == scale && picture->getScaleY() == scale) return;
    Action* zoom = ScaleTo::create(kZoomSeconds, scale);
    zoom->setTag(kZoomActionTag);
    picture->runAction(zoom);
}

} // namespace platform::ui
