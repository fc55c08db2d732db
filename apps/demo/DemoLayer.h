#pragma once
// The demo's one screen: a square button in the middle (design points 412 to
// 612 across, 284 to 484 up). A tap that begins and ends on it plays
// "Tap.mp3", asks the host for a full-screen ad (showFullAd) and stores the
// number of taps under "Demo_Taps". A touch cancelled on it tells the host
// (logLevelStart "touch cancelled"); the back key asks for the exit dialog
// (showExitDialog). It draws a green backdrop and a yellow button, which
// turns orange while a finger is on it.
#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"

namespace demo {

class DemoLayer : public platform::Layer {
public:
    static platform::Scene* createScene();
    bool init() override;

    static platform::Rect buttonRect() { return platform::Rect(412, 284, 200, 200); }
    void draw(platform::Renderer& renderer, const platform::AffineTransform& transform, uint32_t flags) override;
    int taps() const { return taps_; }

private:
    int taps_ = 0;
    bool pressed_ = false;
};

} // namespace demo
