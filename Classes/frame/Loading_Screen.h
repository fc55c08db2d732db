#pragma once
// The short scene every game is left through: a background, and 0.4 s later
// the home menu (the level list on every road from the title's Play).
#include <string>

#include "GameLayer.h"
#include "platform/ui/Widget.h"

class Loading_Screen : public GameLayer {
public:
    static platform::Scene* createScene();

    void back();
    void morelink();
    void Scroll_Action();
    void buttonPressed(platform::Ref*, platform::ui::Widget::TouchEventType) {}
    void redirct() {}
    void setTouchOn();
    void setTouchOff();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // How every game leaves by its back key: stop the effects, play the tap
    // sound, stop the multi-track engine where declared, and go to the
    // loading screen through the declared fade to white (or at once).
    static void leaveGame(const BackExit& exit);

protected:
    bool setUpScene() override;
    // Its own back key only plays a tap; back() still follows at 0.4 s.
    void onBack() override;

private:
    platform::Sprite* background_ = nullptr;
    platform::Vec2 touchPoint_;
};
