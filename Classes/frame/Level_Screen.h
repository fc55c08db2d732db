#pragma once
// The world map: a landscape wider than the screen (volcano, river, trees,
// six dinosaurs, fish, a robot dinosaur, a dig site) that the child drags
// sideways, with nine signboards that open the six eggs, the mini-game menu,
// the fossil dig and the fish story, and a Home button to the title. It is
// the home menu while LevelScreenNo is 1.
//
// A touch that starts on the landscape drags it; once the map has moved more
// than 3 points it is a drag and selects nothing when the finger lifts. A tap
// on a board or a hot spot locks the map for 1 s and opens its scene.
#include "BusyLock.h"
#include "GameLayer.h"

namespace platform {
class Layer;
}

class Level_Screen : public GameLayer {
public:
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // --- what the map shows (tests) -----------------------------------------
    platform::Layer* mapLayer() const { return mapLayer_; }
    platform::Sprite* background() const { return lockNode_; }
    // k = 1 to 9.
    platform::Sprite* board(int k) const { return (k >= 1 && k <= 9) ? boards_[k - 1] : nullptr; }
    platform::Sprite* homeButton() const { return home_; }
    bool isDragging() const { return isDragging_; }
    bool isTap() const { return isTap_; }

protected:
    bool setUpScene() override;
    // The back key returns to the title, unless a tapped board's scene is on its way.
    void onBack() override;

private:
    void addScenery();
    // Opens what board `board` (1 to 9) leads to; the hot spots add an ad.
    void open(int board, int imageNo, const char* scene, bool asksForAd);
    void goToTitle();

    platform::Layer* mapLayer_ = nullptr;
    platform::Sprite* lockNode_ = nullptr;
    BusyLock lock_;
    platform::Sprite* boards_[9] = {};
    platform::Sprite* home_ = nullptr;
    bool isDragging_ = false;
    bool isTap_ = false;
    platform::Vec2 lastTouch_;
    float startMapX_ = 0;
    bool leaving_ = false;  // a board's scene is on its way
};
