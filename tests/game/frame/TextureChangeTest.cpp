// The texture change: the picture swaps as the action starts, the next
// action of a sequence follows 0.1 s (6 frames) later, the file name is the
// action's own copy, and the picture is the texture cache's shared one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/TextureChange.h"
#include "platform/actions/Actions.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

class TextureChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Image::declareSolid("Egg_1.png", 10, 10, 255, 0, 0, 255);
        Image::declareSolid("Egg_2.png", 20, 30, 0, 255, 0, 255);
        Image::declareSolid("Egg_3.png", 40, 10, 0, 0, 255, 255);
        scene = Scene::create();
        egg = Sprite::create("Egg_1.png");
        scene->addChild(egg);
        game.runScene(scene);
        game.step();
    }
    static std::string shown(const Sprite* s) { return TextureCache::instance().keyOf(s->getTexture()); }
    Harness game;
    Scene* scene = nullptr;
    Sprite* egg = nullptr;
};

} // namespace

TEST_F(TextureChangeTest, ThePictureSwapsAtTheStartAndTheNextActionFollowsATenthOfASecondLater) {
    int calledAfter = -1, frame = 0;
    egg->runAction(Sequence::create(TextureChange::create("Egg_2.png"), TextureChange::create("Egg_3.png"),
                                    CallFunc::create([&] { calledAfter = frame; })));
    EXPECT_EQ(shown(egg), "Egg_2.png");  // the sequence starts its first step with itself
    EXPECT_EQ(egg->getContentSize(), Size(20, 30));
    std::vector<std::string> seen;
    for (frame = 1; frame <= 14; ++frame) {
        game.step();
        seen.push_back(shown(egg));
    }
    // Frames 1 to 5 the second picture; the third from frame 6, when the
    // first change's 0.1 s is up; the call 0.1 s after that.
    std::vector<std::string> want(5, "Egg_2.png");
    want.resize(14, "Egg_3.png");
    EXPECT_EQ(seen, want);
    EXPECT_EQ(calledAfter, 12);
    EXPECT_EQ(egg->getNumberOfRunningActions(), 0u);
}

TEST_F(TextureChangeTest, TheActionKeepsItsOwnCopyOfTheFileName) {
    // The caller's text is gone and overwritten long before the change starts.
    char name[32];
    std::strcpy(name, "Egg_3.png");
    {
        std::string caller(name);
        egg->runAction(Sequence::create(DelayTime::create(0.5), TextureChange::create(caller)));
    }
    std::strcpy(name, "Egg_2.png");
    game.step(29);
    EXPECT_EQ(shown(egg), "Egg_1.png");
    game.step(1);
    EXPECT_EQ(shown(egg), "Egg_3.png");

    TextureChange* change = TextureChange::create("Egg_2.png");
    TextureChange* copy = change->clone();
    EXPECT_EQ(copy->getFileName(), "Egg_2.png");
    EXPECT_DOUBLE_EQ(copy->getDuration(), 0.1);
}

TEST_F(TextureChangeTest, EverySpriteSharesTheCachedPictureAndOtherNodesAreLeftAlone) {
    Sprite* other = Sprite::create("Egg_1.png");
    scene->addChild(other);
    egg->runAction(TextureChange::create("Egg_2.png"));
    other->runAction(TextureChange::create("Egg_2.png"));
    EXPECT_EQ(egg->getTexture(), other->getTexture());
    EXPECT_EQ(egg->getTexture(), TextureCache::instance().getTextureForKey("Egg_2.png"));

    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(TextureChange::create("Egg_3.png"));
    EXPECT_EQ(game.log().count("TextureChange: \"Egg_3.png\" needs a sprite to show it"), 1);
    game.step(5);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 1u);
    game.step(1);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}
