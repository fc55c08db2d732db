/*
 * Runs the settings overlay inside a minimal game scene and checks it through real taps, frame by
 * frame. The fixture builds the scene and keeps its panel. The tests then read an item's place on
 * screen, tap there, advance the clock and look at item positions, flags, volumes, host calls and
 * scene history. Timing matters throughout, because the same tap gives another result during the
 * fan's one-second animation or an item's pulse than after it.
 */
#include <cmath>

#include "FrameSceneSupport.h"
#include "frame/GameLayer.h"
#include "frame/Setting_panel.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/gfx/Image.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

// A game scene as every game builds it: its layer with the overlay at z 20.
class SomeGame : public GameLayer {
public:
    static Scene* createScene() { return createSceneWith<SomeGame>(); }
    bool init() override {
        Layer::init();
        addFullScreenSprite("SomeGame_Bg.png");
        panel = Setting_panel::addTo(this, 20);
        return panel != nullptr;
    }
    Setting_panel* panel = nullptr;
};

class Overlay : public frametest::LaunchedGame {
protected:
    // Pictures are declared through static calls and belong to no fixture object, so they are
    // dropped here and later tests do not see them.
    void TearDown() override { Image::forgetDeclared(); }
    void SetUp() override {
        // Both pictures must be declared before show() builds the scene that draws them. The
        // background is red without blue and the gear is blue without red, so one pixel tells them
        // apart in the screenshot test.
        Image::declareSolid("SomeGame_Bg.png", 1024, 768, 200, 0, 0, 255);
        Image::declareSolid("setting.png", 80, 80, 0, 0, 255, 255);
        LaunchedGame::SetUp();
        scene = show<SomeGame>(SomeGame::createScene());
        panel = scene->panel;
    }
    // Where a menu item sits on screen now.
    Vec2 at(Node* item) { return item->getParent()->convertToWorldSpace(item->getPosition()); }
    SomeGame* scene = nullptr;
    Setting_panel* panel = nullptr;
};

TEST_F(Overlay, TheFanOpensOverOneSecondAndIgnoresTapsMeanwhile) {
    Vec2 gear = at(panel->settingsItem());
    // With the screen centre at (512, 384) the gear lands at x = 45 and y = 721, near the top-left
    // corner.
    EXPECT_NEAR(gear.x, 512 - 460 - 7, 0.01);
    EXPECT_NEAR(gear.y, 384 + 330 + 7, 0.01);
    game.tap(gear);
    game.tap(gear);  // falls into the first tap's animation
    game.advance(1.1);
    // The gear also closes an open fan, so finding it open shows that the second tap did not
    // count.
    EXPECT_TRUE(panel->isFanOpen());
    struct Hop {
        MenuItemSprite* item;
        // The items stand 96 points apart to the right of the gear: level at 1 x 96, sound at 2 x
        // 96, music at 3 x 96 and share at 4 x 96.
        float dx;
    } hops[] = {{panel->shareItem(), 384}, {panel->musicItem(), 288}, {panel->soundItem(), 192}, {panel->levelItem(), 96}};
    for (const Hop& h : hops) {
        EXPECT_NEAR(at(h.item).x, gear.x + h.dx, 0.01);
        EXPECT_NEAR(at(h.item).y, gear.y, 0.01);
        EXPECT_TRUE(h.item->isVisible());
        EXPECT_TRUE(h.item->isEnabled());
    }
    game.tap(gear);
    game.advance(1.1);
    EXPECT_FALSE(panel->isFanOpen());
    for (const Hop& h : hops) {
        EXPECT_FALSE(h.item->isVisible());
        // Closed items are hidden and also stacked back on the gear, so the next opening starts
        // from the same place.
        EXPECT_NEAR(at(h.item).x, gear.x, 0.01);
    }
}

TEST_F(Overlay, ATapInTheFansLastMomentLeavesEveryItemInPlace) {
    Vec2 gear = at(panel->settingsItem());
    game.tap(gear);
    game.advance(0.93);  // the sound item has landed, the level item still hops
    game.tap(gear);
    game.advance(1.5);
    // The late tap neither closes the fan nor cuts the last hop short; 1.5 s later the level item
    // is at its full 96 points.
    EXPECT_TRUE(panel->isFanOpen());
    EXPECT_NEAR(at(panel->levelItem()).x, gear.x + 96, 0.01);
}

TEST_F(Overlay, TheLevelButtonAnswersInTheFansLastMomentAndItsHopStillLands) {
    Vec2 gear = at(panel->settingsItem());
    game.tap(gear);
    game.advance(0.93);  // the sound item has landed, the level item is in its last hop
    Vec2 level = at(panel->levelItem());
    // Guards the test itself: if the item had already landed, the tap below would no longer fall
    // inside its hop.
    ASSERT_GT(std::fabs(level.x - (gear.x + 96)), 1.0f);
    game.tap(level);
    EXPECT_EQ(game.host().count("OpenKeyBackDialog"), 1);
    game.advance(1.0);
    EXPECT_NEAR(at(panel->levelItem()).x, gear.x + 96, 0.01);
    EXPECT_NEAR(at(panel->levelItem()).y, gear.y, 0.01);
    // The tap starts a pulse on top of the hop, so both the place and the scale have to end at
    // their resting values.
    EXPECT_FLOAT_EQ(panel->levelItem()->getScale(), 1);
}

TEST_F(Overlay, TheLevelButtonsPulseHoldsUpNoOtherButton) {
    Vec2 gear = at(panel->settingsItem());
    game.tap(gear);
    game.advance(1.1);
    game.tap(at(panel->levelItem()));
    game.tap(at(panel->soundItem()));  // within the level item's 0.4 s pulse
    EXPECT_EQ(isSoundOnOff, 1);
    game.advance(0.5);
    game.tap(at(panel->levelItem()));
    game.tap(gear);  // the fan closes at once, the level item with it
    // The open flag drops with the tap, before any time passes; the items need the following
    // second to travel back and hide.
    EXPECT_FALSE(panel->isFanOpen());
    game.advance(1.1);
    EXPECT_EQ(game.host().count("OpenKeyBackDialog"), 2);
    EXPECT_FALSE(panel->levelItem()->isVisible());
    EXPECT_NEAR(at(panel->levelItem()).x, gear.x, 0.01);
    EXPECT_NEAR(at(panel->levelItem()).y, gear.y, 0.01);
    EXPECT_FLOAT_EQ(panel->levelItem()->getScale(), 1);
}

TEST_F(Overlay, SwitchesAndTheLevelButton) {
    game.tap(at(panel->settingsItem()));
    game.advance(1.1);
    game.tap(at(panel->soundItem()));
    // For both switches 1 means off, which is why the volume is 0 while the flag is 1.
    EXPECT_EQ(isSoundOnOff, 1);
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), 0);
    game.advance(0.5);
    game.tap(at(panel->musicItem()));
    EXPECT_EQ(isMusicOnOff, 1);
    EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), 0);
    game.advance(0.5);
    game.tap(at(panel->levelItem()));
    EXPECT_EQ(game.host().count("OpenKeyBackDialog"), 1);

    // The next game shows the switches as the flags say.
    auto* next = show<SomeGame>(SomeGame::createScene());
    game.advance(0.5);
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), 0);
    EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), 0);
    (void)next;
}

TEST_F(Overlay, OpenSettingPanelLightsTheButtonOnceAndItLeadsToTheCelebrationOnce) {
    game.tap(at(panel->levelDoneItem));  // grey and disabled: nothing
    EXPECT_EQ(game.host().count("showNativeFullAd"), 0);
    panel->OpenSettingPanel();
    // The repeated call must change nothing: one sound and one particle system are expected after
    // two calls.
    panel->OpenSettingPanel();
    EXPECT_EQ(game.audio().effectsPlayed("Complete.mp3"), 1);
    EXPECT_EQ(game.findAll<ParticleSystem>().size(), 1u);
    EXPECT_EQ(panel->levelDoneItem->getColor(), Color3B::WHITE);
    EXPECT_FALSE(panel->isFanOpen());
    game.step(5);
    Vec2 done = at(panel->levelDoneItem);
    game.tap(done);
    // The second tap arrives before the scene has changed and must not ask for another ad or
    // another LevelComplete.
    game.tap(done);
    EXPECT_EQ(game.host().count("showNativeFullAd"), 1);
    game.advance(0.5);
    EXPECT_EQ(game.sceneName(), "LevelComplete");
    EXPECT_EQ(std::count(game.sceneHistory().begin(), game.sceneHistory().end(), "LevelComplete"), 1);
}

TEST_F(Overlay, ShareWritesTheScreenshotWithoutThePanelAndThenAsksTheHost) {
    game.tap(at(panel->settingsItem()));
    game.advance(1.1);
    game.tap(at(panel->shareItem()));
    // The host is asked only after the picture is on disk, so right after the tap the count is
    // still 0 and two frames later it is 1.
    EXPECT_EQ(game.host().count("ShowShareDailog"), 0);
    game.step(2);
    EXPECT_EQ(game.host().count("ShowShareDailog"), 1);
    ASSERT_EQ(game.filesWritten(), std::vector<std::string>{"Image_Save.png"});
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(game.writableDir() + "Image_Save.png"));
    ASSERT_EQ(shot.getWidth(), 1024);
    ASSERT_EQ(shot.getHeight(), 768);
    // Under the gear (top-left corner) the picture shows the game, not the button.
    Vec2 gear = at(panel->settingsItem());
    // Image rows count down from the top while screen y counts up, so y = 721 becomes row 47. With
    // four bytes a pixel, row 47 and column 45 start at byte (47 x 1024 + 45) x 4 = 192692.
    size_t row = static_cast<size_t>(768 - gear.y), col = static_cast<size_t>(gear.x);
    const uint8_t* px = shot.getData() + (row * 1024 + col) * 4;
    // Red 200 with blue 0 is the background; the gear would give red 0 and blue 255.
    EXPECT_EQ(px[0], 200);
    EXPECT_EQ(px[2], 0);
}

} // namespace
