// What the pop-it game's tests share: the scene opened on a picture, the
// round counter and the hint flag, with the bubbles declared as 64-point
// squares so that a row's spacing is the width 64 plus its gap; and a finger
// that drags a thumbnail from its slot to a point, one move a frame.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "frame/GameApplication.h"
#include "frame/SharedState.h"
#include "platform/core/Director.h"
#include "platform/gfx/Image.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/harness/Harness.h"

namespace popit_test {

inline constexpr int kBubbleSide = 64;

inline void declareBubbles() {
    char name[48];
    for (int c = 1; c <= 6; ++c)
        for (int look = 1; look <= 2; ++look) {
            std::snprintf(name, sizeof name, "Pop_btn_Color_%d_%d.png", c, look);
            platform::Image::declareSolid(name, kBubbleSide, kBubbleSide, static_cast<uint8_t>(40 * c), 90,
                                          static_cast<uint8_t>(look * 100), 255);
        }
}

class PopIt : public ::testing::Test {
protected:
    void SetUp() override {
        GameApplication::start();
        ASSERT_TRUE(game.launch());
        declareBubbles();
    }
    template <typename T>
    T* open(int picture, uint8_t hint = 0, int tries = 0) {
        ImageNo = picture;
        HintSet = hint;
        TryCount = tries;
        platform::Director::getInstance()->replaceScene(T::createScene());
        game.step();
        return game.find<T>();
    }
    // Down at `from`, moves to `to` over a few frames, up there.
    void dragTo(const platform::Vec2& from, const platform::Vec2& to, int frames = 6) {
        game.touchDown(from);
        for (int f = 1; f <= frames; ++f)
            game.touchMove(from + (to - from) * (static_cast<float>(f) / static_cast<float>(frames)));
        game.touchUp(to);
    }
    int effects(const std::string& file) const { return game.audio().effectsPlayed(file); }

    platform::Harness game;
};

}  // namespace popit_test
