#pragma once
// The shape every screen of the game shares: a layer with one swallowing
// single-touch listener bound to its three touch handlers and one key
// listener for the back key.
//
// A touch the platform cancels (focus lost, app sent to the background) ends
// like a release where the finger last was, so a dragged item is dropped or
// goes back and nothing stays hidden or looping. It is never a tap: while
// touch-ended runs for a cancelled touch, touchCancelled() is true, and a
// scene's buttons, pictures and eggs act only when it is false.
#include "platform/core/Scene.h"
#include "platform/events/Event.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/nodes/Sprite.h"

class GameLayer : public platform::Layer {
public:
    // A new scene holding a new T whose set-up has run; when the set-up
    // fails the layer is dropped and the scene is returned without it.
    template <typename T>
    static platform::Scene* createSceneWith() {
        platform::Scene* scene = platform::Scene::create();
        T* layer = new T();
        if (layer->init()) {
            layer->autorelease();
            scene->addChild(layer);
        } else {
            delete layer;
        }
        return scene;
    }

    virtual bool onTouchBegan(platform::Touch* touch, platform::Event* event);
    virtual void onTouchMoved(platform::Touch* touch, platform::Event* event);
    virtual void onTouchEnded(platform::Touch* touch, platform::Event* event);
    virtual void onKeyReleased(platform::KeyCode key, platform::Event* event);

    void setTouchOn();
    void setTouchOff();

    // True only while onTouchEnded runs for a touch the platform cancelled.
    bool touchCancelled() const { return touchCancelled_; }

    // A full-screen picture: centred in the window and stretched by the
    // window's ratios to the design size.
    platform::Sprite* addFullScreenSprite(const std::string& file, int z = 0);

protected:
    // Registers the touch listener (swallowing) and the key listener.
    void registerTouch();
    void registerKeys();

    platform::EventListenerTouchOneByOne* touchListener_ = nullptr;
    platform::EventListenerKeyboard* keyListener_ = nullptr;

private:
    bool touchCancelled_ = false;
};
