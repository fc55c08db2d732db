// Pictures let go after a scene change: what only the cache holds and the gone
// scene asked for leaves the cache once its successor runs; what the new
// scene uses or loaded ahead, and what anything else holds, stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/Sprite.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;

namespace {

bool cached(const char* name) { return TextureCache::instance().getTextureForKey(name) != nullptr; }

Scene* sceneOf(std::initializer_list<const char*> pictures) {
    Scene* s = Scene::create();
    for (const char* p : pictures) s->addChild(Sprite::create(p));
    return s;
}

class Release : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* p : {"title.png", "shared.png", "next.png", "ahead.png", "kept.png", "pushed.png"})
            Image::declareSolid(p, 4, 4, 10, 20, 30, 255);
        game.runScene(sceneOf({"title.png", "shared.png"}));
        game.step(3);
    }
    Harness game;
};

TEST_F(Release, AReplacedScenesPicturesGoAndTheNewScenesStay) {
    RefPtr<Texture2D> global(TextureCache::instance().addImage("kept.png"));  // held by a global
    for (bool fade : {true, false}) {
        SCOPED_TRACE(fade ? "through a fade" : "at once");
        if (!fade) {
            Director::getInstance()->replaceScene(sceneOf({"title.png", "shared.png"}));
            game.step(2);
            ASSERT_TRUE(cached("title.png"));
        }
        Scene* next = sceneOf({"shared.png", "next.png"});
        TextureCache::instance().addImage("ahead.png");  // loaded ahead, no node yet
        Director::getInstance()->replaceScene(fade ? static_cast<Scene*>(TransitionFade::create(0.5, next)) : next);
        game.step(1);
        // While the fade plays both scenes are alive.
        if (fade) {
            EXPECT_TRUE(cached("title.png"));
        }
        game.advance(0.6);
        ASSERT_EQ(game.scene(), next);
        EXPECT_FALSE(cached("title.png"));
        for (const char* p : {"shared.png", "next.png", "ahead.png", "kept.png"}) EXPECT_TRUE(cached(p)) << p;
    }
}

TEST_F(Release, APoppedScenesPicturesGoAndTheCoveredScenesStay) {
    TextureCache::instance().addImage("ahead.png");  // the covered scene's, loaded ahead
    game.step(1);
    Director::getInstance()->pushScene(TransitionFade::create(0.3, sceneOf({"pushed.png", "shared.png"})));
    game.advance(0.5);
    // A push lets go of nothing.
    for (const char* p : {"title.png", "shared.png", "ahead.png", "pushed.png"}) EXPECT_TRUE(cached(p)) << p;
    Director::getInstance()->popScene();
    game.step(2);
    EXPECT_FALSE(cached("pushed.png"));
    for (const char* p : {"title.png", "shared.png", "ahead.png"}) EXPECT_TRUE(cached(p)) << p;
}

} // namespace
