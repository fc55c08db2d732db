/*
 * Runs a short pass-through scene between a game and a menu. The static leaveGame silences the
 * game's sounds and swaps this scene in; setUpScene then starts a 0.4 s timer, and back() picks
 * the destination from the shared LevelScreenNo and MiniGameNo. Touches only record a point and
 * steer nothing.
 */
#include "Loading_Screen.h"

#include "GameRoutes.h"
#include "Level_Screen2.h"
#include "SharedState.h"
#include "mHelper.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;

Scene* Loading_Screen::createScene() { return createSceneWith<Loading_Screen>(); }

bool Loading_Screen::setUpScene() {
    log("1");
    background_ = addFullScreenSprite("Mini_Game_Levelbg.png", 0);
    log("Loading_Txt..... 7");
    scheduleOnce([this](double) { back(); }, 0.4, "back");
    log("8");  // the base registers the touch and key listeners after this
    log("9");
    return true;
}

void Loading_Screen::back() {
    log("Temp Log 1");
    Director* d = Director::getInstance();
    // Mini_Game_Level sets MiniGameNo to 0 on entry and to the button's number on a pick. So with
    // LevelScreenNo 1, a 6 leads back to that menu and a 0 to Level_Screen. An empty factory
    // leaves this screen in place.
    if (LevelScreenNo == 1) {
        SceneFactory menu = gameScene(MiniGameNo < 1 ? "Level_Screen" : "Mini_Game_Level");
        if (menu) d->replaceScene(TransitionFade::create(0.5, menu(), Color3B::BLACK));
        return;
    }
    d->replaceScene(TransitionFade::create(0.8, Level_Screen2::createScene(), Color3B::WHITE));
}

void Loading_Screen::morelink() { mHelper::MoreApps(); }

void Loading_Screen::Scroll_Action() { log("10 Scroll Action"); }

void Loading_Screen::setTouchOn() {
    log("Temp Log 3");
    // The class name is needed: a plain setTouchOn() would call this same method again without
    // end.
    GameLayer::setTouchOn();
}

void Loading_Screen::setTouchOff() {
    log("Temp Log 4");
    GameLayer::setTouchOff();
}

bool Loading_Screen::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Temp Log 7");
    return true;
}

void Loading_Screen::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Temp Log 8");
}

void Loading_Screen::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Temp Log 9");
}

void Loading_Screen::onBack() {
    audio().stopAllEffects();
    audio().playEffect("Tap_Sound.mp3");
    log("Temp Log 6");
}

void Loading_Screen::leaveGame(const BackExit& exit) {
    audio().stopAllEffects();
    audio().playEffect(exit.tapSound ? exit.tapSound : "");
    if (exit.stopsTracks) AudioEngine::instance().stopAll();
    Scene* next = createScene();
    Director* d = Director::getInstance();
    // A fade of 0 or less means no transition object at all, so the swap is immediate.
    if (exit.fade > 0) d->replaceScene(TransitionFade::create(exit.fade, next, Color3B::WHITE));
    else d->replaceScene(next);
}
