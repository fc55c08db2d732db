#include "GameLayer.h"

#include "SharedState.h"
#include "platform/core/Director.h"
#include "platform/events/EventDispatcher.h"

using namespace platform;

bool GameLayer::onTouchBegan(Touch*, Event*) { return false; }
void GameLayer::onTouchMoved(Touch*, Event*) {}
void GameLayer::onTouchEnded(Touch*, Event*) {}
void GameLayer::onKeyReleased(KeyCode, Event*) {}

void GameLayer::registerTouch() {
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) {
        touchCancelled_ = true;
        onTouchEnded(t, e);
        touchCancelled_ = false;
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void GameLayer::registerKeys() {
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(keyListener_, this);
}

void GameLayer::setTouchOn() {
    if (touchListener_) touchListener_->setEnabled(true);
}

void GameLayer::setTouchOff() {
    if (touchListener_) touchListener_->setEnabled(false);
}

Sprite* GameLayer::addFullScreenSprite(const std::string& file, int z) {
    Size win = Director::getInstance()->getWinSize();
    Sprite* s = Sprite::create(file);
    s->setPosition(win.width / 2, win.height / 2);
    s->setScale(SCALE_RATIO_X(), SCALE_RATIO_Y());
    addChild(s, z);
    return s;
}
