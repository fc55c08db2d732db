#pragma once
// The painter layer in a scene of its own on the fixed clock, with pictures
// drawn as text: one character a pixel, rows from the top.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frame/SharedState.h"
#include "minigames/SpriteFloodFill.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/events/Touch.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/MutableTexture.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/Sprite.h"

namespace paintertest {

using platform::Color4B;

// '#' black outline, '.' white; other characters as a test's legend says.
inline std::map<char, Color4B> withLegend(std::map<char, Color4B> more = {}) {
    more.emplace('#', Color4B(0, 0, 0, 255));
    more.emplace('.', Color4B(255, 255, 255, 255));
    return more;
}

// Declares a picture from rows of text (row 0 on top).
inline void declareArt(const std::string& name, const std::vector<std::string>& rows,
                       const std::map<char, Color4B>& legend = withLegend()) {
    int h = static_cast<int>(rows.size()), w = static_cast<int>(rows.front().size());
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = legend.at(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    platform::Image::declare(name, w, h, std::move(px));
}

class Painter : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Image::declareSolid("dummy_dot.png", 1, 1, 255, 255, 255, 255);
        game.runScene(SpriteFloodFill::scene());
        game.step();
        layer = game.find<SpriteFloodFill>();
        ASSERT_NE(layer, nullptr);
    }
    // A new painter scene whose brush is the given picture.
    void reopenWithBrush(int w, int h, std::vector<uint8_t> rgba) {
        platform::TextureCache::instance().removeAllTextures();
        platform::Image::declare("dummy_dot.png", w, h, std::move(rgba));
        platform::Director::getInstance()->replaceScene(SpriteFloodFill::scene());
        game.step();
        layer = game.find<SpriteFloodFill>();
        ASSERT_NE(layer, nullptr);
    }

    // The picture made from the declared file, its template in the scene.
    void makeBlackAndWhite(const std::string& file) { layer->createTexture(templateFor(file), file); }
    void makeColour(const std::string& file) { layer->createTexture1(templateFor(file), file, "unused"); }
    platform::Sprite* templateFor(const std::string& file) {
        platform::Sprite* t = platform::Sprite::create(file);
        layer->addChild(t);
        return t;
    }

    // The layer's handlers called as the dispatcher would, for points the
    // window does not reach: a finger moved from one point to another, and
    // a finger lifted.
    void moveFinger(const platform::Vec2& from, const platform::Vec2& to) {
        platform::Touch touch;
        touch.setTouchInfo(0, from);
        layer->onTouchBegan(&touch, nullptr);
        touch.setTouchInfo(0, to);
        layer->onTouchMoved(&touch, nullptr);
    }
    void liftFinger(const platform::Vec2& at) {
        platform::Touch touch;
        touch.setTouchInfo(0, at);
        layer->onTouchBegan(&touch, nullptr);
        layer->onTouchEnded(&touch, nullptr);
    }

    Color4B canvasAt(int x, int y) const {
        return layer->canvas()->pixelAt(platform::Vec2(static_cast<float>(x), static_cast<float>(y)));
    }
    // What the canvas shows once uploaded, straight colour.
    Color4B shownAt(int x, int y) const {
        std::vector<uint8_t> px = layer->canvas()->readPixels(false);
        const uint8_t* p = &px[(static_cast<size_t>(y) * layer->canvas()->getPixelsWide() + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    }

    platform::Harness game;
    SpriteFloodFill* layer = nullptr;
};

inline std::string str(const Color4B& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

} // namespace paintertest
