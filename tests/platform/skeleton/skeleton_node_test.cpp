/*
 * Runs skeleton nodes from data to screen: a test builds a skeleton, makes a SkeletonAnimation or
 * SkeletonRenderer node on it, changes the pose and then draws a frame and reads single pixels
 * back. The nodes get a raw pointer to data that the test keeps in a unique_ptr for as long as it
 * uses them. With SkeletonNodeTest time passes only through run(), and a change shows in the
 * pixels only after the next drawFrame; the last test lets Harness and a running scene drive the
 * updates instead. Pixel positions follow from node position, scale and bone offset, with regions
 * centred on their bone.
 */
#include <gtest/gtest.h>

#include "fixtures/GfxFixtures.h"
#include "fixtures/skeleton_fixtures.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/harness/Harness.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonJson.h"

using namespace platform;
using namespace platform::skeleton;
using gfxtest::pixel;
using gfxtest::str;

namespace {

// Sixty updates make one second. The value is not exact in binary, so poses reached by stepping
// are compared with a float tolerance.
constexpr double kFrame = 1.0 / 60.0;
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kBlack(0, 0, 0, 255);

class SkeletonNodeTest : public gfxtest::GfxTest {
protected:
    // A dot of 4 x 4 red pixels on the bone "body", which "Walk" moves 20 to
    // the right in one second; "Shadow" is a 2 x 2 blue square on the root.
    std::unique_ptr<SkeletonData> dotSkeleton() {
        auto atlas = fixtures::makeSolidAtlas({{"red", 4, 4, kRed}, {"blue", 2, 2, kBlue}, {"green", 4, 4, kGreen}});
        fixtures::SkeletonFixture f;
        // Slots draw in the order they are added, so the dot covers the shadow. The green region
        // shares the dot's slot but is not shown until a test attaches it.
        f.bone("body")
            .slot("Shadow", "root", "blue")
            .slot("dot", "body", "red")
            .region("Shadow", "blue", 2, 2)
            .region("dot", "red", 4, 4)
            .region("dot", "green", 4, 4)
            .animationJson("Walk", R"("bones": {"body": {"translate": [{"time": 0}, {"time": 1, "x": 20}]}})")
            .animation("Idle", 0.75);
        return f.build(atlas);
    }
    // Calls update directly, with no scene or scheduler, so a node advances by exactly the frames
    // asked for and others stand still.
    static void run(SkeletonAnimation* node, int frames) {
        for (int i = 0; i < frames; ++i) node->update(kFrame);
    }
};

TEST_F(SkeletonNodeTest, BoneTimelinesMoveTheRegionOnScreen) {
    auto data = dotSkeleton();
    auto* node = SkeletonAnimation::createWithData(data.get());
    node->setPosition(Vec2(20, 20));
    // Hides the blue square at the root, which would otherwise colour the pixel at (20, 20) that
    // must be black.
    node->findSlot("Shadow")->color.a = 0;
    node->setAnimation(0, "Walk", false);
    run(node, 30);  // body at x = 10
    gfxtest::drawFrame(node);
    // The dot covers x 28..32, y 18..22 on screen.
    EXPECT_EQ(pixel(28, 18), kRed) << str(pixel(28, 18));
    EXPECT_EQ(pixel(31, 21), kRed);
    // The right and upper edges are exclusive: 27 and 32 lie just outside a dot that fills 28 to
    // 31.
    EXPECT_EQ(pixel(27, 20), kBlack);
    EXPECT_EQ(pixel(32, 20), kBlack);
    EXPECT_EQ(pixel(20, 20), kBlack);
    // Ninety frames are 1.5 seconds, past the end of a one second animation that does not loop.
    // The dot is then centred on 40 and fills 38 to 41.
    run(node, 60);  // held at the end: x = 20
    gfxtest::drawFrame(node);
    EXPECT_EQ(pixel(38, 18), kRed);
    EXPECT_EQ(pixel(37, 18), kBlack);

    // Mirrored by a negative x scale.
    node->setScaleX(-1);
    gfxtest::drawFrame(node);
    // Mirroring turns the offset of +20 into -20, so the dot is centred on x = 0 and only its
    // columns 0 and 1 are on screen.
    EXPECT_EQ(pixel(1, 18), kRed);
    EXPECT_EQ(pixel(0, 21), kRed);
    EXPECT_EQ(pixel(2, 21), kBlack);
    EXPECT_EQ(pixel(38, 18), kBlack);
}

TEST_F(SkeletonNodeTest, NodeColourAndOpacityMultiplyTheSlots) {
    auto data = dotSkeleton();
    auto* node = SkeletonAnimation::createWithData(data.get());
    node->setPosition(Vec2(20, 20));
    gfxtest::drawFrame(node);
    EXPECT_EQ(pixel(20, 20), kRed);  // the dot's slot comes after the shadow's
    EXPECT_EQ(pixel(18, 18), kRed);

    // With the dot transparent, the 2 x 2 shadow shows at 19 to 20. The pixel at 18 belonged to
    // the dot alone and turns black.
    node->findSlot("dot")->color = Color4F(1, 1, 1, 0);
    gfxtest::drawFrame(node);
    EXPECT_EQ(pixel(20, 20), kBlue);
    EXPECT_EQ(pixel(18, 18), kBlack);

    node->findSlot("dot")->color = Color4F(1, 1, 1, 1);
    node->setColor(Color3B(255, 0, 0));
    node->findSlot("Shadow")->color = Color4F(1, 1, 1, 0.5f);
    gfxtest::drawFrame(node);
    EXPECT_EQ(pixel(18, 18), kRed);  // red times red
    node->setColor(Color3B(255, 255, 255));
    node->setOpacity(128);
    node->findSlot("dot")->color.a = 0.5f;
    gfxtest::drawFrame(node);
    // Opacity and slot alpha multiply: 128 / 255 * 0.5 is about 0.25, and 255 times that is 64
    // over black. The tolerance of 2 allows for rounding.
    EXPECT_TRUE(gfxtest::near(pixel(18, 18), Color4B(64, 0, 0, 255), 2)) << str(pixel(18, 18));

    node->setVisible(false);
    // Full opacity is restored so that the black pixel below can only come from the node being
    // invisible.
    node->setOpacity(255);
    gfxtest::drawFrame(node);
    EXPECT_EQ(pixel(18, 18), kBlack);
}

TEST_F(SkeletonNodeTest, TwoNodesOnSharedDataKeepTheirOwnState) {
    auto data = dotSkeleton();
    auto* a = SkeletonAnimation::createWithData(data.get());
    auto* b = SkeletonAnimation::createWithData(data.get());
    // Slots belong to the node and not to the shared data, so these edits must show neither in b
    // nor in data.
    a->findSlot("Shadow")->color.a = 0;
    a->findSlot("dot")->color.r = 0.25f;
    EXPECT_FLOAT_EQ(b->findSlot("Shadow")->color.a, 1);
    EXPECT_FLOAT_EQ(b->findSlot("dot")->color.r, 1);
    EXPECT_FLOAT_EQ(data->slots[0].color.a, 1);  // the shared data never changes

    a->setAnimation(0, "Walk", true);
    b->setAnimation(0, "Idle", true);
    a->setTimeScale(2);
    run(a, 15);
    run(b, 15);
    // Fifteen frames at time scale 2 are half a second of Walk, hence 10 of its 20. Idle does not
    // move the body.
    EXPECT_FLOAT_EQ(a->findBone("body")->x, 10);
    EXPECT_FLOAT_EQ(b->findBone("body")->x, 0);
    EXPECT_FLOAT_EQ(b->getTimeScale(), 1);
    a->clearTracks();
    EXPECT_EQ(a->getCurrent(0), nullptr);
    ASSERT_NE(b->getCurrent(0), nullptr);
    EXPECT_TRUE(a->setAttachment("dot", "green"));
    EXPECT_EQ(b->findSlot("dot")->attachment()->name(), "red");
}

TEST_F(SkeletonNodeTest, RotatedRegionsAndMeshesDrawUpright) {
    // A 4 x 2 picture, left half red and right half green, stored on its page
    // turned a quarter counter-clockwise: 2 x 4 texels, green on top.
    std::vector<uint8_t> px(2 * 4 * 4);
    // Rows 0 and 1 are the green top half and rows 2 and 3 the red one.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
            const Color4B& c = y < 2 ? kGreen : kRed;
            // Rows are two texels wide with four bytes each, so texel (1, 2) starts at byte (2 * 2
            // + 1) * 4 = 20.
            uint8_t* p = &px[(static_cast<size_t>(y) * 2 + x) * 4];
            p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
        }
    }
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(px.data(), px.size(), Texture2D::PixelFormat::RGBA8888, 2, 4, Size(2, 4)));
    // Without nearest sampling the two colours would blend into each other when the picture is
    // drawn four times larger.
    texture->setAliasTexParameters();
    std::string error;
    // The region's size is given upright as 4 x 2, although with rotate set it takes up 2 x 4
    // texels of the page.
    std::shared_ptr<Atlas> atlas(Atlas::parse("page.png\nsize: 2,4\nfilter: Nearest,Nearest\nflag\n rotate: true\n"
                                              " xy: 0, 0\n size: 4, 2\n orig: 4, 2\n offset: 0, 0\n index: -1\n",
                                              &error));
    ASSERT_TRUE(atlas) << error;
    atlas->setPageTexture(0, texture);
    // Gives up the test's own reference. This comes after setPageTexture, so that the atlas
    // already holds the texture.
    texture->release();
    SkeletonJson reader(atlas);
    // The sail slot names no attachment, so only the flag shows at first. The mesh finds the
    // flag's picture through its path, and its uvs refer to the upright picture, with v = 1 at the
    // lower edge.
    auto data = reader.readSkeletonData(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "flag", "bone": "root", "attachment": "flag"}, {"name": "sail", "bone": "root"}],
        "skins": {"default": {"flag": {"flag": {"width": 4, "height": 2}},
            "sail": {"sail": {"type": "mesh", "path": "flag", "uvs": [0,1, 1,1, 1,0, 0,0], "triangles": [0,1,2, 2,3,0],
                              "vertices": [-2,-1, 2,-1, 2,1, -2,1], "hull": 4}}}}})");
    ASSERT_TRUE(data) << reader.error();
    auto* node = SkeletonRenderer::createWithData(data.get());
    node->setPosition(Vec2(20, 20));
    node->setScale(4);  // 16 x 8 on screen: x 12..28, y 16..24
    gfxtest::drawFrame(node);
    // Red on the left and green on the right show that the quarter turn was undone; a picture left
    // turned would split top from bottom.
    EXPECT_EQ(pixel(13, 20), kRed) << str(pixel(13, 20));
    EXPECT_EQ(pixel(26, 20), kGreen) << str(pixel(26, 20));
    EXPECT_EQ(pixel(11, 20), kBlack);

    // The same picture as a mesh, shifted up.
    node->setAttachment("flag", "");
    ASSERT_TRUE(node->setAttachment("sail", "sail"));
    node->setPosition(Vec2(30, 30));
    gfxtest::drawFrame(node);
    // The mesh is also 16 x 8 on screen, now centred on (30, 30): x runs from 22 to 38 with red up
    // to 30.
    EXPECT_EQ(pixel(23, 30), kRed) << str(pixel(23, 30));
    EXPECT_EQ(pixel(36, 30), kGreen) << str(pixel(36, 30));
    EXPECT_EQ(pixel(13, 20), kBlack);
}

TEST_F(SkeletonNodeTest, AdditiveSlotsAddTheirColour) {
    auto atlas = fixtures::makeSolidAtlas({{"red", 4, 4, kRed}, {"blue", 4, 4, kBlue}});
    SkeletonJson reader(atlas);
    auto data = reader.readSkeletonData(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "under", "bone": "root", "attachment": "blue"},
                  {"name": "glow", "bone": "root", "attachment": "red", "blend": "additive"}],
        "skins": {"default": {"under": {"blue": {"x": -2, "width": 4, "height": 4}},
                              "glow": {"red": {"x": 1, "width": 4, "height": 4}}}}})");
    ASSERT_TRUE(data) << reader.error();
    auto* node = SkeletonRenderer::createWithData(data.get());
    node->setPosition(Vec2(20, 20));
    gfxtest::drawFrame(node);
    EXPECT_EQ(pixel(17, 20), kBlue);
    // Blue covers x 16 to 19 and red 19 to 22, so they meet only in column 19. Adding gives red
    // plus blue, where normal blending would leave plain red.
    EXPECT_EQ(pixel(19, 20), Color4B(255, 0, 255, 255));
    EXPECT_EQ(pixel(22, 20), kRed);
}

TEST_F(SkeletonNodeTest, BoundingBoxAndAnimationListComeFromTheCurrentPose) {
    auto data = dotSkeleton();
    auto* node = SkeletonAnimation::createWithData(data.get());
    node->setPosition(Vec2(100, 50));
    node->setScale(2);
    Rect box = node->getBoundingBox();
    // The dot reaches 2 to either side of the root, doubled by the node's scale: 100 - 4 and 100 +
    // 4.
    EXPECT_FLOAT_EQ(box.getMinX(), 96);
    EXPECT_FLOAT_EQ(box.getMaxX(), 104);
    EXPECT_FLOAT_EQ(box.getMinY(), 46);
    node->setAnimation(0, "Walk", false);
    run(node, 60);
    box = node->getBoundingBox();
    // The body is now at 20, so the dot's right edge is 22 * 2 = 44 from the node. The shadow's
    // left edge, 1 * 2 to the left, sets the minimum.
    EXPECT_FLOAT_EQ(box.getMaxX(), 144);
    EXPECT_FLOAT_EQ(box.getMinX(), 98);  // the shadow still counts

    auto list = node->getAnimations();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Walk");
    EXPECT_EQ(list[0].duration, 1.0);
    EXPECT_EQ(list[1].name, "Idle");
    EXPECT_EQ(list[1].duration, 0.75);
}

TEST_F(SkeletonNodeTest, MissingOrBrokenFilesGiveAnEmptySkeletonThatBehaves) {
    fixtures::SkeletonFixture f;
    f.slot("Shadow_Level", "root", "shadow").region("Shadow_Level", "shadow", 30, 10).animation("Idle", 1);
    // Provides the intact Good.json and Good.atlas, so that each case below has exactly one bad
    // file of the pair.
    f.installFiles("Good");
    auto& files = FileUtils::instance();
    auto declare = [&](const std::string& name, const std::string& text) {
        files.addMemoryFile(name, std::vector<uint8_t>(text.begin(), text.end()));
    };
    declare("Broken.json", "{\"bones\": [");
    // The page name leads out of the atlas's own folder, and the atlas must be refused for it.
    declare("Broken.atlas", "../outside.png\nsize: 4,4\n");
    struct Case {
        // The quotes are part of the searched text, so the log line must name the file exactly.
        const char *json, *atlas, *culprit;
    } cases[] = {
        {"Missing.json", "Good.atlas", "\"Missing.json\""},
        {"Broken.json", "Good.atlas", "\"Broken.json\""},
        {"Good.json", "Missing.atlas", "\"Missing.atlas\""},
        {"Good.json", "Broken.atlas", "\"Broken.atlas\""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto* node = SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 1);
        // A second node from the same files must not log the problem again; the count below is
        // over both.
        auto* again = SkeletonAnimation::createWithJsonFile(c.json, c.atlas, 1);
        ASSERT_TRUE(node && again);
        EXPECT_EQ(log.count(c.culprit), 1) << c.culprit;
        EXPECT_EQ(node->findSlot("Shadow_Level"), nullptr);
        EXPECT_EQ(node->findBone("root"), nullptr);
        // From here to run(), each call must cope with a skeleton that has no bones, slots or
        // animations, and answer with null, false or an empty list.
        EXPECT_EQ(node->setAnimation(0, "Idle", true), nullptr);
        EXPECT_EQ(node->addAnimation(0, "Idle", false), nullptr);
        EXPECT_FALSE(node->setSkin("default"));
        EXPECT_FALSE(node->setAttachment("Shadow_Level", "shadow"));
        EXPECT_TRUE(node->getAnimations().empty());
        node->clearTracks();
        node->setTimeScale(1.4f);
        run(node, 3);
        // For the game's logic it is empty; on screen it is a pale box with
        // the file's name in dark letters, centred on the node (at scale 0.5
        // one texel a pixel: 15 high, 7 rows of letters in the middle).
        node->setPosition(Vec2(32, 24));
        node->setScale(0.5f);
        EXPECT_EQ(node->getBoundingBox(), Rect(32, 24, 0, 0));
        EXPECT_EQ(node->getContentSize(), Size(0, 0));
        // A mid grey background counts neither as ink nor as fill below, so both counts come from
        // the box alone.
        const Color4B kGrey(128, 128, 128, 255);
        gfxtest::drawFrame(node, Color4F(kGrey));
        int ink = 0, fill = 0;
        std::vector<Color4B> row;
        // Row 24 goes through the middle of the box, where the letters are. It is kept for
        // comparison with the mirrored frame.
        for (int x = 0; x < gfxtest::kWindowW; ++x) {
            Color4B p = pixel(x, 24);
            row.push_back(p);
            ink += p.r < 64 && p.g < 64 && p.b < 64;
            fill += p.r > 200 && p.g > 200 && p.b > 180;
        }
        EXPECT_GT(ink, 10) << c.json;
        EXPECT_GT(fill, 10) << c.json;
        // Mirrored, the name still reads left to right: the same row.
        node->setScaleX(-0.5f);
        gfxtest::drawFrame(node, Color4F(kGrey));
        int same = 0;
        for (int x = 0; x < gfxtest::kWindowW; ++x) same += pixel(x, 24) == row[static_cast<size_t>(x)];
        // Two pixels may differ, to leave room for rounding at the edges.
        EXPECT_GE(same, gfxtest::kWindowW - 2) << c.json;
        node->setScaleX(0.5f);
        // The box is 15 high around y = 24, so it ends near 16.5 and 31.5: rows 14 and 34 are
        // outside it and row 30 is inside.
        EXPECT_EQ(pixel(32, 34), kGrey) << str(pixel(32, 34));
        EXPECT_EQ(pixel(32, 14), kGrey);
        EXPECT_NE(pixel(32, 30), kGrey);  // the box's upper part
        // Both nodes of the file show one box texture, made once.
        EXPECT_EQ(SkeletonRenderer::standInTexture(c.json), SkeletonRenderer::standInTexture(c.json));
        // Hidden by the node's opacity like any skeleton.
        node->setOpacity(0);
        gfxtest::drawFrame(node, Color4F(kGrey));
        EXPECT_EQ(pixel(32, 24), kGrey);
    }
}

TEST_F(SkeletonNodeTest, LoadsFilesThroughTheResourceLookup) {
    fixtures::SkeletonFixture f;
    f.slot("Shadow_Level", "root", "shadow").region("Shadow_Level", "shadow", 30, 10).animation("Level_Idle", 1.25);
    f.installFiles("Dino_Purple");
    LogCapture log;
    auto* node = SkeletonAnimation::createWithJsonFile("Dino_Purple.json", "Dino_Purple.atlas", 2);
    ASSERT_NE(node->findSlot("Shadow_Level"), nullptr);
    EXPECT_EQ(node->getAnimations().at(0).duration, 1.25);
    // The page picture is not there: the texture cache's placeholder stands in.
    EXPECT_EQ(log.count("Dino_Purple.png"), 1);
    // The region is 30 wide in the file and was doubled on loading; the node's own scale is
    // untouched.
    EXPECT_FLOAT_EQ(node->getBoundingBox().size.width, 60);  // scale 2 applied to the data
}

TEST(SkeletonNodeFrames, UpdatesRunInTheSchedulerTick) {
    Harness game;
    fixtures::SkeletonFixture f;
    f.bone("body").animationJson("Walk", R"("bones": {"body": {"translate": [{"time": 0}, {"time": 1, "x": 60}]}})");
    auto data = f.build();
    Scene* scene = Scene::create();
    auto* node = SkeletonAnimation::createWithData(data.get());
    // The node must be in the scene that runs, since nothing in this test calls its update.
    scene->addChild(node);
    node->setAnimation(0, "Walk", false);
    game.runScene(scene);
    game.step(30);
    // Thirty steps are half a second, and Walk moves 60 in one second.
    EXPECT_FLOAT_EQ(node->findBone("body")->x, 30);
    node->setTimeScale(0.5f);
    game.step(30);
    // A new time scale changes only the time still to come: thirty steps at half speed add 0.25
    // seconds, so 30 + 15.
    EXPECT_FLOAT_EQ(node->findBone("body")->x, 45);
}

} // namespace
