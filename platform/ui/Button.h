#pragma once
// A picture button. Its content size is its normal picture's size and its hit
// area its content rectangle. Touch is on from the start.
//
// While a touch that began on it is over it, the button shows its pressed
// picture (the normal one when it has none) and, with the pressed action
// enabled, that picture grows to 1 + zoom scale over kZoomSeconds; it returns
// to 1 when the finger leaves or lifts. A disabled button shows its disabled
// picture (else the normal one) and claims no touch. The button's colour and
// opacity reach its pictures.
#include <string>

#include "platform/ui/Widget.h"

namespace platform {
class Sprite;
}

namespace platform::ui {

class Button : public Widget {
public:
    static constexpr float kDefaultZoomScale = 0.1f;
    static constexpr double kZoomSeconds = 0.05;

    static Button* create();
    // Empty names leave that picture out.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);

    void setPressedActionEnabled(bool on) { pressedAction_ = on; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // The pictures (never null; one without a file draws nothing).
    Sprite* getRendererNormal() const { return normal_; }
    Sprite* getRendererClicked() const { return clicked_; }
    Sprite* getRendererDisabled() const { return disabled_; }

    void setEnabled(bool enabled) override;

protected:
    void onPressStateChanged() override;
    void loadInto(Sprite* picture, const std::string& file, bool& loaded);
    void showPictures();
    void zoomTo(Sprite* picture, float scale);

    Sprite* normal_ = nullptr;
    Sprite* clicked_ = nullptr;
    Sprite* disabled_ = nullptr;
    bool hasPressed_ = false, hasDisabled_ = false, hasNormal_ = false;
    bool pressedAction_ = false;
    float zoomScale_ = kDefaultZoomScale;
};

} // namespace platform::ui
