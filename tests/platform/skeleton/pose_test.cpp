/*
 * Tests how skeleton data turns into a pose: bone transforms, timelines, mesh deforms, inverse
 * kinematics and skins. Most tests load a small JSON skeleton, build a Skeleton from it, and
 * either apply an animation at a chosen time or change bones, slots and constraints directly.
 * Applying an animation writes local values; world positions follow a direct change only after
 * updateWorldTransform. Several tests apply more than one time to the same skeleton, so the order
 * of those calls is part of the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/skeleton_fixtures.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonJson.h"

using namespace platform::skeleton;

namespace {

// Reads a skeleton for a test. An ASSERT cannot be used in a function that returns a value, so a
// failed read is recorded by EXPECT and empty data is returned, which keeps the caller's pointer
// from being null.
std::unique_ptr<SkeletonData> load(const std::string& text) {
    SkeletonJson reader;
    auto data = reader.readSkeletonData(text);
    EXPECT_TRUE(data) << reader.error();
    return data ? std::move(data) : std::make_unique<SkeletonData>();
}

TEST(SkeletonPose, BonesComposeTheirParentsTransforms) {
    fixtures::SkeletonFixture f;
    f.bone("arm", "root", 10, 0, 90).bone("hand", "arm", 5, 0);
    auto data = f.build();
    Skeleton s(*data);
    // Turning the root by 90 degrees carries the arm from (10, 0) to (0, 10). The arm adds its own
    // 90, so the hand's offset of 5 points along negative x and ends at (-5, 10).
    s.bones()[0].rotation = 90;
    s.updateWorldTransform();
    const Bone& arm = *s.findBone("arm");
    const Bone& hand = *s.findBone("hand");
    EXPECT_FLOAT_EQ(arm.worldX, 0);
    EXPECT_FLOAT_EQ(arm.worldY, 10);
    EXPECT_FLOAT_EQ(hand.worldX, -5);
    EXPECT_FLOAT_EQ(hand.worldY, 10);
    // 180 and -180 are the same direction, and rounding can give either, so the sign is dropped.
    EXPECT_NEAR(std::fabs(hand.worldRotationX()), 180, 1e-4);
    EXPECT_EQ(hand.localToWorld({1, 0}).x, -6);
    // The inverse of the line above: (-6, 10) is one unit along the hand's own x axis.
    EXPECT_NEAR(hand.worldToLocal({-6, 10}).x, 1, 1e-6);
}

TEST(SkeletonPose, TransformModesChooseWhatIsInherited) {
    // The parent is turned a quarter and scaled 2; the child sits at x = 10.
    struct Case {
        const char* mode;
        float rotation, scaleX;
    } cases[] = {
        {"normal", 90, 2},
        {"onlyTranslation", 0, 1},
        {"noRotationOrReflection", 0, 2},
        {"noScale", 90, 1},
        {"noScaleOrReflection", 90, 1},
    };
    for (const Case& c : cases) {
        auto data = load(std::string(R"({"bones": [{"name": "root", "rotation": 90, "scaleX": 2, "scaleY": 2},
                                      {"name": "child", "parent": "root", "x": 10, "transform": ")") +
                         c.mode + "\"}]}");
        // Nothing calls updateWorldTransform here: a new skeleton already has its world transforms
        // worked out.
        Skeleton s(*data);
        const Bone& child = s.bones()[1];
        // The position is the same in all modes: 10 scaled by 2 and turned a quarter gives (0,
        // 20). The mode changes only the rotation and scale that the child takes over.
        EXPECT_NEAR(child.worldX, 0, 1e-4) << c.mode;
        EXPECT_NEAR(child.worldY, 20, 1e-4) << c.mode;
        EXPECT_NEAR(child.worldRotationX(), c.rotation, 1e-3) << c.mode;
        EXPECT_NEAR(child.worldScaleX(), c.scaleX, 1e-4) << c.mode;
    }
}

TEST(SkeletonPose, BoneTimelinesInterpolateAlongTheirCurves) {
    auto data = load(R"({"bones": [{"name": "root"}], "animations": {
        "turn": {"bones": {"root": {"rotate": [{"time": 0, "angle": 350}, {"time": 1, "angle": 10}]}}},
        "step": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "curve": "stepped"}, {"time": 1, "x": 100}]}}},
        "easeOld": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "curve": [0.5, 0, 1, 1]}, {"time": 1, "x": 100}]}}},
        "easeNew": {"bones": {"root": {"translate": [{"curve": 0.5, "c3": 1}, {"time": 1, "x": 100}]}}},
        "grow": {"bones": {"root": {"scale": [{"time": 0}, {"time": 2, "x": 3, "y": 5}],
                                    "shear": [{"time": 0}, {"time": 2, "x": 20}]}}}}})");
    Skeleton s(*data);
    const Bone& root = s.bones()[0];
    data->findAnimation("turn")->apply(s, 0.5, false, 1);
    // From 350 to 10 the short way is 20 degrees through 0. The result may be stored as 0 or 360,
    // so the remainder is compared; the long way would give 180.
    EXPECT_NEAR(std::remainder(root.rotation, 360.0f), 0, 1e-3);  // the short way round
    // A stepped key holds its value right up to the next one, so x is still 0 at 0.999 and jumps
    // to 100 at 1.
    data->findAnimation("step")->apply(s, 0.999, false, 1);
    EXPECT_FLOAT_EQ(root.x, 0);
    data->findAnimation("step")->apply(s, 1, false, 1);
    EXPECT_FLOAT_EQ(root.x, 100);
    // A straight line would give 25 at this time, so a smaller value proves that the curve is
    // used.
    data->findAnimation("easeOld")->apply(s, 0.25, false, 1);
    float eased = root.x;
    EXPECT_LT(eased, 25);  // eases in
    EXPECT_GT(eased, 0);
    data->findAnimation("easeNew")->apply(s, 0.25, false, 1);
    // Both ways of writing the curve must give the same value, so the numbers left out of the
    // newer form have to read as 0 and 1, as in the older one.
    EXPECT_FLOAT_EQ(root.x, eased);
    data->findAnimation("grow")->apply(s, 1, false, 1);
    // Time 1 is half way to the keys at 2. A scale left out of a key is 1, so x goes from 1 to 3
    // and reaches 2, and y from 1 to 5 reaches 3; a shear left out is 0, so 20 gives 10.
    EXPECT_FLOAT_EQ(root.scaleX, 2);
    EXPECT_FLOAT_EQ(root.scaleY, 3);
    EXPECT_FLOAT_EQ(root.shearX, 10);
    // Half way there with alpha 0.5.
    s.setToSetupPose();
    // The reset above puts the scale back to 1, so half strength towards 3 gives 1 + 2 x 0.5 = 2.
    data->findAnimation("grow")->apply(s, 2, false, 0.5f);
    EXPECT_FLOAT_EQ(root.scaleX, 2);
    // Looping wraps the time.
    data->findAnimation("grow")->apply(s, 3, true, 1);
    EXPECT_FLOAT_EQ(root.scaleX, 2);
}

// A timeline given as an empty list of keys poses nothing: the bones and
// slots keep their setup pose at any time, looped or not.
TEST(SkeletonPose, TimelinesWithoutKeysPoseNothing) {
    auto data = load(R"({"bones": [{"name": "root", "rotation": 30, "x": 4, "scaleX": 2}],
        "slots": [{"name": "a", "bone": "root", "attachment": "eye"}],
        "skins": {"default": {"a": {"eye": {}}}},
        "animations": {"still": {
            "bones": {"root": {"rotate": [], "translate": [], "scale": [], "shear": []}},
            "slots": {"a": {"attachment": [], "color": []}},
            "drawOrder": [], "events": []}}})");
    const Animation* still = data->findAnimation("still");
    ASSERT_NE(still, nullptr);
    Skeleton s(*data);
    const Bone& root = s.bones()[0];
    // The times cover before, at and after the start. Looping is tried as well, since an animation
    // without keys has no length to wrap the time by.
    for (double t : {-1.0, 0.0, 0.5, 3.0}) {
        for (bool loop : {false, true}) {
            still->apply(s, t, loop, 1);
            EXPECT_FLOAT_EQ(root.rotation, 30) << t;
            EXPECT_FLOAT_EQ(root.x, 4) << t;
            EXPECT_FLOAT_EQ(root.scaleX, 2) << t;
            // An ASSERT, because the next line would follow a null pointer if the attachment were
            // gone.
            ASSERT_NE(s.slots()[0].attachment(), nullptr);
            EXPECT_EQ(s.slots()[0].attachment()->name(), "eye");
        }
    }
}

TEST(SkeletonPose, SlotTimelinesSwitchAttachmentsColoursAndDrawOrder) {
    auto data = load(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "a", "bone": "root", "attachment": "eye"}, {"name": "b", "bone": "root"},
                  {"name": "c", "bone": "root"}],
        "skins": {"default": {"a": {"eye": {}, "blink": {}}}},
        "animations": {"blink": {"slots": {"a": {
            "attachment": [{"time": 0.5, "name": "blink"}, {"time": 1, "name": null}],
            "color": [{"time": 0, "color": "ff000000"}, {"time": 1, "color": "ff0000ff"}]}},
            "drawOrder": [{"time": 0.5, "offsets": [{"slot": "a", "offset": 2}]}, {"time": 1}]}}})");
    Skeleton s(*data);
    const Animation* blink = data->findAnimation("blink");
    Slot& a = s.slots()[0];
    EXPECT_EQ(a.attachment()->name(), "eye");
    // The first attachment key is at 0.5, so the setup attachment stays until then. The last two
    // digits of a colour are its alpha, which runs from 0 to 1 and is 0.25 here.
    blink->apply(s, 0.25, false, 1);
    EXPECT_EQ(a.attachment()->name(), "eye");
    EXPECT_FLOAT_EQ(a.color.a, 0.25f);
    EXPECT_EQ(s.drawOrder()[0], &s.slots()[0]);
    blink->apply(s, 0.5, false, 1);
    EXPECT_EQ(a.attachment()->name(), "blink");
    // "a" moved two places on: b, c, a.
    EXPECT_EQ(s.drawOrder()[0], &s.slots()[1]);
    EXPECT_EQ(s.drawOrder()[2], &s.slots()[0]);
    blink->apply(s, 1, false, 1);
    EXPECT_EQ(a.attachment(), nullptr);
    // The draw order key at time 1 lists no offsets, which brings back the setup order.
    EXPECT_EQ(s.drawOrder()[0], &s.slots()[0]);
}

TEST(SkeletonPose, DeformMovesMeshVertices) {
    auto data = load(R"({"bones": [{"name": "root", "x": 5}], "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
        "skins": {"default": {"s": {"m": {"type": "mesh", "uvs": [0,0, 1,0, 0,1], "triangles": [0,1,2],
                                           "vertices": [0,0, 10,0, 0,10]}}}},
        "animations": {"wave": {"deform": {"default": {"s": {"m": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [4, 6]}]}}}}}})");
    Skeleton s(*data);
    const auto* mesh = static_cast<const MeshAttachment*>(s.slots()[0].attachment());
    // The key's offset of 2 skips the two floats of the first vertex, so 4 and 6 move the second
    // one. Half way that is 2 and 3.
    data->findAnimation("wave")->apply(s, 0.5, false, 1);
    float v[6];
    mesh->computeWorldVertices(s, s.slots()[0], v);
    EXPECT_FLOAT_EQ(v[0], 5);
    // The bone's x of 5, the vertex's 10 and the deform's 2 add up to 17; the first vertex, which
    // is not deformed, gets just the 5.
    EXPECT_FLOAT_EQ(v[2], 17);
    EXPECT_FLOAT_EQ(v[3], 3);
    // Another attachment on the slot drops the deform.
    s.slots()[0].setAttachment(nullptr);
    // The offsets were made for the vertices of one mesh and would not fit another attachment.
    EXPECT_TRUE(s.slots()[0].deform.empty());
}

TEST(SkeletonPose, IkChainsReachForTheirTarget) {
    auto data = load(R"({"bones": [{"name": "root"},
        {"name": "upper", "parent": "root", "length": 10}, {"name": "lower", "parent": "upper", "x": 10, "length": 10},
        {"name": "pointer", "parent": "root", "x": -20, "length": 5}, {"name": "target", "parent": "root", "x": 8, "y": 12}],
        "ik": [{"name": "leg", "bones": ["upper", "lower"], "target": "target"},
               {"name": "look", "bones": ["pointer"], "target": "target", "order": 1}]})");
    Skeleton s(*data);
    const Bone& lower = *s.findBone("lower");
    // The target is about 14.4 from the root and the two bones together are 20 long, so the tip
    // can reach it exactly.
    platform::Vec2 tip = lower.localToWorld({10, 0});
    EXPECT_NEAR(tip.x, 8, 1e-3);
    EXPECT_NEAR(tip.y, 12, 1e-3);
    const Bone& pointer = *s.findBone("pointer");
    // A single bone can only turn towards its target. From (-20, 0) to (8, 12) is 28 across and 12
    // up.
    float expected = std::atan2(12.0f, 28.0f) * 180 / 3.14159265f;
    EXPECT_NEAR(pointer.worldRotationX(), expected, 1e-3);

    // The other bend.
    s.ikConstraints()[0].bendPositive = false;
    s.updateWorldTransform();
    platform::Vec2 elbowA(s.findBone("lower")->worldX, s.findBone("lower")->worldY);
    s.ikConstraints()[0].bendPositive = true;
    s.updateWorldTransform();
    platform::Vec2 elbowB(s.findBone("lower")->worldX, s.findBone("lower")->worldY);
    EXPECT_GT(elbowA.distance(elbowB), 1);
    // Mix 0 leaves the bones alone.
    s.ikConstraints()[0].mix = 0;
    s.updateWorldTransform();
    // The earlier solves leave no trace: with no reset in between, the lower bone is back at its
    // setup position (10, 0).
    EXPECT_NEAR(s.findBone("lower")->worldX, 10, 1e-4);
    EXPECT_NEAR(s.findBone("lower")->worldY, 0, 1e-4);
}

TEST(SkeletonPose, SkinsAndAttachmentsSwitchByName) {
    auto data = load(R"({"bones": [{"name": "root"}], "slots": [{"name": "hat", "bone": "root", "attachment": "hat"}],
        "skins": {"default": {"hat": {"hat": {"width": 10, "height": 4}, "cap": {"width": 6, "height": 2}}},
                  "party": {"hat": {"hat": {"width": 20, "height": 30}}}}})");
    Skeleton s(*data);
    Slot& hat = *s.findSlot("hat");
    EXPECT_EQ(static_cast<const RegionAttachment*>(hat.attachment())->width, 10);
    EXPECT_TRUE(s.setSkin("party"));
    // Changing the skin also swaps the attachment already on the slot for the new skin's one of
    // the same name, so the width goes from 10 to 20.
    EXPECT_EQ(static_cast<const RegionAttachment*>(hat.attachment())->width, 20);
    // An unknown skin is refused and party stays in use, as the width of 20 further down shows.
    EXPECT_FALSE(s.setSkin("nope"));
    EXPECT_TRUE(s.setAttachment("hat", "cap"));  // from the default skin
    EXPECT_EQ(hat.attachment()->name(), "cap");
    EXPECT_FALSE(s.setAttachment("hat", "crown"));
    EXPECT_FALSE(s.setAttachment("wig", "cap"));
    EXPECT_TRUE(s.setAttachment("hat", ""));
    EXPECT_EQ(hat.attachment(), nullptr);
    // With the only slot empty there is nothing to measure, and the bounds are the zero rectangle.
    EXPECT_EQ(s.getBounds(), platform::Rect::ZERO);
    // The slot gets its setup attachment back, still looked up in the party skin: 20 x 30 centred
    // on the bone, so the lowest y is -15.
    s.setSlotsToSetupPose();
    platform::Rect b = s.getBounds();
    EXPECT_FLOAT_EQ(b.size.width, 20);
    EXPECT_FLOAT_EQ(b.getMinY(), -15);
}

} // namespace
