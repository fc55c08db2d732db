#pragma once
// The scene base: the skeleton every screen of the game shares.
//
// A scene derives from GameLayer, declares its back-key exit in its
// constructor, builds itself in setUpScene() and answers the touch handlers:
//
//     class Care_View : public GameLayer {
//     public:
//         Care_View() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
//         static platform::Scene* createScene() { return createSceneWith<Care_View>(); }
//         bool onTouchBegan(platform::Touch*, platform::Event*) override;
//     protected:
//         bool setUpScene() override;   // embedOverlay(20); addPictures(kHills); ...
//     };
//
// The set-up (init) runs, in this order: the layer's own set-up, the scene's
// setUpScene(), then it registers one swallowing single-touch listener bound
// to the three touch handlers and one key listener. A scene that has built
// nothing to touch calls skipListeners() in its set-up. Scenes override
// setUpScene(), never init().
//
// A touch the platform cancels (focus lost, app sent to the background) ends
// like a release where the finger last was, so a dragged item is dropped or
// goes back and nothing stays hidden or looping. It is never a tap: while
// touch-ended runs for a cancelled touch, touchCancelled() is true, and a
// scene's buttons, pictures and eggs act only when it is false.
//
// The back key (key code 6; other keys do nothing) calls onBack(). Its
// default is the declared back-key exit: stop every sound effect, play the
// tap sound, stop the multi-track engine where declared, and replace the
// running scene by the loading screen through a fade through white (or at
// once). A scene that declares none ignores the back key; the few scenes
// whose back key does something else override onBack().
#include <span>
#include <string>
#include <vector>

#include "Scenery.h"
#include "platform/core/Scene.h"
#include "platform/events/Event.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/nodes/Sprite.h"

namespace platform {
class SimpleAudio;
}
class Setting_panel;

class GameLayer : public platform::Layer {
public:
    // How a game leaves by its back key (the loading screen's table).
    struct BackExit {
        const char* tapSound = "Tap.mp3";
        bool stopsTracks = false;  // also stop everything on the multi-track engine
        double fade = 0.2;         // seconds of the fade through white; 0: no transition
    };

    GameLayer() = default;
    explicit GameLayer(const BackExit& exit) : backExit_(exit), hasBackExit_(true) {}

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

    // The skeleton above; false when the layer or the scene cannot be set up.
    bool init() override;

    virtual bool onTouchBegan(platform::Touch* touch, platform::Event* event);
    virtual void onTouchMoved(platform::Touch* touch, platform::Event* event);
    virtual void onTouchEnded(platform::Touch* touch, platform::Event* event);
    // The back key calls onBack(); scenes override onBack().
    virtual void onKeyReleased(platform::KeyCode key, platform::Event* event);

    void setTouchOn();
    void setTouchOff();

    // The overlay panel embedded by embedOverlay, or nullptr.
    Setting_panel* panel() const { return panel_; }
    // The declared back-key exit; nullptr when the scene declared none.
    const BackExit* backExit() const { return hasBackExit_ ? &backExit_ : nullptr; }
    // True only while onTouchEnded runs for a touch the platform cancelled.
    bool touchCancelled() const { return touchCancelled_; }

    // A full-screen picture: centred in the window and stretched by the
    // window's ratios to the design size.
    platform::Sprite* addFullScreenSprite(const std::string& file, int z = 0);

protected:
    // The scene's own set-up, run by init() between the layer's set-up and
    // the listeners; false only when the scene cannot be built at all.
    virtual bool setUpScene() { return true; }
    // The back key; by default the declared back-key exit.
    virtual void onBack();
    // Called from setUpScene: no touch or key listener for this scene.
    void skipListeners() { listens_ = false; }

    // The simple audio player (sound effects and music).
    static platform::SimpleAudio& audio();

    // The overlay panel, made and added to this layer at z; kept for panel().
    Setting_panel* embedOverlay(int z);

    // A sprite of `file` at `position`, added to `parent` (this layer when
    // null) at z.
    platform::Sprite* addSprite(const std::string& file, const platform::Vec2& position, int z = 0,
                                platform::Node* parent = nullptr);
    // A picture of a scenery row, added to `parent` (this layer when null) at the row's z.
    platform::Sprite* addPicture(const scenery::PictureRow& row, platform::Node* parent = nullptr);
    // Every row in order; the sprites in row order.
    std::vector<platform::Sprite*> addPictures(std::span<const scenery::PictureRow> rows,
                                               platform::Node* parent = nullptr);

    // For layers that build their own skeleton (the overlay panel registers
    // only its key listener): the swallowing touch listener, the key listener.
    void registerTouch();
    void registerKeys();

    platform::EventListenerTouchOneByOne* touchListener_ = nullptr;
    platform::EventListenerKeyboard* keyListener_ = nullptr;

private:
    BackExit backExit_{};
    bool hasBackExit_ = false;
    bool listens_ = true;
    Setting_panel* panel_ = nullptr;
    bool touchCancelled_ = false;
};
