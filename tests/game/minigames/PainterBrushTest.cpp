// The brush under the finger: stamps along the path, never on outlines; and
// the stencil map with its point tests.
#include "PainterSupport.h"

#include "platform/core/Director.h"
#include "platform/events/EventListener.h"
#include "platform/gfx/RenderTexture.h"

using namespace platform;
using namespace paintertest;

namespace {

const Color4B kWhite(255, 255, 255, 255);
const Color4B kBrush(255, 50, 50, 255);  // the brush colour of a new picture

// Four bytes a pixel in R, G, B, A order, so a 3 x 3 picture comes out as 36 bytes.
std::vector<uint8_t> solid(int w, int h, Color4B c) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return px;
}

// The painted pixels of a w x h picture, as "x,y" in order.
std::vector<std::string> painted(const SpriteFloodFill* layer, int w, int h) {
    // Whatever differs from white counts as painted, outlines included, so the list tells the
    // brush's work only on an all-white sheet. Rows are the outer loop, so expected lists must run
    // row by row, x rising within each row.
    std::vector<std::string> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (layer->paintAt(x, y) != kWhite) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

// Half-pixel finger positions make the box come out on whole pixels: 10.5 less half the 3-pixel
// brush is 9, so the stamp covers 9 to 11 both ways.
TEST_F(Painter, ATapPaintsOneStampOnReleaseCentredOnTheFinger) {
    reopenWithBrush(3, 3, solid(3, 3, kWhite));
    Image::declareSolid("sheet.png", 20, 20, 255, 255, 255, 255);
    makeBlackAndWhite("sheet.png");
    game.touchDown(Vec2(10.5f, 10.5f));
    EXPECT_TRUE(painted(layer, 20, 20).empty()) << "nothing until the finger lifts";
    game.touchUp(Vec2(10.5f, 10.5f));
    EXPECT_EQ(painted(layer, 20, 20), (std::vector<std::string>{"9,9", "10,9", "11,9", "9,10", "10,10", "11,10",
                                                                 "9,11", "10,11", "11,11"}));
    EXPECT_EQ(layer->paintAt(10, 10), kBrush);
    EXPECT_EQ(shownAt(9, 11), kBrush) << "uploaded";
    // The index starts at 1, so one release gives 1 + 3 = 4.
    EXPECT_EQ(layer->colorIndex(), 4) << "three on a release";
    EXPECT_EQ(layer->touchPoint(), Vec2(10.5f, 10.5f));
}

// The fixture's own brush marks a single pixel here, so each entry in the lists is one stamp.
// After the stamp at 8 the next would fall at 12, beyond the 10-pixel move, which is why pixel 20
// waits for the release.
TEST_F(Painter, AMoveStampsEveryFourPixelsAndLeavesItsEndToTheRelease) {
    Image::declareSolid("sheet.png", 40, 30, 255, 255, 255, 255);
    makeBlackAndWhite("sheet.png");
    game.touchDown(Vec2(10.5f, 20.5f));
    game.touchMove(Vec2(20.5f, 20.5f));  // 10 pixels: stamps at 0, 4 and 8
    EXPECT_EQ(painted(layer, 40, 30), (std::vector<std::string>{"10,20", "14,20", "18,20"}));
    EXPECT_EQ(layer->colorIndex(), 2) << "one step on the stamp at 0";
    EXPECT_EQ(shownAt(14, 20), kBrush);
    game.touchUp(Vec2(20.5f, 20.5f));
    EXPECT_EQ(painted(layer, 40, 30), (std::vector<std::string>{"10,20", "14,20", "18,20", "20,20"}));

    // A move of a pixel paints nothing, and still uploads.
    game.touchDown(Vec2(5.5f, 5.5f));
    // The canvas version is the only trace of an upload that changes no pixel, so it is taken
    // after the touch goes down and compared after the move.
    uint64_t uploads = layer->canvas()->getVersion();
    game.touchMove(Vec2(6.5f, 5.5f));
    EXPECT_EQ(layer->paintAt(5, 5), kWhite);
    EXPECT_GT(layer->canvas()->getVersion(), uploads);
    game.touchUp(Vec2(6.5f, 5.5f));

    // A pixel that has the brush's colour already is not written again.
    layer->change_color(Color4B(10, 20, 30, 0));
    // Alpha 0 marks the first writing. The second colour differs from it in alpha alone, so a
    // pixel written again would show 255. Both the release and the stroke go over (2, 2), as each
    // has to leave it alone.
    liftFinger(Vec2(2.5f, 2.5f));
    ASSERT_EQ(layer->paintAt(2, 2), Color4B(10, 20, 30, 0));
    layer->change_color(Color4B(10, 20, 30, 255));
    liftFinger(Vec2(2.5f, 2.5f));
    moveFinger(Vec2(2.5f, 2.5f), Vec2(2.5f, 6.5f));
    EXPECT_EQ(layer->paintAt(2, 2), Color4B(10, 20, 30, 0));
    // The move is 4 pixels long, yet only its start is stamped. moveFinger leaves no release stamp
    // at the end point, which the outline test below relies on too.
    EXPECT_EQ(layer->paintAt(2, 6), kWhite) << "the end of the move";
}

TEST_F(Painter, AStrokeAcrossAnOutlineLeavesItAndLogsEachStampThatMeetsIt) {
    reopenWithBrush(3, 3, solid(3, 3, kWhite));
    declareArt("line.png", {"....#.......", "....#.......", "....#......."});
    makeBlackAndWhite("line.png");
    // The finger at 0.5, 4.5 and 8.5 less 1.5 gives boxes over columns -1 to 1, 3 to 5 and 7 to 9.
    // Columns 2, 6 and 10 are the gaps between stamps, and 11 would belong to the unstamped end at
    // 12.5. Column -1 is off the picture and must do no harm to the rest of its box.
    moveFinger(Vec2(0.5f, 1.5f), Vec2(12.5f, 1.5f));  // boxes at -1, 3 and 7
    for (int y = 0; y < 3; ++y) {
        SCOPED_TRACE(y);
        for (int x : {0, 1, 3, 5, 7, 8, 9}) EXPECT_EQ(layer->paintAt(x, y), kBrush) << x;
        for (int x : {2, 6, 10, 11}) EXPECT_EQ(layer->paintAt(x, y), kWhite) << x;
        EXPECT_EQ(layer->paintAt(4, y), Color4B(0, 0, 0, 255)) << "the outline";
    }
    // The middle box meets three outline pixels, one in each row, but the line is logged once for
    // the stamp and not once a pixel.
    EXPECT_EQ(game.log().count("RGB_MAIN"), 1) << "the one stamp on the outline";
}

TEST_F(Painter, TheColourIndexWrapsAfterElevenEightyNine) {
    Image::declareSolid("sheet.png", 60, 10, 255, 255, 255, 255);
    makeBlackAndWhite("sheet.png");
    // From 1, 396 releases of three steps reach 1 + 1188 = 1189. They all land on one pixel,
    // because only the count matters.
    for (int i = 0; i < 396; ++i) liftFinger(Vec2(1.5f, 1.5f));
    ASSERT_EQ(layer->colorIndex(), 1189) << "releases add three, unwrapped";
    // On a stroke the index steps every 20 pixels, not at every stamp, so this 30-pixel move steps
    // twice.
    moveFinger(Vec2(10.5f, 5.5f), Vec2(40.5f, 5.5f));  // steps at 0 and 20
    EXPECT_EQ(layer->colorIndex(), 1) << "1189, 1190, then 1";
}

TEST_F(Painter, StampsAtTheFarCornerStayOnTheCanvas) {
    reopenWithBrush(3, 3, solid(3, 3, kWhite));
    Image::declareSolid("sheet.png", 8, 6, 255, 255, 255, 255);
    makeBlackAndWhite("sheet.png");
    liftFinger(Vec2(7.5f, 5.5f));  // the box covers columns 6 to 8, rows 4 to 6
    EXPECT_EQ(layer->paintAt(7, 5), kBrush);
    EXPECT_EQ(layer->paintAt(6, 4), kBrush);
    // paintAt answers the default colour for a point past the picture, whose last column is 7 and
    // last row 5.
    EXPECT_EQ(layer->paintAt(8, 5), Color4B()) << "on release nothing beyond the canvas";
    EXPECT_EQ(layer->paintAt(7, 6), Color4B());
    moveFinger(Vec2(7.5f, 5.5f), Vec2(9.5f, 7.5f));
    EXPECT_EQ(layer->paintAt(8, 6), Color4B()) << "beyond the picture is black, an outline to a stroke";
}

TEST_F(Painter, TheBrushSizeIsSetNotMultipliedAndAnyWidthIsKept) {
    reopenWithBrush(10, 10, solid(10, 10, kWhite));
    EXPECT_EQ(layer->brushColumns(), 10);
    // Called twice on purpose: a scale multiplied onto the last one would give 40 columns instead
    // of 20.
    layer->setBrushSize(2, 2);
    layer->setBrushSize(2, 2);
    EXPECT_EQ(layer->brushSprite()->getBoundingBox().size, Size(20, 20));
    EXPECT_EQ(layer->brushColumns(), 20);
    // The brush is kept by column, as the first inked row and the number of inked rows from there.
    // Column 19 is the last one, full from top to bottom.
    EXPECT_EQ(layer->brushRunStart(19), 0);
    EXPECT_EQ(layer->brushRunCount(19), 20);

    // Wider than 200 columns.
    layer->setBrushSize(25, 1);
    ASSERT_EQ(layer->brushColumns(), 250);
    EXPECT_EQ(layer->brushRunCount(249), 10);
    Image::declareSolid("sheet.png", 600, 200, 255, 255, 255, 255);
    makeBlackAndWhite("sheet.png");
    // Half of 250 is 125 and half of 10 is 5, so the box takes columns 175 to 424 and rows 95 to
    // 104. The checks sit on its first and last pixels and just outside them.
    liftFinger(Vec2(300.5f, 100.5f));  // the box from (175.5, 95.5)
    EXPECT_EQ(layer->paintAt(175, 95), kBrush);
    EXPECT_EQ(layer->paintAt(424, 104), kBrush) << "the last column";
    EXPECT_EQ(layer->paintAt(425, 100), kWhite);
    EXPECT_EQ(layer->paintAt(300, 105), kWhite);

    // Parked off screen by a pattern, the brush still rasterises whole.
    layer->Change_Texture("sheet.png");
    layer->setBrushSize(1, 1);
    EXPECT_EQ(layer->brushColumns(), 10);
    EXPECT_EQ(layer->brushRunCount(0), 10);
}

TEST_F(Painter, ABrushsSoftEdgeIsInkedByItsColour) {
    // A faint white rim, a solid middle, nothing.
    reopenWithBrush(3, 1, {255, 255, 255, 20, 255, 255, 255, 255, 0, 0, 0, 0});
    EXPECT_EQ(layer->brushRunCount(0), 1) << "faint but white";
    EXPECT_EQ(layer->brushRunCount(1), 1);
    // A column without ink has start -1 and count 0, so a start must not be used as a row before
    // the count is looked at.
    EXPECT_EQ(layer->brushRunStart(2), -1);
    EXPECT_EQ(layer->brushRunCount(2), 0);
}

TEST_F(Painter, WithDrawingOffTouchesMoveTheFingerOnly) {
    Image::declareSolid("sheet.png", 40, 30, 255, 255, 255, 255);
    makeBlackAndWhite("sheet.png");
    layer->setEnabledDrawing(false);
    uint64_t uploads = layer->canvas()->getVersion();
    // A drag with drawing on would upload even where it paints nothing, and its release would add
    // three to the index. Here both must stay as they were while the touch point still follows.
    game.drag(Vec2(5.5f, 5.5f), Vec2(30.5f, 20.5f), 0.2);
    EXPECT_TRUE(painted(layer, 40, 30).empty());
    EXPECT_EQ(layer->canvas()->getVersion(), uploads);
    EXPECT_EQ(layer->touchPoint(), Vec2(30.5f, 20.5f));
    EXPECT_EQ(layer->colorIndex(), 1);
}

// --- the stencil ---------------------------------------------------------------

TEST_F(Painter, TheStencilPointSetsTheRectAndTheOffsets) {
    Rect r(100, 200, 300, 400);
    layer->setStencilPoint(Vec2(400, 512), r);
    // The offset is the distance past (384, 512): 400 - 384 = 16 across and 512 - 512 = 0 up.
    EXPECT_EQ(layer->stencilOffsetX(), 16);
    EXPECT_EQ(layer->stencilOffsetY(), 0);
    // The rect is drawn in by 5 at the left, right and bottom, while its top stays at 600: 205 +
    // 395.
    EXPECT_EQ(layer->stencilRect().origin, Vec2(105, 205));
    EXPECT_EQ(layer->stencilRect().size, Size(290, 395));
    layer->setStencilPoint(Vec2(384, 600), r);
    EXPECT_EQ(layer->stencilOffsetX(), 16) << "exactly 384 keeps it";
    EXPECT_EQ(layer->stencilOffsetY(), 88);
    // Below 384 the x offset goes back to 0, whereas exactly on the mark the old value stays, as y
    // at 512 keeps its 88. The calls therefore depend on their order.
    layer->setStencilPoint(Vec2(383.5f, 512), r);
    EXPECT_EQ(layer->stencilOffsetX(), 0);
    EXPECT_EQ(layer->stencilOffsetY(), 88);

    // Until a point inside the rect is tested, nothing passes.
    EXPECT_FALSE(layer->checkStencilCondition(200, 300));
    // isDrawInsideStencil also remembers: the first point found inside sets a flag that
    // isInsideStencil reports, and from then on points outside pass as well. The order of these
    // checks is part of the test.
    EXPECT_FALSE(layer->isDrawInsideStencil(50, 50));
    EXPECT_FALSE(layer->isInsideStencil());
    EXPECT_TRUE(layer->isDrawInsideStencil(200, 300)) << "inside, below the rect's top less 30";
    EXPECT_TRUE(layer->isInsideStencil());
    // The top is 600, so the limit is 570 and 580 fails, even though the flag is already set.
    EXPECT_FALSE(layer->isDrawInsideStencil(200, 580)) << "within 30 of the top";
    EXPECT_TRUE(layer->isDrawInsideStencil(50, 50)) << "outside, once inside was seen";
    EXPECT_TRUE(layer->checkStencilCondition(200, 300));
}

TEST_F(Painter, TheStencilMapSpansTheWindowAndAnswersEmptyBeyondIt) {
    // 1000 x 100, transparent but for its top-right corner (20 x 10).
    std::vector<uint8_t> px(1000 * 100 * 4, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 980; x < 1000; ++x) {
            // Row 0 of the declared pixels is the top of the picture, while stencilAt counts y
            // upwards, so these first ten rows are read back at the highest y values.
            uint8_t* p = &px[(static_cast<size_t>(y) * 1000 + x) * 4];
            p[0] = 40, p[1] = 80, p[2] = 160, p[3] = 255;
        }
    Image::declare("stencil.png", 1000, 100, px);

    // Before a picture, the stencil reads nothing.
    layer->ReadStencilData("stencil.png", 1, Vec2(9, 9));
    EXPECT_EQ(layer->stencilAt(1000, 430), Color4B());

    Image::declareSolid("sheet.png", 40, 30, 255, 255, 255, 255);
    makeBlackAndWhite("sheet.png");
    layer->ReadStencilData("stencil.png", 1, Vec2(9, 9));
    // Centred in the window: x 12 to 1011, y 334 to 433, the corner at the top right.
    EXPECT_EQ(layer->stencilAt(1000, 430), Color4B(40, 80, 160, 255));
    // Columns 980 to 999 shift by 12 to 992 to 1011, and the ten top rows become y 424 to 433.
    // This is the corner's lowest, rightmost pixel, and 991 below is the first column left of it.
    EXPECT_EQ(layer->stencilAt(1011, 424), Color4B(40, 80, 160, 255));
    EXPECT_EQ(layer->stencilAt(1000, 340), Color4B()) << "the bottom of the picture is clear";
    EXPECT_EQ(layer->stencilAt(991, 430), Color4B());

    layer->setStencilPoint(Vec2(384, 512), Rect(0, 0, 1024, 768));
    // This first inside point sets the flag. Without it the later checks would be false whatever
    // the stencil holds.
    EXPECT_TRUE(layer->isDrawInsideStencil(500, 500));
    EXPECT_FALSE(layer->checkStencilCondition(1000, 430)) << "on the stencil";
    EXPECT_FALSE(layer->isDrawInsideStencil(1005, 428));
    EXPECT_TRUE(layer->checkStencilCondition(1000, 600));
    // One point lies off the left, one off the right, one off the top and one off both. Each must
    // count as clear, not as blocked.
    for (Vec2 far : {Vec2(-5, 10), Vec2(5000, 10), Vec2(10, 2000), Vec2(1250, 769)})
        EXPECT_TRUE(layer->checkStencilCondition(static_cast<int>(far.x), static_cast<int>(far.y))) << far.x;

    // Read again: one stencil sprite and one target, not two.
    int stencils = 0, windowTargets = 0;
    for (Node* n : layer->getChildren()) {
        stencils += n->getTag() == SpriteFloodFill::kStencilTag;
        // A width of 1024, the window's, picks out the stencil's target from the layer's other
        // children.
        if (auto* rt = dynamic_cast<RenderTexture*>(n)) windowTargets += rt->getSprite()->getContentSize().width == 1024;
    }
    EXPECT_EQ(stencils, 1);
    EXPECT_EQ(windowTargets, 1);
}

TEST_F(Painter, ReadingAStencilTurnsTouchesOffForTheTapDelay) {
    Image::declareSolid("sheet.png", 40, 30, 255, 255, 255, 255);
    makeBlackAndWhite("sheet.png");
    Image::declareSolid("stencil.png", 10, 10, 0, 0, 0, 0);
    layer->setTapDelay(0.5f);
    layer->ReadStencilData("stencil.png", 1, Vec2());
    EXPECT_FALSE(layer->touchListener()->isEnabled());
    game.tap(20.5f, 20.5f);
    EXPECT_EQ(layer->paintAt(20, 20), kWhite) << "the tap is not heard";
    // At 60 frames a second the delay is 30 frames. The tap has used two of them, so this stops
    // one frame short, and the two steps after it go past the end.
    game.step(27);  // 29 frames in all
    EXPECT_FALSE(layer->touchListener()->isEnabled());
    game.step(2);
    EXPECT_TRUE(layer->touchListener()->isEnabled()) << "after 0.5 s";
    game.tap(20.5f, 20.5f);
    EXPECT_EQ(layer->paintAt(20, 20), kBrush);
}

} // namespace
