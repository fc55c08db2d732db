// The scanline fill: a tap colours exactly the region of one colour around
// it, finished by the next frame's update.
#include "PainterSupport.h"

using namespace platform;
using namespace paintertest;

namespace {

// Three white regions between black outlines: A inside a box with a block in
// it, B along the bottom and up a corridor, C in the top-left corner.
const std::vector<std::string> kRegions = {
    "CCCC#BBBBBBB",  // y 7
    "CCCC#B######",  // y 6
    "CCCC#B#AAAA#",  // y 5
    "CCCC#B#A##A#",  // y 4
    "CCCC#B#A#AA#",  // y 3
    "#####B#AAAA#",  // y 2
    "BBBBBB######",  // y 1
    "BBBBBBBBBBBB",  // y 0
};
const Color4B kWhite(255, 255, 255, 255);
const Color4B kBlack(0, 0, 0, 255);

char regionAt(int x, int y) { return kRegions[static_cast<size_t>(7 - y)][static_cast<size_t>(x)]; }

class Fill : public Painter {
protected:
    void SetUp() override {
        Painter::SetUp();
        declareArt("regions.png", kRegions, withLegend({{'A', kWhite}, {'B', kWhite}, {'C', kWhite}}));
        makeBlackAndWhite("regions.png");
    }
    // Every pixel: the colour of its region, black on outlines; the canvas
    // shows the filled regions only (the rest has alpha 0).
    void expectRegions(const std::map<char, Color4B>& colours) {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                char r = regionAt(x, y);
                Color4B want = r == '#' ? kBlack : colours.count(r) ? colours.at(r) : kWhite;
                EXPECT_EQ(layer->paintAt(x, y), want) << x << "," << y << " in " << r << ": " << str(layer->paintAt(x, y));
                EXPECT_EQ(shownAt(x, y), colours.count(r) ? want : Color4B(0, 0, 0, 0)) << x << "," << y;
            }
    }
};

TEST_F(Fill, ATapColoursExactlyItsRegionByTheNextUpdate) {
    const Color4B red(230, 20, 20, 255), green(20, 200, 40, 255);
    ASSERT_FALSE(layer->isFillBusy());
    uint64_t uploads = layer->canvas()->getVersion();

    layer->fillFromPoint(Vec2(7.5f, 5.5f), red);
    EXPECT_TRUE(layer->isFillBusy());
    // Only the seed's run so far, and nothing uploaded.
    for (int x = 7; x <= 10; ++x) EXPECT_EQ(layer->paintAt(x, 5), red) << x;
    EXPECT_EQ(layer->paintAt(7, 4), kWhite);
    EXPECT_EQ(layer->canvas()->getVersion(), uploads);
    layer->fillFromPoint(Vec2(0.5f, 0.5f), green);  // while busy: ignored
    EXPECT_EQ(layer->brushColor(), red);

    game.step();
    expectRegions({{'A', red}});
    EXPECT_GT(layer->canvas()->getVersion(), uploads);
    EXPECT_TRUE(layer->isFillBusy()) << "until the update after";
    layer->fillFromPoint(Vec2(0.5f, 0.5f), green);
    EXPECT_EQ(layer->paintAt(0, 0), kWhite) << "still ignored";
    game.step();
    EXPECT_FALSE(layer->isFillBusy());

    // Along the bottom row and the left edge, up the corridor; not into C.
    layer->fillFromPoint(Vec2(0.5f, 0.5f), green);
    game.step(2);
    expectRegions({{'A', red}, {'B', green}});

    // A region filled with its own colour repaints it and ends.
    layer->fillFromPoint(Vec2(3.5f, 7.5f), kWhite);
    game.step(2);
    EXPECT_FALSE(layer->isFillBusy());
    expectRegions({{'A', red}, {'B', green}, {'C', kWhite}});
}

TEST_F(Fill, TheSeedsRunTakesTheTappedColourAndTheRestTheBrushColourAtTheUpdate) {
    const Color4B red(230, 20, 20, 255), blue(20, 20, 230, 255);
    layer->fillFromPoint(Vec2(7.5f, 3.5f), red);  // the run (7, 3) alone
    layer->change_color(blue);
    game.step();
    EXPECT_EQ(layer->paintAt(7, 3), red);
    EXPECT_EQ(layer->paintAt(7, 4), blue);
    EXPECT_EQ(layer->paintAt(10, 3), blue);
}

TEST_F(Fill, TapsOutsideThePictureOrOnBlackDoNothing) {
    const Color4B red(230, 20, 20, 255);
    struct Tap {
        const char* what;
        Vec2 at;
    } taps[] = {
        {"left of the picture", {-0.5f, 3}},
        {"just above its width", {12.01f, 3}},
        {"below it", {3, -0.25f}},
        {"the column beyond it, which holds black", {12, 0}},
        {"an outline", {4.5f, 4.5f}},
    };
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.what);
        layer->fillFromPoint(t.at, red);
        EXPECT_FALSE(layer->isFillBusy());
    }
    game.step(2);
    expectRegions({});
}

TEST_F(Painter, NearBlackSeedsAreRefusedAndTheLeastDifferenceStopsAFill) {
    // (9, 9, 9) is too dark to fill; (10, 0, 0) is not; (11, 0, 0) stops it.
    declareArt("dark.png", {"KNTTUT", "KNTTUT"},
               withLegend({{'K', {0, 0, 0, 255}},
                           {'N', {9, 9, 9, 255}},
                           {'T', {10, 0, 0, 255}},
                           {'U', {11, 0, 0, 255}}}));
    makeColour("dark.png");
    const Color4B red(230, 20, 20, 255);
    layer->fillFromPoint(Vec2(0.5f, 0.5f), red);
    EXPECT_FALSE(layer->isFillBusy()) << "pure black is not even a start";
    layer->fillFromPoint(Vec2(1.5f, 0.5f), red);
    EXPECT_TRUE(layer->isFillBusy()) << "refused, but busy until the next update";
    EXPECT_EQ(layer->paintAt(1, 0), Color4B(9, 9, 9, 0));
    game.step();
    EXPECT_FALSE(layer->isFillBusy());

    layer->fillFromPoint(Vec2(2.5f, 1.5f), red);
    game.step();
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(layer->paintAt(2, y), red);
        EXPECT_EQ(layer->paintAt(3, y), red);
        EXPECT_EQ(layer->paintAt(4, y), Color4B(11, 0, 0, 0));
        EXPECT_EQ(layer->paintAt(5, y), Color4B(10, 0, 0, 0)) << "beyond the stop";
    }
}

TEST_F(Painter, PixelsThatDifferOnlyInAlphaAreOneRegion) {
    declareArt("row.png", {"......"});
    makeBlackAndWhite("row.png");
    layer->change_color(Color4B(200, 100, 50, 0));
    liftFinger(Vec2(1.5f, 0.5f));  // one pixel of alpha 0
    layer->change_color(Color4B(200, 100, 50, 255));
    liftFinger(Vec2(2.5f, 0.5f));  // its neighbour, opaque
    ASSERT_EQ(layer->paintAt(1, 0), Color4B(200, 100, 50, 0));
    ASSERT_EQ(layer->paintAt(2, 0), Color4B(200, 100, 50, 255));
    layer->fillFromPoint(Vec2(1.5f, 0.5f), Color4B(0, 0, 255, 255));
    game.step();
    EXPECT_EQ(layer->paintAt(1, 0), Color4B(0, 0, 255, 255));
    EXPECT_EQ(layer->paintAt(2, 0), Color4B(0, 0, 255, 255));
    EXPECT_EQ(layer->paintAt(3, 0), kWhite);
}

TEST(FillRanges, TheStackHoldsEveryPendingRunAndGivesItsMemoryBack) {
    FillRangeStack stack;
    EXPECT_TRUE(checkStack(stack));
    initStack(stack, 2);  // a picture of two pixels: no room for a run by the old rule
    for (int i = 0; i < 5000; ++i) pushRange(stack, FillRange{i, i + 1, i % 7});
    EXPECT_FALSE(checkStack(stack));
    bool inOrder = true;
    for (int i = 4999; i >= 0; --i) {
        FillRange r = popRange(stack);
        inOrder &= r.startX == i && r.endX == i + 1 && r.y == i % 7;
    }
    EXPECT_TRUE(inOrder) << "last in, first out, none lost";
    EXPECT_TRUE(checkStack(stack));
    FillRange none = popRange(stack);
    EXPECT_GT(none.startX, none.endX) << "an empty stack gives an empty run";

    pushRange(stack, FillRange{1, 2, 3});
    resetStack(stack);
    EXPECT_TRUE(checkStack(stack));
    EXPECT_GT(stack.records.capacity(), 0u) << "reset keeps the room";
    freeStack(stack);
    EXPECT_EQ(stack.records.capacity(), 0u);
}

TEST_F(Painter, TheSmallestPicturesAndAFineCombFillWhole) {
    const Color4B red(230, 20, 20, 255);
    // One pixel, and two: the pictures the old buffer had no room for.
    for (const char* art : {".", ".."}) {
        SCOPED_TRACE(art);
        declareArt(std::string("tiny") + art + ".png", {art});
        makeBlackAndWhite(std::string("tiny") + art + ".png");
        layer->fillFromPoint(Vec2(0.5f, 0.5f), red);
        game.step(2);
        EXPECT_EQ(layer->paintAt(0, 0), red);
        EXPECT_EQ(layer->paintAt(layer->pictureWidth() - 1, 0), red);
    }

    // A back with 60 one-pixel teeth hanging from it: many runs pending at once.
    std::vector<std::string> comb(40, std::string(120, '.'));
    for (int row = 1; row < 40; ++row)
        for (int x = 1; x < 120; x += 2) comb[static_cast<size_t>(row)][static_cast<size_t>(x)] = '#';
    declareArt("comb.png", comb);
    makeBlackAndWhite("comb.png");
    layer->fillFromPoint(Vec2(0.5f, 39.5f), red);  // on the back
    game.step();
    int unfilled = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; x += 2) unfilled += layer->paintAt(x, y) != red;
    EXPECT_EQ(unfilled, 0);
    EXPECT_EQ(layer->paintAt(1, 0), kBlack);
    EXPECT_TRUE(checkStack(layer->rangeStack()));
}

TEST_F(Painter, ThePixelByPixelFillPaintsAPixelAndItsNeighbours) {
    const Color4B c(90, 140, 200, 255), d(200, 90, 40, 255);
    declareArt("cd.png", {"cccd", "cccc", "cccc", "cccc"}, withLegend({{'c', c}, {'d', d}}));
    makeColour("cd.png");
    layer->floodFillTexture(Vec2(3.5f, 3.5f), d);  // the seed becomes d
    EXPECT_EQ(layer->paintAt(3, 3), d);
    layer->prepareFill();
    EXPECT_TRUE(checkStack(layer->rangeStack()));

    layer->fillPlace(0, 0, d);  // the seed's colour: the pixel and the neighbours inside
    EXPECT_EQ(layer->rangeStack().records.size(), 4u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(layer->paintAt(x, y), d) << x << "," << y;
    EXPECT_EQ(layer->paintAt(2, 0), Color4B(c.r, c.g, c.b, 0));
    const FillRange& first = layer->rangeStack().records.front();
    EXPECT_EQ(first.startX, 0);
    EXPECT_EQ(first.endX, 0) << "a run of one pixel";

    layer->fillPlace(2, 2, c);  // another colour: the pixel alone
    EXPECT_EQ(layer->paintAt(2, 2), c);
    EXPECT_EQ(layer->paintAt(3, 2), Color4B(c.r, c.g, c.b, 0));
    EXPECT_EQ(layer->rangeStack().records.size(), 5u);
    EXPECT_TRUE(layer->checkPixel(Color4B(200, 90, 40, 7), c));
    EXPECT_FALSE(layer->checkPixel(c, d));
}

} // namespace
