#pragma once
// The stage of the UI tests: a scene whose bottom layer stands for the game's
// own layer (it takes every touch that reaches it and counts the taps), and
// a harness with pictures declared in memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/gfx/Image.h"
#include "platform/harness/Harness.h"
#include "platform/ui/Widget.h"

namespace uitest {

using platform::ui::Widget;
using TouchType = Widget::TouchEventType;

// Swallows every touch, like the game layers do, and counts the taps.
class GameLayer : public platform::Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        auto* l = platform::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [](platform::Touch*, platform::Event*) { return true; };
        l->onTouchEnded = [this](platform::Touch*, platform::Event*) { ++taps; };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(l, this);
        return true;
    }
    int taps = 0;
};

struct Stage {
    platform::Scene* scene;
    GameLayer* game;   // the bottom layer
    platform::Layer* ui;  // the layer above it that the test puts its widgets on
};

// Make after the Harness (it owns the director the nodes talk to).
inline Stage makeStage() {
    Stage s;
    s.scene = platform::Scene::create();
    s.game = platform::createWith<GameLayer>();
    s.ui = platform::Layer::create();
    s.scene->addChild(s.game);
    s.scene->addChild(s.ui, 1);
    return s;
}

// A recorder of a widget's touch events.
struct Events {
    std::vector<TouchType> seen;
    Widget::TouchCallback callback() {
        return [this](platform::Ref*, TouchType t) { seen.push_back(t); };
    }
    int count(TouchType t) const {
        int n = 0;
        for (TouchType s : seen) n += s == t;
        return n;
    }
};

// The harness of the UI tests: a freshly launched process with the tests'
// pictures, solid colours of known sizes, declared.
class UiHarness : public platform::Harness {
public:
    UiHarness() {
        platform::Image::declareSolid("item.png", 100, 50, 255, 0, 0, 255);
        platform::Image::declareSolid("item_on.png", 100, 50, 0, 255, 0, 255);
        platform::Image::declareSolid("item_off.png", 100, 50, 90, 90, 90, 255);
        platform::Image::declareSolid("button.png", 100, 60, 0, 0, 255, 255);
        platform::Image::declareSolid("button_on.png", 100, 60, 255, 255, 0, 255);
    }
};

} // namespace uitest
