/*
 * Makes autoreleased scenes and layers; each copies the director's window size once, in init, so
 * that size has to be right before create is called.
 */
#include "platform/core/Scene.h"

#include "platform/core/Director.h"

namespace platform {

namespace {
void fitToWindow(Node* n) {
    n->setIgnoreAnchorPointForPosition(true);
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setContentSize(Director::getInstance()->getWinSize());
}
} // namespace

Scene* Scene::create() { return createWith<Scene>(); }

bool Scene::init() {
    fitToWindow(this);
    return true;
}

Layer* Layer::create() { return createWith<Layer>(); }

bool Layer::init() {
    fitToWindow(this);
    return true;
}

} // namespace platform
