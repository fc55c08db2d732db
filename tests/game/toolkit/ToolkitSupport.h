#pragma once
// What the helper tests share: a running scene with one layer to put nodes
// on, skeletons built from fixtures, and a random source that hands out
// given draws and counts them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/skeleton_fixtures.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/harness/Harness.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"

namespace toolkittest {

// A scene running with an empty layer: the parent for the nodes under test.
// It steps one frame, which drains the autorelease pool: make the nodes after.
inline platform::Layer* runEmptyScene(platform::Harness& game) {
    platform::Scene* scene = platform::Scene::create();
    platform::Layer* layer = platform::Layer::create();
    scene->addChild(layer);
    game.runScene(scene);
    game.step();
    return layer;
}

// A skeleton with a "Body" slot, the given slots and one-second animations.
inline platform::skeleton::SkeletonAnimation* skeletonWith(const std::vector<std::string>& animations,
                                                           const std::vector<std::string>& slots = {}) {
    fixtures::SkeletonFixture f;
    f.slot("Body");
    for (const std::string& s : slots) f.slot(s);
    for (const std::string& a : animations) f.animation(a, 1.0);
    return platform::skeleton::SkeletonAnimation::createWithData(f.build().release(), true);
}

// The names on track 0: what plays, then the queue.
inline std::vector<std::string> trackZero(platform::skeleton::SkeletonAnimation* s) {
    std::vector<std::string> out;
    for (auto* e = s->getCurrent(0); e; e = e->getNext()) out.push_back(e->getAnimation()->name());
    return out;
}

// Hands out `values` in order, then `after` for ever; counts every draw.
struct Draws {
    explicit Draws(std::vector<uint32_t> values, uint32_t after = 0) : values_(std::move(values)), after_(after) {
        platform::Random::setSource([this] {
            ++taken;
            return next_ < values_.size() ? values_[next_++] : after_;
        });
    }
    ~Draws() { platform::Random::setSource({}); }
    Draws(const Draws&) = delete;
    Draws& operator=(const Draws&) = delete;
    int taken = 0;

private:
    std::vector<uint32_t> values_;
    size_t next_ = 0;
    uint32_t after_;
};

} // namespace toolkittest
