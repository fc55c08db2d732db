// The picture save of the share button and the camera: the game as it
// stands, without the nodes it hides, written as "Image_Save.png"; the hidden
// nodes on screen again at once; the host's request only once the file is
// there, and never for a file that could not be written.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ToolkitSupport.h"
#include "frame/PictureSave.h"
#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

int asked = 0;
bool fileThere = false;
std::string dir;
void ask() {
    ++asked;
    Image saved;
    fileThere = saved.initWithImageFile(dir + "Image_Save.png");
}

struct Saving : ::testing::Test {
    void SetUp() override {
        asked = 0;
        fileThere = false;
        dir = game.writableDir();
        Image::declareSolid("page.png", 100, 100, 10, 200, 30, 255);
        Image::declareSolid("tool.png", 20, 20, 200, 10, 30, 255);
        layer = toolkittest::runEmptyScene(game);
        page = Sprite::create("page.png");
        page->setPosition(300, 300);
        layer->addChild(page);
        tool = Sprite::create("tool.png");
        tool->setPosition(300, 300);
        layer->addChild(tool, 1);
        hidden = Sprite::create("tool.png");
        hidden->setPosition(500, 500);
        hidden->setVisible(false);
        layer->addChild(hidden, 1);
    }
    Harness game;
    Layer* layer = nullptr;
    Sprite *page = nullptr, *tool = nullptr, *hidden = nullptr;
};

TEST_F(Saving, ThePictureLeavesOutTheHiddenNodesAndTheHostHearsOfItAfterTheFile) {
    PictureSave::write(layer, {tool, hidden}, &ask);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_FALSE(hidden->isVisible());  // hidden before, hidden after
    EXPECT_EQ(asked, 0);
    game.step();
    EXPECT_EQ(asked, 0);  // written in this frame's drawing...
    game.step();
    EXPECT_EQ(asked, 1);  // ...and handed on in the next
    EXPECT_TRUE(fileThere);
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(dir + "Image_Save.png"));
    ASSERT_EQ(shot.getWidth(), 1024);
    const uint8_t* under = shot.getData() + (static_cast<size_t>(767 - 300) * 1024 + 300) * 4;
    EXPECT_EQ(under[1], 200);  // the page, not the tool over it
    game.step(3);
    EXPECT_EQ(asked, 1);
}

TEST_F(Saving, AFileThatCannotBeWrittenIsNeverHandedOn) {
    // The writable folder is a file: nothing can be written under it.
    std::ofstream(dir + "blocker") << "not a folder";
    FileUtils::instance().setWritablePath(dir + "blocker/");
    LogCapture log;
    PictureSave::write(layer, {tool}, &ask);
    game.step(3);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(log.contains("could not save"));
}

} // namespace
