/*
 * Builds the overlay's buttons in one menu and runs what each tap does. init lays out the items
 * with one shared callback, which picks its case by the item's tag. The gear case opens or closes
 * the fan from a table of delays and hop lengths, and running actions, found by tag or by count,
 * act as the lock that keeps moves from overlapping. The mute choices live in program-wide flags,
 * so a new panel starts from them, while the fan's state belongs to each panel.
 */
#include "Setting_panel.h"

#include "HostBridge.h"
#include "LevelComplete.h"
#include "PictureSave.h"
#include "SharedState.h"
#include "mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/transitions/TransitionScene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

// The same picture serves as normal and selected image, so a press does not change the look. The
// tag is what menuItemFunction switches on and what the fan looks items up by.
MenuItemSprite* makeItem(const char* file, int tag, const MenuItem::Callback& cb) {
    auto* item = MenuItemSprite::create(Sprite::create(file), Sprite::create(file), cb);
    item->setTag(tag);
    return item;
}

// The fan: each button hops out (and back) after its delay, four hops of k.
struct FanStep {
    int tag;
    double delay;
    // Length of one hop before SCALE_RATIO_X is applied.
    float step;
};
// Four hops carry share 384, music 288, sound 192 and level 96 units from the gear, so the buttons
// end 96 apart. Each trip takes its delay plus 4 * 0.2 s: share lands after 0.85 s, level last
// after 1 s.
constexpr FanStep kFan[4] = {
    {Setting_panel::kShare, 0.05, 96},
    {Setting_panel::kMusic, 0.1, 72},
    {Setting_panel::kSound, 0.15, 48},
    {Setting_panel::kLevel, 0.2, 24},
};
// The hops carry this tag, so the fan's movement is told from a button's pulse.
constexpr int kFanHop = 7001;
// A tag of its own lets a second tap on the level button restart the pulse without cutting off a
// hop.
constexpr int kLevelPulse = 7002;

} // namespace

Scene* Setting_panel::createScene() { return createSceneWith<Setting_panel>(); }

Setting_panel* Setting_panel::addTo(Node* game, int z) {
    auto* panel = new Setting_panel();
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    // From here the parent's reference keeps the panel alive; the failed path above deletes it
    // directly because nothing else holds it yet.
    panel->autorelease();
    game->addChild(panel, z);
    return panel;
}

// Both images change together, so the new state also shows while the button is pressed.
void Setting_panel::setPictures(MenuItemSprite* item, const char* file) {
    item->setNormalImage(Sprite::create(file));
    item->setSelectedImage(Sprite::create(file));
}

bool Setting_panel::init() {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    float sx = SCALE_RATIO_X(), sy = SCALE_RATIO_Y();
    // A square window counts as portrait.
    landscape_ = win.width > win.height ? 1 : 0;
    mHelper::SetMultiTouch(false);

    auto cb = [this](Ref* sender) { menuItemFunction(sender); };
    settings_ = makeItem("setting.png", kSettings, cb);
    // With both ratios 1 and Iphone_Pos 0 this is (-467, 337) in landscape and (-340, 467) in
    // portrait.
    Vec2 gear = landscape_ ? Vec2(-460 * sx - 7 - Iphone_Pos, 330 * sy + 7)
                           : Vec2(-340 * sx, 452 * sy + 15 + Iphone_Pos);
    settings_->setPosition(gear);

    level_ = makeItem("level.png", kLevel, cb);
    sound_ = makeItem("sound.png", kSound, cb);
    music_ = makeItem("musicon.png", kMusic, cb);
    music_->setVisible(false);
    share_ = makeItem("share.png", kShare, cb);
    // The fan's items start exactly on the gear; openFan and closeFan move them by equal and
    // opposite amounts, so they come back to this spot.
    for (MenuItemSprite* item : {level_, sound_, music_, share_}) item->setPosition(gear);

    levelDoneItem = makeItem("LevelDone.png", kLevelDone, cb);
    levelDoneItem->setPosition(460 * sx + 7 + Iphone_Pos, 330 * sy + 7);
    levelDoneItem->setEnabled(false);
    levelDoneItem->setColor(Color3B::GRAY);

    for (MenuItemSprite* item : {settings_, level_, sound_, music_, share_, levelDoneItem}) item->setScale(sx, sy);

    menu_ = Menu::create(level_, sound_, music_, share_, settings_, levelDoneItem, nullptr);
    addChild(menu_);

    // A flag of 1 means muted. Picture and volume are both set from it, because the flag may have
    // been changed on an earlier panel.
    if (isSoundOnOff) {
        setPictures(sound_, "mute.png");
        audio().setEffectsVolume(0);
    } else {
        setPictures(sound_, "sound.png");
        audio().setEffectsVolume(1);
    }
    if (isMusicOnOff) {
        audio().setBackgroundMusicVolume(0);
        setPictures(music_, "musicoff.png");
    } else {
        setPictures(music_, "musicon.png");
        audio().setBackgroundMusicVolume(0.2f);
    }

    // Hidden and disabled until openFan.
    for (MenuItemSprite* item : {level_, sound_, share_, music_}) {
        item->setEnabled(false);
        item->setVisible(false);
    }

    // The panel reacts only through its menu: this listener is never registered.
    unusedTouch_ = EventListenerTouchOneByOne::create();
    unusedTouch_->setSwallowTouches(true);
    registerKeys();
    return true;
}

void Setting_panel::setTouchOn() {
    if (unusedTouch_) unusedTouch_->setEnabled(true);
}

void Setting_panel::setTouchOff() {
    if (unusedTouch_) unusedTouch_->setEnabled(false);
}

// The sender must be one of the menu's nodes, since its tag chooses the case. The check on the
// sound item comes before the tap sound, so a dropped tap is silent too.
void Setting_panel::menuItemFunction(Ref* sender) {
    // While the sound item moves (the fan, or its own pulse) taps are dropped.
    if (sound_->getNumberOfRunningActions() > 0) return;
    audio().playEffect("Tap.mp3");
    float sx = SCALE_RATIO_X(), sy = SCALE_RATIO_Y();
    float avg = (sx + sy) / 2;
    // Swells or shrinks to an even scale, then settles at (sx, sy), the resting scale init gave
    // the items. It makes a new sequence at each call.
    auto pulse = [sx, sy](float to) { return Sequence::create(ScaleTo::create(0.2, to), ScaleTo::create(0.2, sx, sy)); };

    switch (static_cast<Node*>(sender)->getTag()) {
    case kSettings:
        // The gear moves the fan again only once its last item has landed
        // (the level item, 0.05 s after the sound item).
        if (share_->getNumberOfRunningActions() > 0 || fanMoving()) break;
        settings_->runAction(pulse(1.2f * avg));
        if (fanOpen == 0) openFan();
        else closeFan();
        break;
    case kLevel:
        audio().stopAllEffects();
        audio().playEffect("Tap.mp3");
        // Its last hop, if it is still on its way, runs on: only a pulse restarts.
        level_->stopAllActionsByTag(kLevelPulse);
        // A stopped pulse may leave the scale halfway, so the new one starts from a known size.
        level_->setScale(avg);
        level_->runAction(pulse(0.8f * avg))->setTag(kLevelPulse);
        HostBridge::OpenKeyBackDialog();
        break;
    case kSound:
        // This pulse keeps the check at the top closed for 0.4 s, so a quick second tap cannot
        // flip the flag straight back.
        sound_->runAction(pulse(0.8f * avg));
        if (isSoundOnOff) {
            isSoundOnOff = 0;
            setPictures(sound_, "sound.png");
            audio().setEffectsVolume(1);
        } else {
            isSoundOnOff = 1;
            setPictures(sound_, "mute.png");
            audio().setEffectsVolume(0);
        }
        break;
    case kShare:
        share_->runAction(pulse(1.2f * avg));
        takeScreenshot();
        break;
    case kMusic:
        music_->runAction(pulse(1.2f * avg));
        if (isMusicOnOff) {
            isMusicOnOff = 0;
            setPictures(music_, "musicon.png");
            audio().setBackgroundMusicVolume(0.2f);
        } else {
            isMusicOnOff = 1;
            setPictures(music_, "musicoff.png");
            audio().setBackgroundMusicVolume(0);
        }
        break;
    case kLevelDone:
        // The first tap is the only one: no second ad, no second celebration.
        levelDoneItem->setEnabled(false);
        mHelper::showNativeFullScreenAd();
        levelDoneItem->runAction(pulse(1.2f * avg));
        Director::getInstance()->replaceScene(
            TransitionFade::create(0.2, LevelComplete::createScene(), Color3B::WHITE));
        break;
    default:
        break;
    }
}

// Sends each item right from the gear by its own hop length. The jump height alternates between
// +25 and -25, so the path weaves above and below the line while the net height stays the same.
// Show comes after the delay, so an item appears only as it sets off.
void Setting_panel::openFan() {
    float sx = SCALE_RATIO_X(), sy = SCALE_RATIO_Y();
    for (const FanStep& f : kFan) {
        Node* item = menu_->getChildByTag(f.tag);
        Vec2 hop(f.step * sx, 0);
        item->runAction(Sequence::create(DelayTime::create(f.delay), Show::create(),
                                         JumpBy::create(0.2, hop, 25 * sy, 1), JumpBy::create(0.2, hop, -25 * sy, 1),
                                         JumpBy::create(0.2, hop, 25 * sy, 1), JumpBy::create(0.2, hop, -25 * sy, 1)))
            ->setTag(kFanHop);
    }
    level_->setEnabled(true);
    sound_->setEnabled(true);
    share_->setEnabled(true);
    // In this mini-game the music button still hops out with the others, but grey and without
    // reacting to taps.
    if (MiniGameNo == 3) {
        music_->setColor(Color3B::GRAY);
        music_->setEnabled(false);
    } else {
        music_->setEnabled(true);
    }
    // Set as the move begins, so isFanOpen tells where the fan is heading; the gear's check on
    // fanMoving keeps a reverse move from starting early.
    fanOpen = 1;
}

void Setting_panel::closeFan() {
    float sx = SCALE_RATIO_X(), sy = SCALE_RATIO_Y();
    // Disabled before the trip back, so an item cannot be chosen on its way in.
    for (MenuItemSprite* item : {level_, sound_, share_, music_}) item->setEnabled(false);
    for (const FanStep& f : kFan) {
        Node* item = menu_->getChildByTag(f.tag);
        // The gear case has already ruled out a running hop, so what may still run here is the
        // level button's pulse. It is stopped and its scale restored, or the button could keep an
        // in-between size.
        if (item == level_) {
            level_->stopAllActions();
            level_->setScale(sx, sy);
        }
        // The same length as in openFan with the sign turned; Hide ends the sequence once the item
        // is back on the gear.
        Vec2 hop(-f.step * sx, 0);
        item->runAction(Sequence::create(DelayTime::create(f.delay), JumpBy::create(0.2, hop, 25 * sy, 1),
                                         JumpBy::create(0.2, hop, -25 * sy, 1), JumpBy::create(0.2, hop, 25 * sy, 1),
                                         JumpBy::create(0.2, hop, -25 * sy, 1), Hide::create()))
            ->setTag(kFanHop);
    }
    fanOpen = 0;
}

// Looks for the hop tag on each item, so a button's pulse does not count as fan movement. Every
// tag in kFan must belong to an item in menu_, as the lookup is used without a null check.
bool Setting_panel::fanMoving() const {
    for (const FanStep& f : kFan)
        if (menu_->getChildByTag(f.tag)->getActionByTag(kFanHop)) return true;
    return false;
}

// The parent is drawn, not the panel, so the picture shows the game; hiding the menu keeps the
// buttons out of it.
void Setting_panel::takeScreenshot() { PictureSave::write(getParent(), {menu_}, &mHelper::shareImage); }

void Setting_panel::OpenSettingPanel() {
    // The endless pulse started below marks the level as already finished, so a repeated call
    // brings no second sound or burst.
    if (levelDoneItem->getNumberOfRunningActions() > 0) return;
    levelDoneItem->setEnabled(true);
    levelDoneItem->setColor(Color3B::WHITE);
    levelDoneItem->runAction(
        Repeat::create(Sequence::create(ScaleTo::create(0.2, 0.85f), ScaleTo::create(0.2, 1.0f)), kRepeatForever));
    audio().playEffect("Complete.mp3");
    Size win = Director::getInstance()->getWinSize();
    // The burst joins the game's layer, not the panel, and removes itself when it ends.
    if (Node* game = getParent()) {
        ParticleSystem* burst = ParticleSystem::create("View_Complete.plist");
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(win.width / 2, win.height / 2);
        game->addChild(burst, 30);
    }
}
