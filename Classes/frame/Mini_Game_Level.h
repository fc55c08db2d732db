#pragma once
// The mini-game menu: a strip of ten picture buttons in two rows that the
// child scrolls sideways, and a back arrow to the home menu. Games started
// here show their how-to card first; the strip's position is kept between
// visits, and the picked game is remembered so that leaving it comes back here.
#include "BusyLock.h"
#include "GameLayer.h"
#include "platform/ui/Widget.h"

namespace platform::ui {
class ScrollView;
}

class Mini_Game_Level : public GameLayer {
public:
    static platform::Scene* createScene();

    void buttonPressed(platform::Ref* sender, platform::ui::Widget::TouchEventType type);
    // The first visit's right-to-left run, or the restore of the kept position.
    void Scr_Efect();
    // Starts the game of the last released button.
    void goto_play();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    platform::ui::ScrollView* scrollView() const { return scroll_; }
    platform::Sprite* backButton() const { return backButton_; }
    int pickedTag() const { return pickedTag_; }

protected:
    bool setUpScene() override;
    // The back key: stop the effects, a tap, then home as the back arrow goes.
    void onBack() override;

private:
    // Home: the world map while it is the home menu, else the level list.
    void goHome();

    platform::Sprite* background_ = nullptr;
    // On the background: a released button holds it until its game starts,
    // so a second quick tap (or the way home) cannot start a second scene.
    BusyLock lock_;
    platform::Sprite* backButton_ = nullptr;
    platform::ui::ScrollView* scroll_ = nullptr;
    int pickedTag_ = 0;
    platform::Vec2 touchPoint_;
};
