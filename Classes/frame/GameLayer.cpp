/*
 * Base for the game's scenes: init() lets the subclass build its scene, then connects touch and
 * key listeners that forward to the virtual handlers. The remaining methods switch touches on and
 * off or add sprites and the settings panel.
 */
#include "GameLayer.h"

#include "Loading_Screen.h"
#include "Setting_panel.h"
#include "SharedState.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/events/EventDispatcher.h"

using namespace platform;

bool GameLayer::init() {
    if (!Layer::init()) return false;
    // Runs before listens_ is read, so a value set in setUpScene() still counts; if it fails, no
    // listener is registered.
    if (!setUpScene()) return false;
    if (listens_) {
        registerTouch();
        registerKeys();
    }
    return true;
}

// Refusing the touch is the default, so a subclass must override this and return true to receive
// its moves and its end.
bool GameLayer::onTouchBegan(Touch*, Event*) { return false; }
void GameLayer::onTouchMoved(Touch*, Event*) {}
void GameLayer::onTouchEnded(Touch*, Event*) {}

void GameLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::KEY_BACK) onBack();
}

void GameLayer::onBack() {
    if (hasBackExit_) Loading_Screen::leaveGame(backExit_);
}

SimpleAudio& GameLayer::audio() { return SimpleAudio::instance(); }

void GameLayer::registerTouch() {
    touchListener_ = EventListenerTouchOneByOne::create();
    // Only a touch that onTouchBegan accepted is swallowed; refused ones go on to other listeners.
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) {
        // A cancelled touch ends through the same handler, so a held item is not left hanging. The
        // flag is true only during that call, letting the handler tell the two cases apart.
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

// Affects touches only; the back key keeps working. Without a listener it does nothing.
void GameLayer::setTouchOff() {
    if (touchListener_) touchListener_->setEnabled(false);
}

Setting_panel* GameLayer::embedOverlay(int z) {
    panel_ = Setting_panel::addTo(this, z);
    return panel_;
}

Sprite* GameLayer::addSprite(const std::string& file, const Vec2& position, int z, Node* parent) {
    Sprite* s = Sprite::create(file);
    s->setPosition(position);
    (parent ? parent : this)->addChild(s, z);
    return s;
}

Sprite* GameLayer::addPicture(const scenery::PictureRow& row, Node* parent) {
    // A std::string must not be built from a null pointer, hence the check.
    Sprite* s = Sprite::create(row.file ? row.file : "");
    scenery::place(s, row);
    (parent ? parent : this)->addChild(s, row.z);
    return s;
}

// The result keeps row order, so out[i] is the sprite of rows[i].
std::vector<Sprite*> GameLayer::addPictures(std::span<const scenery::PictureRow> rows, Node* parent) {
    std::vector<Sprite*> out;
    out.reserve(rows.size());
    for (const scenery::PictureRow& row : rows) out.push_back(addPicture(row, parent));
    return out;
}

Sprite* GameLayer::addFullScreenSprite(const std::string& file, int z) {
    return addPicture(scenery::fullScreen(file.c_str(), z));
}
