#include "MainScreen.h"

#include "HostBridge.h"
#include "Level_Screen2.h"
#include "SharedState.h"
#include "SoundAction.h"
#include "mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nodes/Animate.h"
#include "platform/nodes/Animation.h"
#include "platform/nodes/SpriteFrame.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

SimpleAudio& audio() { return SimpleAudio::instance(); }

Sprite* addAt(Node* parent, const std::string& file, float x, float y) {
    Sprite* s = Sprite::create(file);
    s->setPosition(x, y);
    parent->addChild(s, 0);
    return s;
}

// The five decorative dinosaurs, in the order they are added.
struct DecorDino {
    const char* json;
    const char* atlas;
    Vec2 position;
};
constexpr DecorDino kDecor[5] = {
    {"Dino_Fly.json", "Dino_Fly.atlas", {211.5f, 554.5f}},
    {"Dino_Water.json", "Dino_Water.atlas", {125, 233.5f}},
    {"Dino_Purple.json", "Dino_Purple.atlas", {843, 269}},
    {"Dino_Blue.json", "Dino_Blue.atlas", {169, 28.5f}},
    {"Dino_Fish.json", "Dino_Fish.atlas", {947, -15}},
};
enum { kFly, kWater, kPurple, kBlue, kFish };

} // namespace

Scene* MainScreen::createScene() { return createSceneWith<MainScreen>(); }

Action* MainScreen::buttonPulse() { return Sequence::create(ScaleTo::create(0.2, 0.8f), ScaleTo::create(0.2, 1.0f)); }

bool MainScreen::init() {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    float sx = SCALE_RATIO_X(), sy = SCALE_RATIO_Y();

    addFullScreenSprite("Mini_Game_Levelbg.png");
    isMainScreen = 1;
    sky_ = addFullScreenSprite("MainScreen_Sky.png");
    volcano_ = addFullScreenSprite("MainScreen_Valcano.png");
    mountain_ = addFullScreenSprite("MainScreen_Mountain.png");
    grass_ = addFullScreenSprite("MainScreen_Grass.png");
    stone_ = addAt(this, "MainScreen_Main_Stone.png", 507, 526.5f);
    lock_ = addFullScreenSprite("MainScreen_bg_up.png");

    title_ = mHelper::createAnimation("Dino_Title.json", "Dino_Title.atlas", 1);
    title_->setPosition(516.5f, 425.5f);
    addChild(title_, 0);
    title_->addAnimation(0, "Entry", false);
    title_->addAnimation(0, "Idle", true);

    egg_ = addAt(this, "MainScreen_Egg.png", 455.5f, 403);
    egg_->setScale(sx, sy);
    play_ = addAt(this, "MainScreen_Play_button.png", 552, 328);
    play_->setScale(sx, sy);
    sound_ = addAt(this, "sound.png", 444.5f, 201);
    sound_->setScale(1.13f);
    music_ = addAt(this, "musicon.png", 662, 201);
    music_->setScale(1.13f);
    moreApps_ = addAt(this, "More_apps.png", 1573, 1138.5f);
    moreApps_->setScale(0);

    rightLeaf_ = Sprite::create("MainScreen_Leaf.png");
    Size leaf = rightLeaf_->getContentSize();
    rightLeaf_->setPosition(win.width - leaf.width / 2, leaf.height + 170);
    addChild(rightLeaf_, 0);

    back_ = addAt(this, "MainScreen_Back.png", 870.5f, 132.5f);
    purpleDino_ = addAt(this, "Main_Purple.png", 821.5f, 287);
    blueDino_ = addAt(this, "Main_blue_dino.png", 162, 93);

    for (int i = 0; i < 5; ++i) {
        dinos_[i] = mHelper::createAnimation(kDecor[i].json, kDecor[i].atlas, 1);
        addChild(dinos_[i], 0);
        if (i == kFly) {
            dinos_[i]->setAnimation(0, "Level_Tap", true);
        } else {
            for (int n = 0; n < 20; ++n)
                dinos_[i]->addAnimation(0, (Random::next() & 1u) ? "Level_Idle" : "Level_Tap", false);
            dinos_[i]->addAnimation(0, "Level_Idle", true);
        }
        dinos_[i]->setScale(1.1f);
    }
    dinos_[kWater]->setScale(1);
    dinos_[kFly]->setRotation(20);
    for (int i : {kPurple, kBlue, kFly}) mHelper::hideSlot(dinos_[i], "Shadow_Level");
    for (int i = 0; i < 5; ++i) dinos_[i]->setPosition(kDecor[i].position);

    front_ = addAt(this, "MainScreen_Front.png", 870.5f, 132.5f);
    mHelper::printAllAnimation(dinos_[kFly]);

    if (isSoundOnOff) {
        audio().setEffectsVolume(0);
        sound_->setTexture("mute.png");
    } else {
        audio().setEffectsVolume(1);
        sound_->setTexture("sound.png");
    }
    if (isMusicOnOff) {
        music_->setTexture("musicoff.png");
        audio().setBackgroundMusicVolume(0);
    } else {
        music_->setTexture("musicon.png");
        audio().setBackgroundMusicVolume(0.2f);
    }

    title_->runAction(SoundAction::create("dinoTitle.mp3", 1.17));
    title_->runAction(DelayTime::create(1.04));

    frontLeaf_ = Sprite::create("MainScreen_Front_Leaf.png");
    Size fl = frontLeaf_->getContentSize();
    frontLeaf_->setPosition(fl.width / 2 - 20, fl.height / 2 - 70);
    addChild(frontLeaf_, 0);

    title_->runAction(Sequence::create(DelayTime::create(1.17)));

    promo_ = addAt(this, "QuilloryIconAd1.png", 900, 630);
    promo_->setScale(0.4f);
    promo_->runAction(Repeat::create(Sequence::create(DelayTime::create(2), EaseBackIn::create(ScaleTo::create(0.3, 0.3f)),
                                                      ScaleTo::create(0.3, 0.4f), DelayTime::create(2)),
                                     kRepeatForever));
    std::vector<SpriteFrame*> frames;
    for (const char* f : {"QuilloryIconAd1.png", "QuilloryIconAd2.png", "QuilloryIconAd3.png"})
        frames.push_back(SpriteFrame::create(f, Rect(0, 0, 500, 500)));
    promo_->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 1.0))));

    registerTouch();
    registerKeys();
    return true;
}

void MainScreen::goToMore() { mHelper::MoreApps(); }

bool MainScreen::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    return lock_->getOpacity() == 255;
}

void MainScreen::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

void MainScreen::onTouchEnded(Touch* touch, Event*) {
    Vec2 p = convertTouchToNodeSpace(touch);
    touchPoint_ = p;
    log("Vec2(%0.2f,%0.2f)", blueDino_->getPositionX(), blueDino_->getPositionY());
    if (touchCancelled()) return;  // every target here is a tap

    if (promo_->getBoundingBox().containsPoint(p)) {
        audio().stopAllEffects();
        audio().playEffect("Btn_tap.mp3");
        scheduleOnce([this](double) { goToMore(); }, 0.4, "goToMore");
    }
    if (play_->getBoundingBox().containsPoint(p) && sound_->getNumberOfRunningActions() == 0) {
        lock_->setOpacity(254);
        play_->runAction(buttonPulse());
        audio().playEffect("Tap.mp3");
        LevelScreenNo = 2;
        Director::getInstance()->replaceScene(TransitionFade::create(0.8, Level_Screen2::createScene(), Color3B::WHITE));
        return;
    }
    if (sound_->getBoundingBox().containsPoint(p) && sound_->getNumberOfRunningActions() == 0) {
        audio().playEffect("Tap.mp3");
        sound_->runAction(buttonPulse());
        if (!isSoundOnOff) {
            isSoundOnOff = 1;
            sound_->setTexture("mute.png");
            audio().setEffectsVolume(0);
        } else {
            audio().setEffectsVolume(1);
            isSoundOnOff = 0;
            sound_->setTexture("sound.png");
        }
    } else if (music_->getBoundingBox().containsPoint(p) && music_->getNumberOfRunningActions() == 0) {
        audio().playEffect("Tap.mp3");
        music_->runAction(buttonPulse());
        if (!isMusicOnOff) {
            isMusicOnOff = 1;
            music_->setTexture("musicoff.png");
            audio().setBackgroundMusicVolume(0);
        } else {
            audio().setBackgroundMusicVolume(0.2f);
            isMusicOnOff = 0;
            music_->setTexture("musicon.png");
        }
    } else if (Rect(359, 385, 311, 237).containsPoint(p) && title_->getNumberOfRunningActions() == 0) {
        audio().playEffect("dinoTitle.mp3");
        title_->runAction(DelayTime::create(1.04));
        title_->clearTracks();
        title_->addAnimation(0, "Tap", false);
        title_->addAnimation(0, "Idle", true);
    }
}

void MainScreen::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::KEY_BACK) return;
    audio().playEffect("tap.mp3");
    HostBridge::ExitPopUp();
}
