// The colouring book through the harness on the fixed clock: the book as it
// is built, the how-to card, strokes in the chosen colour on the framebuffer,
// stamps only on the page, the eraser and the clear tool, the size knob found
// by its pixels, page turns and their lock, the camera's picture and the
// album request after it, a cancelled touch ending like a release, the
// back key and the scene's state hash.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/state_support.h"
#include "frame/Setting_panel.h"
#include "minigames/Color_Book.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Random.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/RenderTexture.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

// The card is 200 x 100 at the centre. The tool panels are 100 x 100, so
// they stand at y 590, 490, 390 and 290 (x 0 to 100). The size panel is
// 400 x 80: the knob (40 x 40, only its lower half inked) stands at (512, 20).
const Vec2 kCard{512, 384};
const Vec2 kBrushTool{50, 590}, kEraserTool{50, 490}, kCameraTool{50, 390}, kClearTool{50, 290};
const Vec2 kNext{823, 636}, kPrevious{190, 636};
const Vec2 kKnob{512, 10};  // on its inked half
// White paper everywhere (the background); strokes go where no other picture lies.
const Color4B kPaper{255, 255, 255, 255};

std::string textureName(const Sprite* s) { return TextureCache::instance().keyOf(s->getTexture()); }
std::string str(const Color4B& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}
Color4B screen(float x, float y) {
    return Renderer::instance().windowPixel(static_cast<int>(x), static_cast<int>(y));
}

// A white round brush tip, 40 x 40: opaque within 12 of its centre, fading
// to nothing at 20.
void declareBrush() {
    const int n = 40;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double r = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0);
            double a = r <= 12 ? 1 : r >= 20 ? 0 : (20 - r) / 8;
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255));
        }
    Image::declare("brush.png", n, n, px);
}

// The knob: its upper half empty, its lower half grey.
void declareKnob() {
    const int n = 40;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4, 0);
    for (int y = n / 2; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = p[1] = p[2] = 90;
            p[3] = 255;
        }
    Image::declare("Color_Size_Line_Top.png", n, n, px);
}

class ColourBook : public ::testing::Test {
protected:
    void SetUp() override {
        Image::declareSolid("Bon_Pop_Black.png", 200, 100, 0, 0, 0, 255);
        Image::declareSolid("Color_BG.png", 1024, 768, 255, 255, 255, 255);
        Image::declareSolid("Color_Thumb_pannel.png", 100, 100, 40, 40, 200, 255);
        Image::declareSolid("Next_View.png", 80, 80, 200, 200, 40, 255);
        Image::declareSolid("Previous_View.png", 80, 80, 200, 200, 40, 255);
        Image::declareSolid("Color_Size_Panel.png", 400, 80, 120, 120, 120, 255);
        declareKnob();
        declareBrush();
    }
    void start() {
        game.runScene(Color_Book::createScene());
        game.step();
        book = game.find<Color_Book>();
        ASSERT_NE(book, nullptr);
    }
    void open() {
        start();
        game.tap(kCard);
        game.advance(0.5);
    }
    // The middle of palette item i where it stands now.
    Vec2 item(int i) const {
        ui::Layout* it = book->paletteItem(i);
        return it->convertToWorldSpace(Vec2(60, 57.5f));
    }
    void stroke(Vec2 from, Vec2 to) {
        game.drag(from, to, 0.2);
        game.step();
    }

    Harness game;
    Color_Book* book = nullptr;
};

TEST_F(ColourBook, TheBookAsItIsBuilt) {
    start();
    EXPECT_TRUE(book->panel()->levelDoneItem->isVisible());
    EXPECT_FALSE(book->panel()->levelDoneItem->isEnabled());  // grey, and it stays so
    EXPECT_EQ(book->panel()->getLocalZOrder(), 20);
    EXPECT_TRUE(book->hintCard().isShown());
    EXPECT_EQ(book->hintCard().sprite()->getLocalZOrder(), 9);
    EXPECT_EQ(textureName(book->hintCard().picture()), "Min_Hint_Pop_2.png");
    EXPECT_EQ(book->pageNumber(), 1);
    EXPECT_FLOAT_EQ(book->brushScale(), 0.75f);
    EXPECT_EQ(book->paintMode(), 1);
    EXPECT_EQ(book->colourIndex(), 0);
    EXPECT_FALSE(book->palette()->isEnabled());
    EXPECT_EQ(book->palette()->getPosition(), Vec2(1000, 384));
    EXPECT_EQ(book->palette()->getContentSize(), Size(150, 768));
    EXPECT_EQ(book->palette()->getLocalZOrder(), 8);
    EXPECT_EQ(textureName(book->pageArt()), "Color_page1.png");
    EXPECT_EQ(book->nextPage()->getOpacity(), 255);
    EXPECT_EQ(book->previousPage()->getOpacity(), 220);
    EXPECT_EQ(book->previousPage()->getColor(), Color3B(166, 166, 166));
    EXPECT_EQ(book->cameraFlash()->getOpacity(), 0);
    EXPECT_EQ(book->canvas()->getLocalZOrder(), 0);
    EXPECT_EQ(book->pickTexture()->getLocalZOrder(), -1);
    EXPECT_EQ(book->sizeKnob()->getPosition(), Vec2(512, 20));

    const struct {
        int n;
        float y;
        Vec2 icon;
    } tools[] = {{1, 590, {20, 30}}, {2, 490, {20, 30}}, {3, 390, {20, 35}}, {4, 290, {35, 55}}};
    for (const auto& t : tools) {
        SCOPED_TRACE(t.n);
        EXPECT_EQ(book->toolPanel(t.n)->getPosition(), Vec2(0, t.y));
        EXPECT_EQ(book->toolPanel(t.n)->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(book->toolIcon(t.n)->getPosition(), t.icon);
        EXPECT_EQ(textureName(book->toolIcon(t.n)), "Color_Thumb_" + std::to_string(t.n) + ".png");
    }
    EXPECT_EQ(book->toolIcon(4)->getOpacity(), 190);
    EXPECT_EQ(book->clearBadge()->getOpacity(), 190);
    EXPECT_EQ(book->cameraLight()->getOpacity(), 0);

    const Color3B fixed[] = {{255, 0, 0},     {0, 255, 0},   {0, 0, 255}, {255, 127, 0}, {166, 166, 166},
                             {255, 0, 255},   {255, 255, 0}, {0, 0, 0},   {255, 0, 111}, {109, 53, 241}};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(book->colour(i), fixed[i]) << i;
    for (int i = 10; i < 30; ++i) {
        const Color3B& c = book->colour(i);
        for (uint8_t ch : {c.r, c.g, c.b}) EXPECT_GE(ch, 10) << i;
    }
    ASSERT_EQ(book->palette()->getItems().size(), 30u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(book->paletteItem(i)->getTag(), 101 + i);
        EXPECT_EQ(book->colourBox(i)->getTag(), 101 + i);
        EXPECT_EQ(book->colourBox(i)->getPosition(), Vec2(55, 55));
    }
}

TEST_F(ColourBook, TheCardOpensThePaletteAndPaintsNothing) {
    start();
    // Until the card is gone, the palette takes no tap.
    game.tap(item(1));
    EXPECT_EQ(book->colourIndex(), 0);
    const Color4B before = screen(300, 384);
    game.tap(kCard);
    EXPECT_EQ(game.audio().effectsPlayed("Enter_color.mp3"), 1);
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 1);
    EXPECT_EQ(book->hintCard().sprite()->getOpacity(), 254);
    EXPECT_TRUE(book->palette()->isEnabled());
    EXPECT_FLOAT_EQ(book->toolIcon(1)->getScale(), 1.15f);
    EXPECT_EQ(book->toolIcon(1)->getOpacity(), 255);
    EXPECT_GT(book->colourBox(0)->getNumberOfRunningActions(), 0u);  // colour 0 pulses
    // While it slides away, a stroke is refused altogether.
    game.drag({300, 300}, {400, 300}, 0.1);
    EXPECT_FALSE(book->hasPainted());
    game.advance(0.5);
    EXPECT_EQ(book->hintCard().sprite()->getPositionY(), -1300);
    EXPECT_FALSE(book->hasPainted());
    EXPECT_EQ(str(screen(300, 384)), str(before));
    EXPECT_EQ(str(screen(350, 300)), str(kPaper));
}

// A stroke is stamped on the canvas in the chosen colour, the clear button
// lights at its end, and another colour paints beside it.
TEST_F(ColourBook, StrokesPaintTheChosenColourOnTheScreen) {
    open();
    stroke({300, 200}, {400, 200});
    EXPECT_TRUE(book->hasPainted());
    EXPECT_EQ(str(screen(350, 200)), "255,0,0,255");
    EXPECT_EQ(str(screen(350, 240)), str(kPaper));
    EXPECT_EQ(book->toolIcon(4)->getOpacity(), 255);
    EXPECT_EQ(book->clearBadge()->getOpacity(), 255);
    EXPECT_GT(book->clearBadge()->getNumberOfRunningActions(), 0u);

    game.tap(item(1));
    EXPECT_EQ(book->colourIndex(), 1);
    EXPECT_EQ(book->paintMode(), 1);
    EXPECT_EQ(book->colourBox(0)->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(book->colourBox(0)->getScale(), 1.0f);
    EXPECT_GT(book->colourBox(1)->getNumberOfRunningActions(), 0u);
    stroke({300, 260}, {400, 260});
    EXPECT_EQ(str(screen(350, 260)), "0,255,0,255");
    EXPECT_EQ(str(screen(350, 200)), "255,0,0,255");
}

// Stamps are drawn only when they meet the page (190, 133.5)-(830, 578.5),
// but then whole; a move of zero length stamps once where the finger is.
TEST_F(ColourBook, StampsAreDrawnWholeOnlyWhereTheyMeetThePage) {
    open();
    // The stamps are 30 points wide (0.75 of 40): at y 100 they end at 115.
    stroke({300, 100}, {400, 100});
    EXPECT_FALSE(book->hasPainted());
    EXPECT_EQ(str(screen(350, 100)), str(kPaper));
    EXPECT_EQ(book->toolIcon(4)->getOpacity(), 190);  // nothing to clear
    // At y 119 they reach over the page's lower edge and are drawn whole.
    stroke({300, 119}, {400, 119});
    EXPECT_TRUE(book->hasPainted());
    EXPECT_EQ(str(screen(350, 114)), "255,0,0,255");

    game.touchDown({600, 300});
    game.touchMove({600, 300});
    game.step();
    EXPECT_EQ(str(screen(600, 300)), "255,0,0,255");
    EXPECT_EQ(str(screen(600, 316)), str(kPaper));
    game.touchUp({600, 300});
}

// The eraser takes the paint away and sends the palette off; the brush
// brings it back. The clear tool empties the page; with the eraser chosen it
// paints again but leaves the eraser icon and the palette where they are.
TEST_F(ColourBook, EraserAndClear) {
    open();
    stroke({300, 300}, {500, 300});
    game.tap(kEraserTool);
    game.advance(0.4);
    EXPECT_EQ(book->paintMode(), 0);
    EXPECT_EQ(book->palette()->getPositionX(), 1500);
    EXPECT_EQ(book->toolIcon(2)->getOpacity(), 254);
    EXPECT_FLOAT_EQ(book->toolIcon(2)->getScale(), 1.15f);
    EXPECT_EQ(book->toolIcon(1)->getOpacity(), 255);
    stroke({300, 300}, {400, 300});
    EXPECT_EQ(str(screen(350, 300)), str(kPaper));
    EXPECT_EQ(str(screen(450, 300)), "255,0,0,255");
    // The chosen eraser ignores its tap.
    const int taps = game.audio().effectsPlayed("Tap.mp3");
    game.tap(kEraserTool);
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), taps);

    game.tap(kClearTool);
    game.step();
    EXPECT_EQ(str(screen(450, 300)), str(kPaper));
    EXPECT_FALSE(book->hasPainted());
    EXPECT_EQ(book->toolIcon(4)->getOpacity(), 190);
    EXPECT_EQ(book->clearBadge()->getOpacity(), 190);
    EXPECT_EQ(book->clearBadge()->getRotation(), 0);
    EXPECT_EQ(book->clearBadge()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(book->paintMode(), 1);
    EXPECT_EQ(book->toolIcon(2)->getOpacity(), 254);
    EXPECT_EQ(book->palette()->getPositionX(), 1500);
    stroke({300, 300}, {400, 300});
    EXPECT_EQ(str(screen(350, 300)), "255,0,0,255");
    // The brush brings the palette back.
    game.tap(kBrushTool);
    game.advance(0.4);
    EXPECT_EQ(book->palette()->getPositionX(), 1000);
    EXPECT_EQ(book->toolIcon(1)->getOpacity(), 254);
    EXPECT_EQ(book->toolIcon(2)->getOpacity(), 255);
}

// The knob follows the finger only over its inked pixels, stays within
// 400..624 and sets the brush scale on release, 0.25 less left of 420.
TEST_F(ColourBook, TheKnobSetsTheBrushSize) {
    open();
    const struct {
        float x;
        float scale;
    } sizes[] = {{400, 0.3269f}, {410, 0.3429f}, {419, 0.3574f}, {420, 0.6090f},
                 {450, 0.6571f}, {512, 0.7564f}, {600, 0.8974f}, {624, 0.9359f}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.x);
        const Vec2 from(book->sizeKnob()->getPositionX(), 10);
        game.drag(from, {s.x, 10}, 1.0);  // slowly: the finger stays on the knob
        EXPECT_FLOAT_EQ(book->sizeKnob()->getPositionX(), s.x);
        EXPECT_NEAR(book->brushScale(), s.scale, 5e-5);
        EXPECT_FALSE(book->knobDragging());
    }
    EXPECT_FALSE(book->hasPainted());  // a knob drag paints nothing
    // Beyond the track it stops at its ends.
    game.drag({624, 10}, {800, 10}, 1.0);
    EXPECT_FLOAT_EQ(book->sizeKnob()->getPositionX(), 624);
    // Over the knob's empty upper half, or jumping off it, it stays.
    game.drag({624, 30}, {580, 30}, 1.0);
    EXPECT_FLOAT_EQ(book->sizeKnob()->getPositionX(), 624);
    game.touchDown({624, 10});
    game.touchMove({560, 10});
    game.touchUp({560, 10});
    EXPECT_FLOAT_EQ(book->sizeKnob()->getPositionX(), 624);
    // A tap on the centred knob sets 0.7564, not the 0.75 of the start.
    game.drag({624, 10}, {512, 10}, 1.0);
    game.tap(kKnob);
    EXPECT_NEAR(book->brushScale(), 0.7564f, 5e-5);

    // A small brush paints a narrow stroke: at 0.3269 the tip is 13 wide.
    game.drag({512, 10}, {400, 10}, 1.0);
    stroke({300, 400}, {400, 400});
    EXPECT_EQ(str(screen(350, 400)), "255,0,0,255");
    EXPECT_EQ(str(screen(350, 410)), str(kPaper));
}

TEST_F(ColourBook, PageTurnsClearThePageAndLockTheBookForAMoment) {
    open();
    game.tap(kEraserTool);
    game.advance(0.4);
    game.drag({512, 10}, {450, 10}, 1.0);
    game.tap(kBrushTool);  // back to painting, then the eraser again
    game.advance(0.4);
    stroke({300, 300}, {400, 300});
    game.tap(kEraserTool);
    game.advance(0.4);
    // On page 1 the previous-page button is dim and ignored.
    game.tap(kPrevious);
    EXPECT_EQ(book->pageNumber(), 1);

    game.tap(kNext);
    EXPECT_EQ(book->pageNumber(), 2);
    EXPECT_EQ(textureName(book->pageArt()), "Color_page2.png");
    EXPECT_EQ(book->previousPage()->getOpacity(), 255);
    EXPECT_EQ(book->previousPage()->getColor(), Color3B::WHITE);
    EXPECT_FLOAT_EQ(book->brushScale(), 0.75f);
    EXPECT_EQ(book->sizeKnob()->getPositionX(), 512);
    EXPECT_EQ(book->paintMode(), 1);
    EXPECT_EQ(book->palette()->getPositionX(), 1000);
    EXPECT_EQ(book->toolIcon(1)->getOpacity(), 254);
    EXPECT_EQ(book->toolIcon(2)->getOpacity(), 255);
    EXPECT_EQ(book->toolIcon(4)->getOpacity(), 190);
    EXPECT_EQ(book->colourIndex(), 0);
    // For 0.3 s strokes and colours are ignored.
    game.tap(item(2));
    game.drag({300, 200}, {400, 200}, 0.1);
    EXPECT_EQ(book->colourIndex(), 0);
    EXPECT_FALSE(book->hasPainted());
    game.step();
    EXPECT_EQ(str(screen(350, 300)), str(kPaper));
    EXPECT_EQ(str(screen(350, 200)), str(kPaper));
    game.advance(0.2);
    game.tap(item(2));
    EXPECT_EQ(book->colourIndex(), 2);

    // To page 25, where the next-page button dims and is ignored.
    for (int i = 0; i < 30; ++i) {
        game.tap(kNext);
        game.advance(0.35);
    }
    EXPECT_EQ(book->pageNumber(), 25);
    EXPECT_EQ(book->nextPage()->getOpacity(), 220);
    EXPECT_EQ(textureName(book->pageArt()), "Color_page25.png");
    game.tap(kPrevious);
    EXPECT_EQ(book->pageNumber(), 24);
    EXPECT_EQ(book->nextPage()->getOpacity(), 255);
}

// The camera writes the page as "Image_Save.png" without the tools and the
// palette; the album request comes once the file is there, each time.
TEST_F(ColourBook, TheCameraSavesThePictureThenAsksForTheAlbum) {
    open();
    stroke({300, 200}, {400, 200});
    std::vector<bool> fileThere;
    game.host().addListener([&](const InProcessHost::Record& r) {
        if (r.call.method != "SaveImageToAlbum") return;
        Image saved;
        fileThere.push_back(saved.initWithImageFile(game.writableDir() + "Image_Save.png"));
    });
    game.tap(kCameraTool);
    EXPECT_EQ(game.audio().effectsPlayed("camera_sound_effect.mp3"), 1);
    EXPECT_EQ(book->cameraFlash()->getOpacity(), 255);
    EXPECT_EQ(book->cameraLight()->getOpacity(), 255);
    EXPECT_EQ(game.host().count("SaveImageToAlbum"), 0);
    game.step(2);
    EXPECT_EQ(game.host().count("SaveImageToAlbum"), 1);
    ASSERT_EQ(fileThere, std::vector<bool>{true});

    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(game.writableDir() + "Image_Save.png"));
    ASSERT_EQ(shot.getWidth(), 1024);
    ASSERT_EQ(shot.getHeight(), 768);
    auto px = [&](int x, int y) {
        const uint8_t* p = shot.getData() + (static_cast<size_t>(767 - y) * 1024 + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(str(px(350, 200)), "255,0,0,255");   // the stroke
    EXPECT_EQ(str(px(350, 300)), str(kPaper));     // the paper
    EXPECT_EQ(str(px(90, 390)), str(kPaper));      // no camera panel over the paper
    EXPECT_TRUE(book->toolPanel(3)->isVisible());  // the tools are back on screen
    EXPECT_TRUE(book->palette()->isVisible());
    EXPECT_EQ(str(screen(90, 390)), "40,40,200,255");
    // Nor the palette: its second box stands at (980, 593) on screen only.
    EXPECT_EQ(str(px(980, 593)), str(kPaper));
    EXPECT_NE(str(screen(980, 593)), str(kPaper));

    // The flash: 255 for 0.1 s, to 160, to 255 and to 0, 0.15 s each.
    game.advance(0.6);
    EXPECT_EQ(book->cameraFlash()->getOpacity(), 0);
    EXPECT_EQ(book->cameraLight()->getOpacity(), 0);
    game.tap(kCameraTool);
    game.step(2);
    EXPECT_EQ(game.host().count("SaveImageToAlbum"), 2);
    EXPECT_EQ(fileThere, (std::vector<bool>{true, true}));
}

// A touch cancelled by the app leaving the screen ends like a release: a
// knob drag sets the size and ends (the next touch paints), paint put down
// lights the clear button, and nothing acts as a tap.
TEST_F(ColourBook, ACancelledTouchEndsLikeARelease) {
    open();
    game.touchDown(kKnob);
    for (float x = 510; x >= 450; x -= 2) game.touchMove({x, 10});
    game.toBackground();
    game.toForeground();
    game.step();
    EXPECT_FALSE(book->knobDragging());
    EXPECT_NEAR(book->brushScale(), 0.6571f, 5e-5);
    stroke({300, 300}, {400, 300});
    EXPECT_EQ(str(screen(350, 300)), "255,0,0,255");
    EXPECT_FLOAT_EQ(book->sizeKnob()->getPositionX(), 450);

    // A stroke cancelled over the clear tool: the button lights, the page stays.
    game.tap(kClearTool);
    game.step();
    game.touchDown({300, 200});
    for (float y = 200; y >= 140; y -= 10) game.touchMove({300 - (200 - y), y});
    game.touchMove(kClearTool);
    game.toBackground();
    game.toForeground();
    game.step();
    EXPECT_TRUE(book->hasPainted());
    EXPECT_EQ(book->toolIcon(4)->getOpacity(), 255);
    EXPECT_EQ(str(screen(300, 200)), "255,0,0,255");
    // Cancelled over the next-page button: no page turn.
    game.touchDown({780, 500});
    game.touchMove(kNext);
    game.toBackground();
    game.toForeground();
    game.step();
    EXPECT_EQ(book->pageNumber(), 1);
}

TEST_F(ColourBook, TheBackKeyLeavesAtOnce) {
    open();
    game.touchDown(kKnob);
    game.tracks().play2d("Other.mp3", true, 1);
    game.back();
    EXPECT_EQ(game.audio().effectsPlayed("Tap.mp3"), 3);  // the card's, the knob's and the back key's
    EXPECT_EQ(game.tracks().liveTrackCount(), 0);
    game.advance(0.25);
    EXPECT_EQ(game.sceneName(), "Loading_Screen");
}

// The pick texture's read: cleared to black and read under the last point
// through the GL-shaped read; the window is left as it was.
TEST_F(ColourBook, ThePickColourIsReadFromThePickTexture) {
    open();
    stroke({300, 300}, {400, 300});
    game.touchDown({350, 300});
    EXPECT_EQ(book->lastPoint(), Vec2(350, 300));
    book->CheckCaolorIMG();
    game.touchUp({350, 300});
    game.step();
    EXPECT_EQ(str(book->pickColour()), "0,0,0,0");
    EXPECT_EQ(str(screen(350, 300)), "255,0,0,255");
}

// Seed 1: the card, strokes in two colours, the eraser, a page turn and the camera.
TEST_F(ColourBook, TheSameTouchesLeaveTheSameState) {
    Random::seed(1);
    start();
    game.step(30);
    fixtures::expectState(game, "colour-start", 0x4c9721231b281d1d);
    game.tap(kCard);
    game.advance(0.5);
    stroke({300, 200}, {450, 260});
    game.tap(item(5));
    stroke({300, 400}, {600, 380});
    game.tap(kEraserTool);
    game.advance(0.3);
    stroke({350, 390}, {420, 390});
    fixtures::expectState(game, "colour-painted", 0x6a8bad5bba8efe52);
    game.tap(kNext);
    game.advance(0.4);
    game.tap(kCameraTool);
    game.advance(0.6);
    fixtures::expectState(game, "colour-next-page", 0xe0ed62ecdec27081);
}

} // namespace
