// A picture saved from the game's own frame loop (the colouring book's camera,
// the overlay's share button): written during that frame's drawing, the
// completion callback on the next frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/RenderTexture.h"
#include "platform/gfx/Renderer.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

TEST(SaveInGame, CallbackRunsOnTheFrameAfterTheSave) {
    Harness game;
    Image::declareSolid("page.png", 100, 80, 30, 200, 90, 255);
    Scene* scene = Scene::create();
    Sprite* page = Sprite::create("page.png");
    page->setPosition(512, 384);
    scene->addChild(page);
    uint64_t savedIn = 0, calledIn = 0;
    std::string path;
    scene->scheduleOnce(
        [&](double) {
            // The camera button: a window-sized snapshot of the page, saved;
            // nothing keeps the render texture but the save itself.
            Size win = Director::getInstance()->getWinSize();
            auto* shot = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
            shot->begin();
            page->visit(Renderer::instance(), AffineTransform::identity(), 0);
            shot->end();
            Renderer::instance().render();
            savedIn = Director::getInstance()->getTotalFrames();
            shot->saveToFile("Image_Save.png", true, [&](RenderTexture*, const std::string& p) {
                calledIn = Director::getInstance()->getTotalFrames();
                path = p;
            });
        },
        0.1, "camera");
    game.runScene(scene);
    game.step(20);
    ASSERT_GT(savedIn, 0u);
    EXPECT_EQ(calledIn, savedIn + 1);
    EXPECT_EQ(path, game.writableDir() + "Image_Save.png");
    const auto& written = game.filesWritten();
    EXPECT_NE(std::find(written.begin(), written.end(), "Image_Save.png"), written.end());

    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    EXPECT_EQ(saved.getWidth(), 1024);
    EXPECT_EQ(saved.getHeight(), 768);
    const uint8_t* centre = saved.getData() + (384 * 1024 + 512) * 4;
    EXPECT_EQ(centre[1], 200);
    EXPECT_EQ(saved.getData()[3], 0);  // outside the page: transparent
    Image::forgetDeclared();
}

} // namespace
