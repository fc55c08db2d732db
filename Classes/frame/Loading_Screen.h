#pragma once
// The short scene every game is left through: a background, and 0.4 s later
// the home menu (the level list on every road from the title's Play).
#include <string>

#include "GameLayer.h"
#include "platform/ui/Widget.h"

class Loading_Screen : public GameLayer {
public:
    static platform::Scene* createScene();
    bool init() override;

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
    void onKeyReleased(platform::KeyCode key, platform::Event* event) override;

    // How every game leaves by its back key: stop the effects, play the tap
    // sound, stop the multi-track engine where asked, and go to the loading
    // screen through a 0.2 s fade to white (or at once).
    static void leaveGame(const std::string& tapSound, bool stopTracks, bool fade);
    static void leaveGame(const BackExit& exit);

private:
    platform::Sprite* background_ = nullptr;
    platform::Vec2 touchPoint_;
};
