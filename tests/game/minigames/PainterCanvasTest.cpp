// The painter's set-up, its pictures and the canvas operations.
#include "PainterSupport.h"

#include "platform/core/Director.h"
#include "platform/events/EventListener.h"
#include "platform/gfx/RenderTexture.h"
#include "platform/gfx/Renderer.h"

using namespace platform;
using namespace paintertest;

namespace {

// Builds pictures from rows of text, hands them to a running painter layer and compares several
// views of the same pixel: the paint map, the picture map, the canvas texture, its uploaded bytes
// and the window. The fixture has already stepped its scene once when a test begins, so the layer
// is ready to take a fill. Creating, clearing, recolouring and patterning are checked straight
// after the call, while a fill is checked only after a game step, because the update completes it.
// Coordinates count from the bottom left, so the first text row of a picture has the highest y.
TEST_F(Painter, ItsSceneHoldsTheLayerReadyToPaint) {
    Scene* fresh = SpriteFloodFill::scene();
    // This has to stop the test on failure, because front() on an empty list of children is
    // undefined.
    ASSERT_EQ(fresh->getChildren().size(), 1u);
    auto* idle = dynamic_cast<SpriteFloodFill*>(fresh->getChildren().front());
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->isFillBusy()) << "until its first update";
    EXPECT_TRUE(idle->isDrawingEnabled());
    EXPECT_EQ(idle->colorIndex(), 1);
    EXPECT_EQ(idle->tapDelay(), 0.0f);

    // The running one has had its first update.
    EXPECT_FALSE(layer->isFillBusy());
    EXPECT_FALSE(layer->touchListener()->isSwallowTouches());
    EXPECT_TRUE(layer->touchListener()->isEnabled());
    Sprite* brush = layer->brushSprite();
    EXPECT_FALSE(brush->isVisible());
    EXPECT_EQ(brush->getLocalZOrder(), -1);
    EXPECT_EQ(brush->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(layer->brushColumns(), 1);
    EXPECT_EQ(layer->brushRunStart(0), 0) << "the white dot is inked";
    EXPECT_EQ(layer->brushRunCount(0), 1);
    EXPECT_EQ(layer->pictureWidth(), 0);
    EXPECT_EQ(layer->canvas(), nullptr);

    // The colour ramps, entries 1 to 1200.
    struct Entry {
        int index;
        Color4B color;
    } entries[] = {
        {0, {0, 0, 0, 0}},          {1, {27, 25, 25, 255}},     {100, {225, 25, 25, 255}},
        {101, {225, 27, 25, 255}},  {550, {25, 25, 125, 255}},  {701, {225, 253, 27, 255}},
        {850, {125, 75, 225, 255}}, {1001, {25, 27, 27, 255}},  {1200, {25, 25, 25, 255}},
        {1201, {0, 0, 0, 0}},       {1249, {0, 0, 0, 0}},
    };
    // The expected ramps rise by 2 an entry: red is 25 + 2 × 1 = 27 at entry 1 and 25 + 2 × 100 =
    // 225 at entry 100, then green starts at 27 in entry 101. Entries 0 and 1201 lie just outside
    // the ramps and must read as fully transparent.
    for (const Entry& e : entries) EXPECT_EQ(layer->multiColor(e.index), e.color) << e.index;
}

// A pixel turns black only when no channel exceeds 79, so (80, 0, 0) and (79, 200, 0) both become
// white. Alpha must not enter the test: white at alpha 40 scaled by its coverage would be 255 × 40
// / 255 = 40, which would wrongly count as dark.
TEST_F(Painter, ABlackAndWhitePictureSplitsAtSeventyNineAndSoftEdgesKeepTheirColour) {
    // Columns left to right: dark grey, dark red, green-ish, a faint white
    // edge, a half-covered black edge. Two rows.
    declareArt("bw.png", {"abcde", "abcde"},
               withLegend({{'a', {79, 79, 79, 255}},
                           {'b', {80, 0, 0, 255}},
                           {'c', {79, 200, 0, 255}},
                           {'d', {255, 255, 255, 40}},
                           {'e', {0, 0, 0, 128}}}));
    makeBlackAndWhite("bw.png");
    ASSERT_EQ(layer->pictureWidth(), 5);
    ASSERT_EQ(layer->pictureHeight(), 2);
    // The canvas size stays 1024 by 768 even though this picture is 5 by 2, so it cannot serve as
    // the picture's bounds.
    EXPECT_EQ(layer->canvasSize(), Size(1024, 768));
    const Color4B black(0, 0, 0, 255), white(255, 255, 255, 255);
    const Color4B want[5] = {black, white, white, white, black};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_EQ(layer->paintAt(x, y), want[x]) << str(layer->paintAt(x, y));
            EXPECT_EQ(layer->pictureAt(x, y), want[x]);
            // The canvas shows nothing until painted: the paint's colour, alpha 0.
            EXPECT_EQ(canvasAt(x, y), Color4B(want[x].r, want[x].g, want[x].b, 0));
        }
    EXPECT_EQ(layer->paintAt(5, 0), Color4B()) << "beyond the picture";
    EXPECT_EQ(layer->brushColor(), Color4B(255, 50, 50, 255));

    // The clean picture comes back opaque.
    layer->clearTexture();
    EXPECT_EQ(canvasAt(1, 1), white);
    EXPECT_EQ(shownAt(0, 0), black);
    // This reverses clearTexture for the canvas: the pixel keeps its white but returns to alpha 0,
    // ready to be revealed by paint.
    layer->Refresh_Texture();
    EXPECT_EQ(canvasAt(1, 1), Color4B(255, 255, 255, 0));
}

TEST_F(Painter, AColourPictureKeepsItsColoursUnpaintedUntilColoured) {
    declareArt("colour.png", {"rrgg", "rrgg", "##gg"},
               withLegend({{'r', {200, 30, 30, 255}}, {'g', {30, 200, 30, 255}}}));
    makeColour("colour.png");
    // Alpha in the paint map marks whether a pixel has been painted, so a fresh colour picture
    // holds its real colours at alpha 0.
    EXPECT_EQ(layer->paintAt(0, 2), Color4B(200, 30, 30, 0)) << "the top row, red";
    EXPECT_EQ(layer->paintAt(0, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(layer->pictureAt(3, 0), Color4B(30, 200, 30, 0));

    // Nothing is painted yet, so nothing is recoloured.
    layer->ChangeColorWithColor(Color4B(200, 30, 30, 255), Color4B(1, 2, 3, 255));
    EXPECT_EQ(layer->paintAt(0, 2), Color4B(200, 30, 30, 0));

    // Painted by a fill, the red region recolours as a whole.
    layer->fillFromPoint(Vec2(0.5f, 2.5f), Color4B(10, 100, 250, 255));
    game.step();
    EXPECT_EQ(layer->paintAt(1, 1), Color4B(10, 100, 250, 255));
    // The colour to replace is given with alpha 0 although the painted pixels hold 255, which
    // shows that the match ignores the alpha passed in. No step follows, so the recolouring must
    // reach both the map and the uploaded canvas within the call.
    layer->ChangeColorWithColor(Color4B(10, 100, 250, 0), Color4B(250, 250, 0, 255));
    // Rows 1 and 2 are the two upper text rows, where columns 0 and 1 are red; row 0 holds the
    // black pixels below them.
    for (int x = 0; x < 2; ++x)
        for (int y = 1; y < 3; ++y) {
            EXPECT_EQ(layer->paintAt(x, y), Color4B(250, 250, 0, 255));
            EXPECT_EQ(shownAt(x, y), Color4B(250, 250, 0, 255));
        }
    EXPECT_EQ(layer->paintAt(2, 1), Color4B(30, 200, 30, 0)) << "another colour";

    // Cleared, the colours come back unpainted.
    layer->clearTexture();
    EXPECT_EQ(layer->paintAt(1, 1), Color4B(200, 30, 30, 0));
    EXPECT_EQ(canvasAt(1, 1), Color4B(200, 30, 30, 0));
}

TEST_F(Painter, TheCanvasShowsUprightAtTheLayersOrigin) {
    declareArt("upright.png", {"##..", "....", "...."});
    makeBlackAndWhite("upright.png");
    // A new canvas has alpha 0 throughout, so without this the window would have no picture to
    // show.
    layer->clearTexture();
    // The window's pixels come from a drawn frame, so one has to run before they are read.
    game.step();
    Renderer& r = Renderer::instance();
    // The picture's top-left black pixels are at the top of its 3 rows.
    EXPECT_EQ(r.windowPixel(0, 2), Color4B(0, 0, 0, 255));
    EXPECT_EQ(r.windowPixel(1, 2), Color4B(0, 0, 0, 255));
    EXPECT_EQ(r.windowPixel(0, 0), Color4B(255, 255, 255, 255));
    EXPECT_EQ(r.windowPixel(3, 2), Color4B(255, 255, 255, 255));
    EXPECT_EQ(layer->paintAt(0, 2), Color4B(0, 0, 0, 255));
}

TEST_F(Painter, AChangedPictureSplitsAtNinetyNineAndRecordsItsColour) {
    declareArt("first.png", {"....", "....", "....", "...."});
    makeBlackAndWhite("first.png");
    declareArt("second.png", {"abab", "abab", "abab", "abab"},
               withLegend({{'a', {99, 99, 99, 255}}, {'b', {100, 0, 0, 255}}}));
    declareArt("mark.png", {"##", "##"});  // laid over the picture's centre
    layer->Change_Picture("second.png", "mark.png", Color4B(5, 6, 7, 255));
    EXPECT_EQ(layer->colorHistoryCount(), 1);
    EXPECT_EQ(layer->colorHistory(0), Color4B(5, 6, 7, 255));
    const Color4B black(0, 0, 0, 255), white(255, 255, 255, 255);
    EXPECT_EQ(layer->paintAt(0, 0), black) << "99 is dark";
    EXPECT_EQ(layer->paintAt(1, 0), white) << "100 is not";
    EXPECT_EQ(layer->paintAt(3, 3), white);
    // Column 1 is the (100, 0, 0) one and would be white by itself, so black here can only come
    // from the mark. A 2 by 2 mark centred on a 4 by 4 picture starts at (4 - 2) / 2 = 1 and
    // covers columns and rows 1 and 2.
    EXPECT_EQ(layer->paintAt(1, 1), black) << "under the mark";
    EXPECT_EQ(layer->paintAt(1, 2), black);
    EXPECT_EQ(layer->paintAt(3, 2), white);
    EXPECT_EQ(layer->pictureAt(1, 0), white);
    EXPECT_EQ(canvasAt(1, 0), white) << "written to the canvas opaque";
    EXPECT_EQ(shownAt(1, 1), black);
}

// The canvas alpha decides what a pattern touches: alpha 0 means unpainted and is skipped, and
// black outlines are skipped whatever their alpha. The outline is set to 100 and the paint to 90
// so that any rewrite to 255 shows up.
TEST_F(Painter, APatternLeavesOutlinesAndUnpaintedPixelsAndParksTheBrush) {
    declareArt("field.png", {"....#...", "....#...", "....#..."});
    makeBlackAndWhite("field.png");
    declareArt("dots.png", {"pqpqpqpq", "pqpqpqpq", "pqpqpqpq"},
               withLegend({{'p', {200, 60, 70, 255}}, {'q', {10, 20, 30, 255}}}));
    // The outline shown at alpha 100; the left region painted, then faded to 90.
    layer->ChangeColorWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 100));
    layer->fillFromPoint(Vec2(0.5f, 0.5f), Color4B(0, 255, 0, 255));
    game.step(2);
    // Fading comes after the fill has finished, since the fill itself writes the paint at alpha
    // 255.
    layer->ChangeColorWithColor(Color4B(0, 255, 0, 255), Color4B(0, 255, 0, 90));
    ASSERT_EQ(canvasAt(0, 0), Color4B(0, 255, 0, 90));
    ASSERT_EQ(canvasAt(4, 1), Color4B(0, 0, 0, 100));

    layer->change_color(Color4B(9, 8, 7, 255));
    layer->Change_Texture("dots.png");
    EXPECT_EQ(layer->colorHistoryCount(), 1);
    EXPECT_EQ(layer->colorHistory(0), Color4B(9, 8, 7, 255)) << "the brush colour is recorded";
    EXPECT_EQ(layer->brushSprite()->getPosition(), Vec2(1800, 1800));
    // The pattern is kept without its red, so the paint takes alpha 255.
    EXPECT_EQ(layer->patternAt(0, 0), Color4B(0, 60, 70, 255));
    EXPECT_EQ(layer->patternAt(1, 0), Color4B(0, 20, 30, 255));
    EXPECT_EQ(canvasAt(0, 0), Color4B(0, 255, 0, 255)) << "painted";
    EXPECT_EQ(canvasAt(3, 2), Color4B(0, 255, 0, 255));
    EXPECT_EQ(canvasAt(4, 1), Color4B(0, 0, 0, 100)) << "an outline";
    EXPECT_EQ(canvasAt(6, 1), Color4B(255, 255, 255, 0)) << "unpainted";
    EXPECT_EQ(shownAt(3, 2), Color4B(0, 255, 0, 255));
}

TEST_F(Painter, TheColourHistoryStopsAtItsThousandthColour) {
    declareArt("tiny.png", {"..", ".."});
    makeBlackAndWhite("tiny.png");
    declareArt("plain.png", {"..", ".."});
    layer->Change_Texture("plain.png");
    // Counted after the first pattern is in place, so the figure already includes whatever one
    // pattern adds and must not grow in the loop.
    size_t children = layer->getChildren().size();
    // The call above took entry 0, so passes 1 to 999 fill the remaining places and passes 1000 to
    // 1004 are turned away. Those five refusals must log a single message between them.
    for (int i = 1; i < 1005; ++i) {
        // Splitting i over two channels gives each pass its own colour, which one byte could not
        // do past 255. For i = 999 it is red 999 % 256 = 231 and green 999 / 256 = 3.
        layer->change_color(Color4B(static_cast<uint8_t>(i % 256), static_cast<uint8_t>(i / 256), 1, 255));
        layer->Change_Texture("plain.png");
    }
    EXPECT_EQ(layer->colorHistoryCount(), 1000);
    EXPECT_EQ(layer->colorHistory(999), Color4B(999 % 256, 999 / 256, 1, 255)) << "the thousandth is the last kept";
    EXPECT_EQ(layer->colorHistory(1), Color4B(1, 0, 1, 255));
    EXPECT_EQ(game.log().count("colour history is full"), 1);
    EXPECT_EQ(layer->getChildren().size(), children) << "each pattern replaces the one before";
}

TEST_F(Painter, ANewPictureReplacesTheOldCanvasAndItsTargets) {
    declareArt("big.png", {"........", "........", "........", "........", "........", "........"});
    makeBlackAndWhite("big.png");
    layer->Change_Texture("big.png");  // makes the pattern target
    layer->fillFromPoint(Vec2(1, 1), Color4B(255, 0, 0, 255));
    game.step();
    game.step();
    // Pixel (6, 5) lies inside the 8 by 6 picture but outside the 3 by 3 one that follows, so any
    // red left there later would belong to the old canvas.
    ASSERT_EQ(Renderer::instance().windowPixel(6, 5), Color4B(255, 0, 0, 255)) << "the old canvas is painted";

    declareArt("small.png", {"...", "...", "..."});
    makeBlackAndWhite("small.png");
    game.step();
    EXPECT_EQ(layer->pictureWidth(), 3);
    EXPECT_NE(Renderer::instance().windowPixel(6, 5), Color4B(255, 0, 0, 255)) << "nothing of the old canvas shows";
    EXPECT_EQ(layer->paintAt(6, 5), Color4B()) << "the maps start from empty";

    int canvases = 0, targets = 0;
    for (Node* n : layer->getChildren()) {
        // The canvas is recognised by its MutableTexture, which keeps the template sprites on the
        // same layer out of the count.
        if (auto* s = dynamic_cast<Sprite*>(n)) canvases += dynamic_cast<MutableTexture*>(s->getTexture()) != nullptr;
        targets += dynamic_cast<RenderTexture*>(n) != nullptr;
    }
    EXPECT_EQ(canvases, 1);
    // A third target would mean that the pattern target made for the old picture had outlived it.
    EXPECT_EQ(targets, 2) << "the new picture's and the brush's";
    EXPECT_EQ(layer->canvasSprite()->getTexture(), layer->canvas());
}

TEST_F(Painter, APictureLargerThanTheMapsIsClippedToThem) {
    Image::declareSolid("huge.png", 1300, 800, 255, 255, 255, 255);
    makeBlackAndWhite("huge.png");
    EXPECT_EQ(layer->pictureWidth(), 1249);
    EXPECT_EQ(layer->pictureHeight(), 769);
    EXPECT_EQ(game.log().count("larger than 1249 x 769; clipped"), 1);
    EXPECT_EQ(layer->canvas()->getPixelsWide(), 1249);
    // Filling and painting its farthest pixels stays inside the maps.
    layer->setContentSize(Size(1300, 800));
    // The last pixel of the clipped picture is (1249 - 1, 769 - 1) = (1248, 768). The fill starts
    // there and must also reach (0, 0), so it crosses the whole map.
    layer->fillFromPoint(Vec2(1248, 768), Color4B(0, 0, 255, 255));
    game.step();
    EXPECT_EQ(layer->paintAt(1248, 768), Color4B(0, 0, 255, 255));
    EXPECT_EQ(layer->paintAt(0, 0), Color4B(0, 0, 255, 255));
    EXPECT_EQ(layer->paintAt(1249, 100), Color4B()) << "the column beyond is not the picture's";
    layer->change_color(Color4B(255, 0, 0, 255));
    // The stroke runs along the top row from column 1237 to 1290, past the last valid column,
    // 1248. It must paint up to the edge, as column 1245 shows, without writing beyond it.
    moveFinger(Vec2(1237.5f, 768.5f), Vec2(1290.5f, 768.5f));
    EXPECT_EQ(layer->paintAt(1245, 768), Color4B(255, 0, 0, 255));
    // The column beyond the picture holds nothing, which strokes take as an outline.
    EXPECT_EQ(layer->paintAt(1249, 768), Color4B());
    EXPECT_TRUE(game.log().contains("RGB_MAIN"));
}

} // namespace
