// A picture saved from the game's own frame loop (the colouring book's camera,
// the overlay's share button): written during that frame's drawing, the
// completion callback on the next frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

// When the callback runs within the frame: the file is written in the
// drawing of the frame the camera was tapped in; the callback comes in the
// next frame after its timers and before its nodes draw, and finds the file
// whole (a PNG that decodes to the page), so a host asked from it to put the
// picture into the album always finds it there.
class FrameDiary : public Node {
public:
    static FrameDiary* create() { return createWith<FrameDiary>(); }
    using Node::init;
    std::vector<std::string> lines;
    void note(const std::string& what) {
        lines.push_back(what + " " + std::to_string(Director::getInstance()->getTotalFrames()));
    }
    void draw(Renderer&, const AffineTransform&, uint32_t) override { note("draw"); }
};

TEST(SaveInGame, CallbackComesAfterTheNextFramesTimersAndFindsTheFileWhole) {
    Harness game;
    Image::declareSolid("page.png", 40, 30, 30, 200, 90, 255);
    Scene* scene = Scene::create();
    FrameDiary* diary = FrameDiary::create();
    scene->addChild(diary);
    Sprite* page = Sprite::create("page.png");
    page->setPosition(512, 384);
    scene->addChild(page);
    bool whole = false;
    scene->schedule([&](double) { diary->note("tick"); }, "tick");
    scene->scheduleOnce(
        [&](double) {
            diary->note("camera");
            Size win = Director::getInstance()->getWinSize();
            auto* shot = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
            shot->begin();
            page->visit(Renderer::instance(), AffineTransform::identity(), 0);
            shot->end();
            shot->saveToFile("Image_Save.png", true, [&](RenderTexture*, const std::string& path) {
                diary->note("saved");
                Image saved;
                whole = saved.initWithImageFile(path) && saved.getWidth() == 1024 &&
                        saved.getData()[(384 * 1024 + 512) * 4 + 1] == 200;
            });
        },
        0.1, "camera");
    game.runScene(scene);
    game.step(12);
    auto at = [&](const std::string& line) {
        auto it = std::find(diary->lines.begin(), diary->lines.end(), line);
        return it == diary->lines.end() ? -1 : static_cast<int>(it - diary->lines.begin());
    };
    // The camera's frame F (its timer), then in F + 1: the tick, the callback, the drawing.
    int f = -1;
    for (const std::string& l : diary->lines)
        if (l.rfind("camera ", 0) == 0) f = std::stoi(l.substr(7));
    ASSERT_GT(f, 0);
    const std::string next = std::to_string(f + 1);
    ASSERT_GE(at("saved " + next), 0);
    EXPECT_LT(at("draw " + std::to_string(f)), at("tick " + next));
    EXPECT_LT(at("tick " + next), at("saved " + next));
    EXPECT_LT(at("saved " + next), at("draw " + next));
    EXPECT_TRUE(whole);
    Image::forgetDeclared();
}

} // namespace
