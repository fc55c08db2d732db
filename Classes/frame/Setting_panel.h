#pragma once
// The overlay every game embeds: a gear button in the top-left corner that
// fans out the level, sound, music and share buttons, and the level-done
// button in the top-right corner, grey until the game calls OpenSettingPanel.
#include "GameLayer.h"

namespace platform {
class Menu;
class MenuItemSprite;
}

class Setting_panel : public GameLayer {
public:
    static platform::Scene* createScene();
    // How every game embeds its panel: a new panel, set up and added to the
    // game's layer at z; nullptr (and nothing added) when its set-up fails.
    static Setting_panel* addTo(platform::Node* game, int z);
    bool init() override;

    void menuItemFunction(platform::Ref* sender);
    // The game is finished: the level-done button lights up and pulses.
    void OpenSettingPanel();

    void setTouchOn();
    void setTouchOff();

    platform::MenuItemSprite* levelDoneItem = nullptr;

    platform::MenuItemSprite* settingsItem() const { return settings_; }
    platform::MenuItemSprite* soundItem() const { return sound_; }
    platform::MenuItemSprite* musicItem() const { return music_; }
    platform::MenuItemSprite* shareItem() const { return share_; }
    platform::MenuItemSprite* levelItem() const { return level_; }
    platform::Menu* menu() const { return menu_; }
    bool isFanOpen() const { return fanOpen == 1; }

    enum Tag { kSettings = 1001, kLevel = 1002, kSound = 1003, kShare = 1004, kMusic = 1005, kLevelDone = 1006 };

private:
    void openFan();
    void closeFan();
    // Some item of the fan is still hopping out or back.
    bool fanMoving() const;
    void takeScreenshot();
    void setPictures(platform::MenuItemSprite* item, const char* file);

    uint8_t landscape_ = 0;
    int32_t fanOpen = 0;
    platform::MenuItemSprite* settings_ = nullptr;
    platform::MenuItemSprite* sound_ = nullptr;
    platform::MenuItemSprite* music_ = nullptr;
    platform::MenuItemSprite* share_ = nullptr;
    platform::MenuItemSprite* level_ = nullptr;
    platform::Menu* menu_ = nullptr;
    platform::RefPtr<platform::EventListenerTouchOneByOne> unusedTouch_;
};
