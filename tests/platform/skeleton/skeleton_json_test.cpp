/*
 * Feeds skeleton JSON to SkeletonJson and checks either the data it builds or the wording of the
 * error it reports. Many tests start from Parts, whose defaults form a file that loads, replace a
 * section or two and pass text() to load(), which uses a new reader each time so that no error
 * carries over. Null data means the text was refused, and the error string says why. Other tests
 * build their data with SkeletonFixture, go through loadFile and an in-memory file, or use a
 * reader directly to see its warnings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/skeleton_fixtures.h"
#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonJson.h"

using namespace platform::skeleton;

namespace {

// A small skeleton file with replaceable sections.
struct Parts {
    // Unlike the other sections, this one holds its key as well as its value, because text() puts
    // it straight after the opening brace.
    std::string header = R"("skeleton": {"spine": "3.6.53"})";
    std::string bones = R"([{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "length": 20}])";
    std::string slots = R"([{"name": "body", "bone": "root", "attachment": "body"}])";
    std::string skins = R"({"default": {"body": {"body": {"width": 10, "height": 10}}}})";
    // text() adds this right after the skins with no separator, so a value must begin with its own
    // comma, as the "ik" and "transform" sections below do.
    std::string extra;
    std::string animations = "{}";
    // Joins the sections as plain text without checking them, so a broken section reaches the
    // reader unchanged; the "not JSON" case depends on that.
    std::string text() const {
        return "{" + header + ", \"bones\": " + bones + ", \"slots\": " + slots + ", \"skins\": " + skins + extra +
               ", \"animations\": " + animations + "}";
    }
};

// Returns null when the reader refuses the text. The scale is set before reading because it is
// already worked into the lengths and positions of the returned data.
std::unique_ptr<SkeletonData> load(const std::string& text, std::string* error = nullptr, float scale = 1) {
    SkeletonJson reader;
    reader.setScale(scale);
    auto data = reader.readSkeletonData(text);
    // The reader ends with this function, so its message is copied out. This also replaces
    // whatever an earlier load left in the string.
    if (error) *error = reader.error();
    return data;
}

TEST(SkeletonJson, AnimationsKeepFileOrderAndLastKeyDurations) {
    fixtures::SkeletonFixture f;
    f.slot("Shadow_Level", "root")
        .event("step")
        .animation("Level_Tap", 1.5)
        .animation("Entry", 0.2)
        .animationJson("Idle", R"("bones": {"root": {"translate": [{"time": 0.5, "x": 1}]}},
                                  "events": [{"time": 2.25, "name": "step"}])")
        .animationJson("Empty", "");
    auto data = f.build();
    ASSERT_EQ(data->animations.size(), 4u);
    const char* names[] = {"Level_Tap", "Entry", "Idle", "Empty"};
    // Idle has a bone key at 0.5 and an event at 2.25; the latest key of any timeline sets the
    // length, so 2.25. Empty has no keys and lasts 0.
    const double durations[] = {1.5, 0.2, 2.25, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(data->animations[i]->name(), names[i]);
        // Exact: key times are kept as the file's doubles.
        EXPECT_EQ(data->animations[i]->duration(), durations[i]) << names[i];
    }
    // The lookup hands out the same object the list owns, and it tells upper case from lower case.
    EXPECT_EQ(data->findAnimation("Idle"), data->animations[2].get());
    EXPECT_EQ(data->findAnimation("idle"), nullptr);
}

TEST(SkeletonJson, ReadsBothSkinLayoutsAndAttachmentKinds) {
    Parts p;
    // The colour is hex pairs for red, green, blue and alpha, so the last pair, 80, gives an alpha
    // of 128 out of 255.
    p.slots = R"([{"name": "body", "bone": "root", "attachment": "body", "color": "ff000080", "blend": "additive"},
                  {"name": "hit", "bone": "arm", "attachment": "box"}])";
    // 3.8 lists skins; earlier versions map names to slots.
    p.skins = R"([{"name": "default", "attachments": {
        "body": {"body": {"type": "mesh", "uvs": [0,0, 1,0, 1,1], "triangles": [0,1,2], "vertices": [0,0, 10,0, 10,10], "hull": 3},
                 "twin": {"type": "linkedmesh", "parent": "body", "path": "twin"}},
        "hit": {"box": {"type": "boundingbox", "vertexCount": 3, "vertices": [0,0, 1,0, 0,1]},
                "pt": {"type": "point", "x": 3, "y": 4, "rotation": 90},
                "clip": {"type": "clipping", "end": "body", "vertexCount": 3, "vertices": [0,0, 1,0, 0,1]},
                "curve": {"type": "path", "vertexCount": 3, "vertices": [0,0, 1,0, 0,1], "lengths": [5]}}}},
        {"name": "red", "attachments": {}}])";
    std::string error;
    auto data = load(p.text(), &error);
    ASSERT_TRUE(data) << error;
    EXPECT_EQ(data->slots[0].blendMode, BlendMode::Additive);
    EXPECT_FLOAT_EQ(data->slots[0].color.a, 128 / 255.0f);
    ASSERT_TRUE(data->defaultSkin);
    EXPECT_TRUE(data->findSkin("red"));
    // Attachments are found by slot index and name: body is slot 0 and hit is slot 1.
    const Attachment* twin = data->defaultSkin->getAttachment(0, "twin");
    ASSERT_TRUE(twin && twin->type() == AttachmentType::Mesh);
    const auto* mesh = static_cast<const MeshAttachment*>(twin);
    // The file gives twin no triangles of its own; the three indices come from the parent mesh it
    // is linked to.
    EXPECT_EQ(mesh->triangles.size(), 3u);
    // The linked mesh also points back at its parent as the attachment whose deform keys concern
    // it.
    EXPECT_EQ(mesh->deformAttachment, data->defaultSkin->getAttachment(0, "body"));
    EXPECT_EQ(data->defaultSkin->getAttachment(1, "pt")->type(), AttachmentType::Point);
    EXPECT_EQ(data->defaultSkin->getAttachment(1, "clip")->type(), AttachmentType::Clipping);
    EXPECT_EQ(data->defaultSkin->getAttachment(1, "curve")->type(), AttachmentType::Path);

    // The older layout, with a second skin that is empty: it must still exist and be found by
    // name.
    p.skins = R"({"default": {"body": {"body": {"width": 10, "height": 10}}}, "blue": {}})";
    // This replaces the first skeleton, so twin and mesh, which point into it, must not be used
    // from here on.
    data = load(p.text(), &error);
    ASSERT_TRUE(data) << error;
    EXPECT_TRUE(data->findSkin("blue"));
}

TEST(SkeletonJson, WeightedMeshFollowsItsBones) {
    Parts p;
    // With a at (100, 0) and b at (0, 100), a vertex that followed the wrong bone would land on
    // the wrong axis.
    p.bones = R"([{"name": "root"}, {"name": "a", "parent": "root", "x": 100}, {"name": "b", "parent": "root", "y": 100}])";
    // Vertex 0 halfway between a and b; vertex 1 on a; vertex 2 on b.
    p.skins = R"({"default": {"body": {"body": {"type": "mesh", "uvs": [0,0, 1,0, 0,1], "triangles": [0,1,2],
        "vertices": [2, 1, 0, 0, 0.5, 2, 0, 0, 0.5,   1, 1, 10, 0, 1,   1, 2, 0, 10, 1]}}}})";
    std::string error;
    auto data = load(p.text(), &error);
    ASSERT_TRUE(data) << error;
    // No update is called before the vertices are computed, so a new skeleton must already have
    // its bones placed in the setup pose.
    Skeleton skeleton(*data);
    const auto* mesh = static_cast<const MeshAttachment*>(skeleton.slots()[0].attachment());
    ASSERT_TRUE(mesh && mesh->isWeighted());
    // Three vertices, x and y for each.
    float v[6];
    mesh->computeWorldVertices(skeleton, skeleton.slots()[0], v);
    // A weighted vertex is a bone count, then bone index, x, y and weight for each bone. Vertex 0
    // is 0.5 * (100, 0) + 0.5 * (0, 100) = (50, 50).
    EXPECT_FLOAT_EQ(v[0], 50);
    EXPECT_FLOAT_EQ(v[1], 50);
    // Vertex 1 is bound to bone 1 alone at (10, 0), which gives (100 + 10, 0); vertex 2 mirrors
    // this on bone 2.
    EXPECT_FLOAT_EQ(v[2], 110);
    EXPECT_FLOAT_EQ(v[3], 0);
    EXPECT_FLOAT_EQ(v[4], 0);
    EXPECT_FLOAT_EQ(v[5], 110);
}

TEST(SkeletonJson, ScaleAppliesToLengthsAndPositionsOnly) {
    Parts p;
    p.animations = R"({"move": {"bones": {"arm": {"translate": [{"time": 0, "x": 3}], "scale": [{"time": 0, "x": 2}]}}}})";
    std::string error;
    auto data = load(p.text(), &error, 2);
    ASSERT_TRUE(data) << error;
    // The file's x of 10 and length of 20 are both doubled by the loader's scale of 2.
    EXPECT_FLOAT_EQ(data->bones[1].x, 20);
    EXPECT_FLOAT_EQ(data->bones[1].length, 40);
    const auto* body = static_cast<const RegionAttachment*>(data->defaultSkin->getAttachment(0, "body"));
    EXPECT_FLOAT_EQ(body->width, 20);
    Skeleton skeleton(*data);
    data->findAnimation("move")->apply(skeleton, 0, false, 1);
    // The key's x of 3 is doubled to 6 and added to the setup position of 20, so translate keys
    // are offsets and not absolute positions.
    EXPECT_FLOAT_EQ(skeleton.bones()[1].x, 26);
    // A scale key is a ratio, not a length: it stays 2, where scaling it too would give 4.
    EXPECT_FLOAT_EQ(skeleton.bones()[1].scaleX, 2);
}

TEST(SkeletonJson, RefusesAnotherMajorVersionWithAnEmptyStandIn) {
    // One version above and one below the 3.x that Parts declares, so both directions are covered.
    for (const char* version : {"4.0.64", "2.1.27"}) {
        Parts p;
        p.header = std::string(R"("skeleton": {"spine": ")") + version + "\"}";
        std::string error;
        // The reader itself gives null for a refused version; only loadFile, further down, turns
        // that into empty data.
        EXPECT_FALSE(load(p.text(), &error)) << version;
        EXPECT_NE(error.find("version"), std::string::npos) << error;
    }
    // Through the files: one log line, and data without anything in it.
    Parts p;
    p.header = R"("skeleton": {"spine": "4.1.00"})";
    std::string text = p.text();
    platform::FileUtils::instance().addMemoryFile("v4_skeleton.json", std::vector<uint8_t>(text.begin(), text.end()));
    // The capture has to exist before the first load, or the line it counts would be missed.
    platform::LogCapture log;
    auto data = SkeletonJson::loadFile("v4_skeleton.json", nullptr, 1);
    // Loading the same file a second time must add no second line, so the count below covers both
    // calls.
    auto again = SkeletonJson::loadFile("v4_skeleton.json", nullptr, 1);
    ASSERT_TRUE(data && again);
    EXPECT_TRUE(data->bones.empty() && data->slots.empty() && data->animations.empty());
    EXPECT_EQ(log.count("v4_skeleton.json"), 1);
}

TEST(SkeletonJson, NotesWhatItReadsButDoesNotApply) {
    Parts p;
    p.extra = R"(, "transform": [{"name": "t", "bones": ["arm"], "target": "root"}])";
    p.animations = R"({"a": {"transform": {"t": [{"time": 0}]}}})";
    // The atlas has a page but no regions, so looking up "body" must fail. The reader is used
    // directly because load() does not pass on warnings.
    SkeletonJson reader(platform::skeleton::Atlas::parse("p.png\nsize: 8,8\n", nullptr));
    auto data = reader.readSkeletonData(p.text());
    ASSERT_TRUE(data) << reader.error();
    // Both are warnings and not errors: the data still loads. Their order is fixed, the skin's
    // missing region first and the transform note second.
    ASSERT_EQ(reader.warnings().size(), 2u);
    EXPECT_NE(reader.warnings()[0].find("region \"body\""), std::string::npos);
    EXPECT_NE(reader.warnings()[1].find("1 transform"), std::string::npos);
    // A region missing from the atlas leaves the attachment without a picture.
    EXPECT_EQ(static_cast<const RegionAttachment*>(data->defaultSkin->getAttachment(0, "body"))->region, nullptr);
}

TEST(SkeletonJson, RefusesFilesItCannotTrust) {
    // Each case makes one change to a file that loads. why labels a failure, and edit is a plain
    // function pointer, so its lambdas cannot capture anything.
    struct Case {
        const char* why;
        const char* expect;  // part of the error
        void (*edit)(Parts&);
    } cases[] = {
        {"not JSON", "malformed", [](Parts& p) { p.bones = "[{"; }},
        {"slot on a missing bone", "bone \"leg\" does not exist",
         [](Parts& p) { p.slots = R"([{"name": "body", "bone": "leg"}])"; }},
        {"parent after child", "not an earlier bone",
         [](Parts& p) { p.bones = R"([{"name": "root"}, {"name": "a", "parent": "b"}, {"name": "b"}])"; }},
        {"bone twice", "twice", [](Parts& p) { p.bones = R"([{"name": "root"}, {"name": "root"}])"; }},
        {"bones not a list", "not an array", [](Parts& p) { p.bones = R"({"name": "root"})"; }},
        {"number as a string", "\"x\" is not a number", [](Parts& p) { p.bones = R"([{"name": "root", "x": "12"}])"; }},
        {"bad colour", "colour", [](Parts& p) { p.slots = R"([{"name": "body", "bone": "root", "color": "zzzzzzzz"}])"; }},
        {"unknown blend", "blend", [](Parts& p) { p.slots = R"([{"name": "body", "bone": "root", "blend": "glow"}])"; }},
        {"unknown transform", "transform", [](Parts& p) { p.bones = R"([{"name": "root", "transform": "sideways"}])"; }},
        {"mesh index out of range", "triangle index",
         [](Parts& p) {
             // Three uv pairs make three vertices, so valid indices are 0 to 2 and 3 is one past
             // the end.
             p.skins = R"({"default": {"body": {"m": {"type": "mesh", "uvs": [0,0,1,0,1,1], "triangles": [0,1,3], "vertices": [0,0,1,0,1,1]}}}})";
         }},
        {"odd uvs", "odd",
         [](Parts& p) {
             p.skins = R"({"default": {"body": {"m": {"type": "mesh", "uvs": [0,0,1], "triangles": [], "vertices": [0,0,1]}}}})";
         }},
        {"weights do not add up", "add up",
         [](Parts& p) {
             // The weights 0.5 and 0.2 make 0.7 instead of 1.
             p.skins = R"({"default": {"body": {"m": {"type": "mesh", "uvs": [0,0], "triangles": [], "vertices": [2, 0,0,0,0.5, 1,0,0,0.2]}}}})";
         }},
        {"weight on a missing bone", "does not exist",
         [](Parts& p) {
             // Parts has two bones, with indices 0 and 1, so 7 names none of them.
             p.skins = R"({"default": {"body": {"m": {"type": "mesh", "uvs": [0,0], "triangles": [], "vertices": [1, 7,0,0,1]}}}})";
         }},
        {"weighted vertices end early", "end early",
         [](Parts& p) {
             // The count promises two bones, but only one group of four numbers follows it.
             p.skins = R"({"default": {"body": {"m": {"type": "mesh", "uvs": [0,0], "triangles": [], "vertices": [2, 0,0,0,1]}}}})";
         }},
        {"huge weight count", "weight count",
         [](Parts& p) {
             // A count of 1e9 would call for four thousand million numbers where four follow, so
             // it must be refused before it is used as a size.
             p.skins = R"({"default": {"body": {"m": {"type": "mesh", "uvs": [0,0], "triangles": [], "vertices": [1e9, 0,0,0,1]}}}})";
         }},
        {"huge vertex count", "vertexCount",
         [](Parts& p) {
             // Two numbers for each vertex would make 4000000000, more than a 32-bit int holds;
             // the count has to be checked before such a product is relied on.
             p.skins = R"({"default": {"body": {"b": {"type": "boundingbox", "vertexCount": 2000000000, "vertices": []}}}})";
         }},
        {"attachment twice", "appears twice",
         [](Parts& p) {
             // The same key occurs twice in one object, and neither entry may silently win. The
             // first l also names a parent that stands later in the file.
             p.skins = R"({"default": {"body": {"l": {"type": "linkedmesh", "parent": "m"}, "l": {}, "m": {"type": "mesh",
                 "uvs": [0,0], "triangles": [], "vertices": [0,0]}}}})";
         }},
        {"unknown attachment type", "unknown type",
         [](Parts& p) { p.skins = R"({"default": {"body": {"b": {"type": "sprite"}}}})"; }},
        {"skin on a missing slot", "unknown slot", [](Parts& p) { p.skins = R"({"default": {"legs": {}}})"; }},
        {"linked mesh without its parent", "is not a mesh",
         [](Parts& p) { p.skins = R"({"default": {"body": {"l": {"type": "linkedmesh", "parent": "nope"}}}})"; }},
        {"IK on three bones", "more than two",
         [](Parts& p) { p.extra = R"(, "ik": [{"name": "k", "bones": ["root", "arm", "arm"], "target": "root"}])"; }},
        {"IK aiming at itself", "target is one",
         [](Parts& p) { p.extra = R"(, "ik": [{"name": "k", "bones": ["arm"], "target": "arm"}])"; }},
        {"keys out of order", "out of time order",
         [](Parts& p) {
             p.animations = R"({"a": {"bones": {"arm": {"rotate": [{"time": 1}, {"time": 0.5}]}}}})";
         }},
        {"negative key time", "out of range",
         [](Parts& p) { p.animations = R"({"a": {"bones": {"arm": {"rotate": [{"time": -1}]}}}})"; }},
        {"time as a string", "\"time\" is not a number",
         [](Parts& p) { p.animations = R"({"a": {"bones": {"arm": {"rotate": [{"time": "0"}]}}}})"; }},
        {"bad curve", "four numbers",
         [](Parts& p) { p.animations = R"({"a": {"bones": {"arm": {"rotate": [{"curve": [1, 2]}]}}}})"; }},
        {"timeline of a missing bone", "no such bone",
         [](Parts& p) { p.animations = R"({"a": {"bones": {"leg": {"rotate": []}}}})"; }},
        {"unknown bone timeline", "unknown bone timeline",
         [](Parts& p) { p.animations = R"({"a": {"bones": {"arm": {"wobble": []}}}})"; }},
        {"timeline of a missing slot", "no such slot",
         [](Parts& p) { p.animations = R"({"a": {"slots": {"legs": {"color": []}}}})"; }},
        {"deform of a region", "not a mesh",
         [](Parts& p) { p.animations = R"({"a": {"deform": {"default": {"body": {"body": [{"time": 0}]}}}}})"; }},
        {"draw order past the end", "out of place",
         [](Parts& p) {
             // The file has one slot, so moving it by 5 from place 0 leads outside the draw order.
             p.animations = R"({"a": {"drawOrder": [{"time": 0, "offsets": [{"slot": "body", "offset": 5}]}]}})";
         }},
        {"event never declared", "no such event",
         [](Parts& p) { p.animations = R"({"a": {"events": [{"time": 0, "name": "boom"}]}})"; }},
        {"animations not an object", "not an object", [](Parts& p) { p.animations = "[]"; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one edit from leaking into the next.
        Parts p;
        c.edit(p);
        std::string error;
        EXPECT_FALSE(load(p.text(), &error)) << c.why;
        // Checking the wording shows that the file was refused for the intended reason and not for
        // some other mistake in the edit.
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.why << ": " << error;
    }
    // The unedited file is fine, so each refusal above is the edit's.
    std::string error;
    EXPECT_TRUE(load(Parts().text(), &error)) << error;
}

TEST(SkeletonJson, DeformKeysExpandWithinALimit) {
    // A mesh of 60000 vertices and many empty deform keys would expand a
    // small file into gigabytes; the loader stops at its budget.
    std::string uvs, vertices;
    // Each pair adds about four characters, so either list is only some 240 KB of text.
    for (int i = 0; i < 60000; ++i) {
        uvs += i ? ",0,0" : "0,0";
        vertices += i ? ",0,0" : "0,0";
    }
    std::string keys;
    // The keys carry nothing but a time, yet each stands for a whole mesh: 60000 * 2 * 400 is 48
    // million numbers. The times rise from 0 to 399, so the check for time order does not refuse
    // the file first.
    for (int i = 0; i < 400; ++i) keys += std::string(i ? "," : "") + "{\"time\": " + std::to_string(i) + "}";
    Parts p;
    // Uvs and vertices have equal length, which makes this a plain mesh without weights, and the
    // empty triangle list is accepted.
    p.skins = R"({"default": {"body": {"m": {"type": "mesh", "uvs": [)" + uvs + R"(], "triangles": [], "vertices": [)" +
              vertices + "]}}}}";
    p.animations = R"({"a": {"deform": {"default": {"body": {"m": [)" + keys + "]}}}}}";
    std::string error;
    EXPECT_FALSE(load(p.text(), &error));
    EXPECT_NE(error.find("limit"), std::string::npos) << error;
}

} // namespace
