#pragma once
// The celebration: ten balloons rise and can be popped, then a pop-up with
// three stars, Done (back to the level list) and Reload (the same game again).
#include <vector>

#include "GameLayer.h"

class LevelComplete : public GameLayer {
public:
    static platform::Scene* createScene();

    void GeneratBallon();
    void GotoPlay();
    void back();
    void Scroll_Action();
    void morelink();
    void redirct() {}
    void setTouchOn();
    void setTouchOff();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    platform::Sprite* lock() const { return lock_; }
    platform::Sprite* doneButton() const { return done_; }
    platform::Sprite* reloadButton() const { return reload_; }
    platform::Layer* popup() const { return popup_; }
    uint32_t balloonCount() const { return balloonCount_; }

    // Where Done and Reload lead, by Selectrd_Level.
    struct Replay {
        int level;
        const char* scene;
        bool drawImage;  // ImageNo drawn 1 to 6 first
        bool fade;       // 0.8 s fade through white, else none
    };
    static const Replay kReplays[19];

protected:
    bool setUpScene() override;
    // Its back key only plays a tap: the child leaves by Done or Reload.
    void onBack() override;

private:
    platform::Sprite* lock_ = nullptr;
    platform::Sprite* banner_ = nullptr;
    std::vector<platform::Color3B> colours_;
    platform::Layer* popup_ = nullptr;
    platform::Sprite* body_ = nullptr;
    platform::Sprite* ribbon_ = nullptr;
    platform::Sprite* reload_ = nullptr;
    platform::Sprite* done_ = nullptr;
    platform::Sprite* starBack_[3] = {};
    platform::Sprite* starTop_[3] = {};
    uint32_t balloonCount_ = 101;
    platform::Vec2 touchPoint_;
};
