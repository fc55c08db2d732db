#pragma once
// What the fish story's tests share: the skeletons the four scenes load
// (the story dinosaur, the robot, the ten fish) with the slots and
// animations their code names, a few pictures of known sizes, and small
// readings of a scene. Each test installs them after making its harness,
// which has returned the process to its launch state.
#include <cmath>
#include <string>
#include <vector>

#include "fixtures/skeleton_fixtures.h"
#include "frame/SharedState.h"
#include "frame/mHelper.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Image.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/core/Random.h"
#include "platform/harness/Harness.h"
#include "platform/harness/SceneState.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "story/StoryDinosaur.h"

namespace fishstory {

// The story's skeleton files, as in-memory resources.
inline void installSkeletons() {
    fixtures::SkeletonFixture dino;
    dino.slot("Body");
    const SlotList doctor = StoryDinosaur::doctorSlots(), dirt = StoryDinosaur::dirtSlots();
    for (const std::string& s : doctor.names()) dino.slot(s);
    for (const std::string& s : dirt.names()) dino.slot(s);
    dino.slot("Fish_Dino_Shadow").slot("Fish_Dino_Shadow2");
    for (const char* a : {"Sad_sit", "Sneeze_sit", "Happy", "Idle", "Idle_EB", "Eat"}) dino.animation(a, 1.0);
    dino.installFiles("Injury_View");

    fixtures::SkeletonFixture robot;
    robot.slot("Body").slot("Grass").slot("Shell");
    for (int n = 41; n <= 50; ++n) robot.slot(std::to_string(n));
    for (const char* s : {"5", "26", "Back_leg_up_palm"}) robot.slot(s);
    for (const char* a : {"Idle", "Idle_EB", "Catch_fish_back", "Catch_fish_down", "Catch_fish_down2", "Catch_fish",
                          "Catch_fish_after_ignore"})
        robot.animation(a, 1.0);
    robot.installFiles("Spinosaurus_robot");

    fixtures::SkeletonFixture fish;
    fish.slot("Body").animation("Tap", 0.5);
    for (int t = 1; t <= 10; ++t) fish.installFiles("Fish_" + std::to_string(t));
}

// The pictures of a test: the story's background (taps anywhere on it
// count), its buttons and the tray's parts at
// sizes the tests write down; everything else is the 64-point placeholder.
inline void declarePictures() {
    using platform::Image;
    Image::declareSolid("DinoClean_Fish_bg.jpg", 1024, 768, 120, 180, 220, 255);
    Image::declareSolid("Next_View.png", 110, 70, 90, 200, 90, 255);
    Image::declareSolid("LevelDone.png", 90, 80, 90, 90, 200, 255);
    for (int n = 1; n <= 7; ++n) Image::declareSolid("Robo_Part_Thumb" + std::to_string(n) + ".png", 80, 70, 200, 120, 40, 255);
}

// The scene T made and running, its skeletons and pictures installed; its layer.
template <typename T>
T* openScene(platform::Harness& game) {
    installSkeletons();
    declarePictures();
    game.runScene(T::createScene());
    game.step();
    return game.find<T>();
}

// The centre of a node's box, in its parent's space.
inline platform::Vec2 centre(const platform::Node* n) {
    platform::Rect r = n->getBoundingBox();
    return platform::Vec2(r.getMidX(), r.getMidY());
}

// Frames a t-second action takes (its last step lands within 1e-9 s).
inline int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 60 - 1e-6)); }

// The names on track 0: what plays, then the queue (at most `most`).
inline std::vector<std::string> trackZero(platform::skeleton::SkeletonAnimation* s, size_t most = 400) {
    std::vector<std::string> out;
    for (auto* e = s->getCurrent(0); e && out.size() < most; e = e->getNext()) out.push_back(e->getAnimation()->name());
    return out;
}

// The slot's alpha: 0 hidden, 1 shown.
inline float slotAlpha(platform::skeleton::SkeletonAnimation* s, const std::string& slot) {
    return mHelper::GetItemOpacity(s, slot.c_str());
}

// Every node under (and with) `root`.
inline int countNodes(const platform::Node* root) {
    int n = 1;
    for (const platform::Node* c : root->getChildren()) n += countNodes(c);
    return n;
}

// The running scene, the sounds so far and the random source's next draw, as
// one value.
inline uint64_t fingerprint(platform::Harness& game) {
    uint64_t h = platform::sceneStateHash(game.scene());
    h = platform::fnv1a(&h, sizeof h, platform::audioLogHash(game.audio()));
    const uint32_t draw = platform::Random::next();
    return platform::fnv1a(&draw, sizeof draw, h);
}

} // namespace fishstory
