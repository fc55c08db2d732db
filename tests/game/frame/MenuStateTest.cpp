// The world map's and the mini-game menu's states on a fixed seed: the drawn
// clouds and fish, the idle queues, the scroll and the sounds, after the same
// frames and touches.
#include <gtest/gtest.h>

#include "FrameSceneSupport.h"
#include "fixtures/state_support.h"
#include "frame/Level_Screen.h"
#include "frame/Mini_Game_Level.h"
#include "platform/core/Random.h"
#include "platform/gfx/Image.h"

using namespace platform;

namespace {

class MenuState : public frametest::LaunchedGame {
protected:
    void expectState(const std::string& checkpoint, uint64_t expected) {
        fixtures::expectState(game, checkpoint, expected);
    }
};

TEST_F(MenuState, WorldMap) {
    Image::declareSolid("Levelbg.png", 1370, 768, 90, 160, 90, 255);
    Random::seed(5);
    isMainScreen = 1;
    show<Level_Screen>(Level_Screen::createScene());
    game.advance(1.5);
    expectState("map-glided-in", 0xd96e5b1728365dc8ull);
    game.drag({800, 300}, {500, 300}, 0.5);
    game.advance(2.0);
    game.tap(698 - 300, 619);  // board 7
    game.step(10);
    expectState("map-board-7", 0x7e075dbe6cad7283ull);
}

TEST_F(MenuState, MiniGameMenu) {
    Random::seed(5);
    show<Mini_Game_Level>(Mini_Game_Level::createScene());
    game.advance(1.0);
    expectState("menu-first-visit", 0xfe118f7792982688ull);
    game.tap(840, 450 + 80);  // the alphabet shadows
    game.step(5);
    expectState("menu-pressed", 0xe02219b3fff9dadcull);
}

} // namespace
