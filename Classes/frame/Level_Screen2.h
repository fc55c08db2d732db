#pragma once
// The hub of the game: a horizontally scrolling list of eighteen pictures,
// eight story and fossil levels and ten mini-games. A picture asks the host
// for a full-screen ad and starts its game.
#include "BusyLock.h"
#include "GameLayer.h"
#include "platform/ui/Widget.h"

namespace platform::ui {
class ScrollView;
class Button;
}

class Level_Screen2 : public GameLayer {
public:
    static platform::Scene* createScene();

    void Create_Scroll();
    void buttonPressed(platform::Ref* sender, platform::ui::Widget::TouchEventType type);
    void gotoPlay();
    void set_level();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    platform::ui::ScrollView* scrollView() const { return scroll_; }
    platform::Sprite* background() const { return background_; }
    platform::Sprite* homeButton() const { return home_; }

    // One picture of the list.
    struct Entry {
        int tag;
        int picture;
        float x, y;
        int level;           // Selectrd_Level
        int imageNo;         // ImageNo; kUnchanged leaves the 0 of the set-up, kDrawn draws 1 to 6
        const char* scene;   // the game's scene class
        bool fade;           // 0.8 s fade through white, else no transition
    };
    static constexpr int kUnchanged = -1;
    static constexpr int kDrawn = -2;
    static const Entry kEntries[18];
    // The entry of a tag, or nullptr.
    static const Entry* entryFor(int tag);

protected:
    bool setUpScene() override;
    // The back key returns to the title, unless a pressed picture's game is on its way.
    void onBack() override;

private:
    platform::Sprite* background_ = nullptr;
    BusyLock lock_;  // on the background
    platform::Sprite* home_ = nullptr;
    platform::ui::ScrollView* scroll_ = nullptr;
    int tappedTag = 0;
    platform::Vec2 touchPoint_;
};
