/*
 * Builds the demo's scene and wires its input to sound, storage and host calls. The touch
 * callbacks keep pressed_ and taps_, and draw() reads pressed_ to choose the button's colour.
 */
#include "apps/demo/DemoLayer.h"

#include "platform/audio/SimpleAudio.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/gfx/Renderer.h"
#include "platform/host/Host.h"
#include "platform/host/HostClasses.h"
#include "platform/store/KeyValueStore.h"

using namespace platform;

namespace demo {

Scene* DemoLayer::createScene() {
    Scene* scene = Scene::create();
    // When the layer cannot be made the caller still gets a scene, just an empty one.
    if (auto* layer = createWith<DemoLayer>()) scene->addChild(layer);
    return scene;
}

bool DemoLayer::init() {
    if (!Layer::init()) return false;
    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t, Event*) {
        // Returning false declines the touch, so a finger that lands outside the button never
        // becomes a press.
        pressed_ = buttonRect().containsPoint(t->getLocation());
        return pressed_;
    };
    touch->onTouchEnded = [this](Touch* t, Event*) {
        // Cleared before the hit test, so a finger lifted outside the button also restores its
        // colour though it counts no tap.
        pressed_ = false;
        if (!buttonRect().containsPoint(t->getLocation())) return;
        ++taps_;
        SimpleAudio::instance().playEffect("Tap.mp3");
        Host::instance().call(hostclass::kHostActivity, "showFullAd", "()V");
        KeyValueStore::instance().setIntegerForKey("Demo_Taps", taps_);
        KeyValueStore::instance().flush();
    };
    touch->onTouchCancelled = [this](Touch*, Event*) {
        pressed_ = false;
        Host::instance().call(hostclass::kHostActivity, "logLevelStart", "(Ljava/lang/String;)V", "touch cancelled");
    };
    // The touch callbacks capture this, so they may run only while the layer exists.
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, this);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode key, Event*) {
        if (key == KeyCode::KEY_BACK) Host::instance().call(hostclass::kHostActivity, "showExitDialog", "()V");
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void DemoLayer::draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) {
    (void)flags;
    renderer.drawSolidRect(Rect(Vec2(), getContentSize()), transform, Color4B(46, 125, 80, 255));
    // The hit test uses the same buttonRect(), so the drawn square and the touch area move
    // together when it is edited.
    renderer.drawSolidRect(buttonRect(), transform, pressed_ ? Color4B(240, 130, 40, 255) : Color4B(245, 205, 60, 255));
}

} // namespace demo
