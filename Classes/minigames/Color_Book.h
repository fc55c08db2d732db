#pragma once
// The colouring book: 25 line-art pages painted with a brush in one of 30
// colours. Every move of the finger stamps "brush.png" once per whole point
// of its way into a window-sized canvas under the page's lines (only stamps
// that meet the page are drawn); the slider's knob sets the brush size, the
// eraser takes paint away, the clear tool empties the page, the arrows turn
// pages and the camera saves the page as "Image_Save.png" for the host's
// album. It is free play: the level-done button stays grey and the child
// leaves by the back key or the overlay.
//
// A touch the platform cancels ends like a release where the finger last
// was: a knob drag sets the brush size and ends, the clear button lights if
// paint was put down, and no page turns and no tool acts (a cancel is never
// a tap).
#include <cstdint>
#include <vector>

#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "frame/HintCard.h"
#include "minigames/ColorBookTables.h"
#include "platform/core/Color.h"

namespace platform {
class RenderTexture;
}
namespace platform::ui {
class ListView;
class Layout;
} // namespace platform::ui

class Color_Book : public GameLayer {
public:
    Color_Book() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = true, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // Reads the pick texture's pixel under the last point into the pick colour.
    void CheckCaolorIMG();

    // --- what the scene shows (tests) ---------------------------------------
    int colourIndex() const { return colourIndex_; }
    const platform::Color3B& colour(int i) const { return colours_.at(static_cast<size_t>(i)); }
    platform::Sprite* colourBox(int i) const { return boxes_.at(static_cast<size_t>(i)); }
    platform::ui::Layout* paletteItem(int i) const { return items_.at(static_cast<size_t>(i)); }
    platform::ui::ListView* palette() const { return list_; }
    uint8_t paintMode() const { return paintMode_; }
    float brushScale() const { return brushScale_; }
    int pageNumber() const { return page_; }
    bool hasPainted() const { return hasPainted_ != 0; }
    bool knobDragging() const { return knobDragging_ != 0; }
    const platform::Vec2& lastPoint() const { return lastPoint_; }
    const platform::Color4B& pickColour() const { return pickColour_; }
    platform::RenderTexture* canvas() const { return canvas_; }
    platform::RenderTexture* pickTexture() const { return pick_; }
    // Tool n (colorbook::Tool), 1 to 4: its panel and icon.
    platform::Sprite* toolPanel(int n) const { return n >= 1 && n <= colorbook::kTools ? panels_[n] : nullptr; }
    platform::Sprite* toolIcon(int n) const { return n >= 1 && n <= colorbook::kTools ? icons_[n] : nullptr; }
    platform::Sprite* cameraLight() const { return light_; }
    platform::Sprite* clearBadge() const { return badge_; }
    platform::Sprite* nextPage() const { return next_; }
    platform::Sprite* previousPage() const { return previous_; }
    platform::Sprite* pageArt() const { return pageArt_; }
    platform::Sprite* cameraFlash() const { return flash_; }
    platform::Sprite* sizeKnob() const { return knob_; }
    platform::Sprite* background() const { return background_; }
    const HintCard& hintCard() const { return hint_; }

protected:
    bool setUpScene() override;

private:
    void buildPalette();
    void buildTools();
    void buildSlider();
    void dismissCard();
    void paintStroke(const platform::Vec2& cur, const platform::Vec2& prev);
    void dragKnob(const platform::Vec2& p);
    void lightClearButton();
    void dimClearButton();
    void turnPage(int step);
    void useTool(int n);
    void choose(int n);  // the brush or the eraser
    void clearPage();
    void savePicture();
    void onPalette(platform::ui::Layout* item);
    void pulseBox(int i);

    platform::Sprite* background_ = nullptr;
    platform::Sprite* paper_ = nullptr;
    platform::Sprite* next_ = nullptr;
    platform::Sprite* previous_ = nullptr;
    platform::Sprite* pageArt_ = nullptr;
    platform::Sprite* flash_ = nullptr;
    platform::Sprite* knob_ = nullptr;
    platform::RenderTexture* canvas_ = nullptr;
    platform::RenderTexture* pick_ = nullptr;
    platform::ui::ListView* list_ = nullptr;
    platform::Sprite* panels_[colorbook::kTools + 1] = {};
    platform::Sprite* icons_[colorbook::kTools + 1] = {};
    platform::Sprite* light_ = nullptr;
    platform::Sprite* badge_ = nullptr;
    std::vector<platform::Color3B> colours_;
    std::vector<platform::Sprite*> boxes_;
    std::vector<platform::ui::Layout*> items_;
    HintCard hint_;
    BusyLock lock_;

    int32_t colourIndex_ = 0;
    uint8_t paintMode_ = 1;
    float brushScale_ = colorbook::kStartBrushScale;
    int32_t page_ = 1;
    uint8_t hasPainted_ = 0;
    int32_t knobDragging_ = 0;
    platform::Vec2 lastPoint_;
    platform::Color4B pickColour_{0, 0, 0, 0};
};
