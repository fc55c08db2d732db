// Particle systems: emission, life, position types, removal and stand-ins.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "fixtures/GfxFixtures.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {

using Keys = std::map<std::string, std::string>;

// A definition file: a few dozen white sparks leaving straight up, with the
// given keys changed. Values that are not numbers are written as strings.
std::string particlePlist(const Keys& changes = {}) {
    Keys keys = {
        {"maxParticles", "50"},      {"particleLifespan", "1"},   {"particleLifespanVariance", "0"},
        {"duration", "0.5"},         {"emitterType", "0"},        {"angle", "90"},
        {"angleVariance", "0"},      {"speed", "0"},              {"speedVariance", "0"},
        {"gravityx", "0"},           {"gravityy", "0"},           {"startParticleSize", "8"},
        {"finishParticleSize", "-1"}, {"startColorRed", "1"},     {"startColorGreen", "1"},
        {"startColorBlue", "1"},     {"startColorAlpha", "1"},    {"finishColorRed", "1"},
        {"finishColorGreen", "1"},   {"finishColorBlue", "1"},    {"finishColorAlpha", "1"},
        {"blendFuncSource", "1"},    {"blendFuncDestination", "771"}, {"textureFileName", "spark.png"},
    };
    // Replaces a default or adds a key that the defaults lack, such as textureImageData.
    for (auto& [k, v] : changes) keys[k] = v;
    std::string s = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n";
    for (auto& [k, v] : keys) {
        // Leaves the key out of the file altogether; an empty value would still write the key,
        // with an empty string.
        if (v == "<drop>") continue;
        char* end = nullptr;
        std::strtod(v.c_str(), &end);
        // A number must use up the whole text: "1e12" and "nan" pass and become reals, while
        // "spark.png" stops strtod at once and becomes a string.
        bool number = !v.empty() && end && *end == '\0';
        // Keys and values go in unescaped, so they must not hold < or &.
        s += "<key>" + k + "</key>" + (number ? "<real>" + v + "</real>" : "<string>" + v + "</string>") + "\n";
    }
    return s + "</dict></plist>\n";
}

void addFile(const std::string& name, const std::string& text) {
    FileUtils::instance().addMemoryFile(name, std::vector<uint8_t>(text.begin(), text.end()));
}

// Packs three bytes into 24 bits and writes them as four 6-bit indexes into the alphabet. Bytes
// past the end count as zero and their characters become '='. The single byte 1 gives n = 65536,
// hence the indexes 0 and 16 and the text "AQ==".
std::string base64(const std::vector<uint8_t>& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t n = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) | (i + 2 < in.size() ? in[i + 2] : 0);
        out += abc[n >> 18 & 63];
        out += abc[n >> 12 & 63];
        out += i + 1 < in.size() ? abc[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? abc[n & 63] : '=';
    }
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& in) {
    z_stream s{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&s, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The buffer must hold the whole result, because deflate is called just once, with Z_FINISH.
    std::vector<uint8_t> out(deflateBound(&s, in.size()) + 32);
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    // The bound is an upper limit; cut the buffer to the bytes really written.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Gives each test its own Harness with a running scene, and the picture that the default
// definition names. Tests call add() to write a definition, load it and hang the system in the
// scene, then move time with game.step (frames) or game.advance (seconds).
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Image::declareSolid("spark.png", 4, 4, 255, 255, 255, 255);
        scene = Scene::create();
        game.runScene(scene);
    }
    // Declared pictures are kept outside the fixture, so they have to be dropped here or the next
    // test would still see them.
    void TearDown() override { Image::forgetDeclared(); }

    // A system of the file with `changes`, added to `parent` (the scene by default).
    ParticleSystem* add(const Keys& changes = {}, Node* parent = nullptr) {
        // The file has to be in place before create() reads it. Each call writes the same name.
        addFile("sparks.plist", particlePlist(changes));
        ParticleSystem* ps = ParticleSystem::create("sparks.plist");
        (parent ? parent : scene)->addChild(ps);
        // The pointer does not own the system. A test that looks at it after it has left its
        // parent must hold a RefPtr.
        return ps;
    }

    Harness game;
    Scene* scene = nullptr;
};

} // namespace

// Each of the four colour groups is given a different channel (red, green, blue, alpha), so a
// reader that mixes up groups or channels is caught.
TEST_F(ParticleSystemTest, ReadsEveryKeyOfTheDefinition) {
    addFile("fx/all.plist", particlePlist({
                                {"maxParticles", "120"}, {"particleLifespan", "1.5"}, {"particleLifespanVariance", "0.25"},
                                {"duration", "2"}, {"angle", "30"}, {"angleVariance", "10"},
                                {"blendFuncSource", "770"}, {"blendFuncDestination", "1"},
                                {"startColorRed", "0.1"}, {"startColorVarianceGreen", "0.2"},
                                {"finishColorBlue", "0.3"}, {"finishColorVarianceAlpha", "0.4"},
                                {"startParticleSize", "20"}, {"startParticleSizeVariance", "5"},
                                {"finishParticleSize", "2"}, {"finishParticleSizeVariance", "1"},
                                {"sourcePositionx", "11"}, {"sourcePositiony", "12"},
                                {"sourcePositionVariancex", "7"}, {"sourcePositionVariancey", "8"},
                                {"speed", "150"}, {"speedVariance", "15"}, {"gravityx", "-3"}, {"gravityy", "-40"},
                                {"radialAcceleration", "5"}, {"radialAccelVariance", "6"},
                                {"tangentialAcceleration", "7"}, {"tangentialAccelVariance", "8"},
                                {"maxRadius", "90"}, {"maxRadiusVariance", "9"}, {"minRadius", "10"},
                                {"minRadiusVariance", "1"}, {"rotatePerSecond", "45"}, {"rotatePerSecondVariance", "4"},
                                {"rotationStart", "15"}, {"rotationStartVariance", "2"}, {"rotationEnd", "90"},
                                {"rotationEndVariance", "3"}, {"emitterType", "1"}, {"textureFileName", "spark.png"},
                            }));
    ParticleSystem* ps = ParticleSystem::create("fx/all.plist");
    ASSERT_FALSE(ps->isStandIn());
    const ParticleSystem::Definition& d = ps->getDefinition();
    EXPECT_EQ(d.maxParticles, 120);
    EXPECT_EQ(ps->getTotalParticles(), 120);
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 80.0f);  // maxParticles / particleLifespan
    EXPECT_FLOAT_EQ(d.lifespan, 1.5f);
    EXPECT_FLOAT_EQ(d.lifespanVariance, 0.25f);
    EXPECT_FLOAT_EQ(d.duration, 2.0f);
    EXPECT_FLOAT_EQ(d.angle, 30.0f);
    EXPECT_FLOAT_EQ(d.angleVariance, 10.0f);
    // Source 770 with destination 1 has to come out as the additive blend.
    EXPECT_EQ(d.blendFunc, BlendFunc::ADDITIVE);
    EXPECT_FLOAT_EQ(d.startColor.r, 0.1f);
    EXPECT_FLOAT_EQ(d.startColorVariance.g, 0.2f);
    EXPECT_FLOAT_EQ(d.finishColor.b, 0.3f);
    EXPECT_FLOAT_EQ(d.finishColorVariance.a, 0.4f);
    EXPECT_FLOAT_EQ(d.startSize, 20.0f);
    EXPECT_FLOAT_EQ(d.startSizeVariance, 5.0f);
    EXPECT_FLOAT_EQ(d.finishSize, 2.0f);
    EXPECT_FLOAT_EQ(d.finishSizeVariance, 1.0f);
    // The source position becomes the position of the node itself, while its variance stays in the
    // definition.
    EXPECT_EQ(ps->getPosition(), Vec2(11, 12));
    EXPECT_EQ(d.sourcePositionVariance, Vec2(7, 8));
    EXPECT_FLOAT_EQ(d.speed, 150.0f);
    EXPECT_FLOAT_EQ(d.speedVariance, 15.0f);
    EXPECT_EQ(d.gravity, Vec2(-3, -40));
    EXPECT_FLOAT_EQ(d.radialAcceleration, 5.0f);
    EXPECT_FLOAT_EQ(d.radialAccelerationVariance, 6.0f);
    EXPECT_FLOAT_EQ(d.tangentialAcceleration, 7.0f);
    EXPECT_FLOAT_EQ(d.tangentialAccelerationVariance, 8.0f);
    EXPECT_FLOAT_EQ(d.maxRadius, 90.0f);
    EXPECT_FLOAT_EQ(d.maxRadiusVariance, 9.0f);
    EXPECT_FLOAT_EQ(d.minRadius, 10.0f);
    EXPECT_FLOAT_EQ(d.minRadiusVariance, 1.0f);
    EXPECT_FLOAT_EQ(d.rotatePerSecond, 45.0f);
    EXPECT_FLOAT_EQ(d.rotatePerSecondVariance, 4.0f);
    EXPECT_FLOAT_EQ(d.rotationStart, 15.0f);
    EXPECT_FLOAT_EQ(d.rotationStartVariance, 2.0f);
    EXPECT_FLOAT_EQ(d.rotationEnd, 90.0f);
    EXPECT_FLOAT_EQ(d.rotationEndVariance, 3.0f);
    // An emitterType of 1 selects the radius mode; the default definition writes 0.
    EXPECT_EQ(d.mode, ParticleSystem::Mode::RADIUS);
    ASSERT_NE(ps->getTexture(), nullptr);  // found beside the file, then by its own name
    EXPECT_EQ(ps->getTexture()->getPixelsWide(), 4);
}

TEST_F(ParticleSystemTest, EmitsAtMaxParticlesOverLifespan) {
    // A duration of -1 means that emission has no end.
    ParticleSystem* ps = add({{"duration", "-1"}});  // 50 a second
    game.step(1);                                    // entering
    game.advance(0.5);
    // 50 a second for half a second is 25, give or take one for the frame in which the count is
    // taken.
    EXPECT_NEAR(ps->getParticleCount(), 25, 1);
    game.advance(2.0);
    EXPECT_NEAR(ps->getParticleCount(), 50, 3);  // births and deaths balance near the maximum
    EXPECT_TRUE(ps->isActive());
}

TEST_F(ParticleSystemTest, ABurstAskingForRemovalRemovesItselfAfterDurationPlusLongestLife) {
    // Emits for 0.5 s; lives last 1 s +- 0.25 s, so the last spark is gone 1.75 s in.
    ParticleSystem* ps = add({{"particleLifespanVariance", "0.25"}});
    // Removal has to be asked for; a system made by add() does not remove itself by default.
    ps->setAutoRemoveOnFinish(true);
    // When the system removes itself, the scene gives up its reference. This one keeps the object
    // alive for the checks that follow.
    RefPtr<ParticleSystem> keep(ps);
    game.step(1);
    game.advance(0.5);
    EXPECT_FALSE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0);
    // A spark born at 0.5 s may live 1.25 s, that is until 1.75 s, so the system must still be in
    // the scene here.
    game.advance(1.0);  // 1.5 s: the longest lives still run
    EXPECT_EQ(ps->getParent(), scene);
    // Reaches 1.75 s, with two more frames to allow for rounding to whole frames.
    game.advance(0.25 + 2.0 / 60);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, EndlessSystemNeverRemovesItself) {
    ParticleSystem* ps = add({{"duration", "-1"}, {"particleLifespan", "0.2"}});
    // 30 seconds are 150 lifetimes of 0.2 s, so sparks have died and been replaced many times
    // over.
    game.advance(30);
    EXPECT_EQ(ps->getParent(), scene);
    EXPECT_TRUE(ps->isActive());
    // Stopping lets a burst that asks for removal finish like a finite one.
    ps->setAutoRemoveOnFinish(true);
    ps->stopSystem();
    // Taken before time moves on, since the removal happens during the advance.
    RefPtr<ParticleSystem> keep(ps);
    // No new sparks come after the stop, and the last ones live 0.2 s, so half a second is ample.
    game.advance(0.5);
    EXPECT_EQ(ps->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, AFinishedSystemStaysEmptyUntilItsParentRemovesIt) {
    // Scenes keep pointers to the systems they show and hide again.
    ParticleSystem* ps = add({{"duration", "0.1"}, {"particleLifespan", "0.1"}});
    ASSERT_FALSE(ps->isAutoRemoveOnFinish());
    // Emission and the last life are over after about 0.2 s, well within this second.
    game.advance(1);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParent(), scene);
    EXPECT_EQ(ps->getParticleCount(), 0);
    ps->setVisible(false);  // what a scene does with its hint
    game.advance(1);
    EXPECT_EQ(ps->getParent(), scene);
    // Starts a finished system again. 50 sparks over a life of 0.1 s make 500 a second, so the
    // 0.05 s that follow should bring about 25.
    ps->resetSystem();
    game.advance(0.05);
    EXPECT_GT(ps->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PositionTypesDecideWhoCarriesTheParticles) {
    // Motionless sparks born at the emitter; then the emitter, or its parent,
    // moves 200 to the right. Where do the sparks end up in the world?
    struct Case {
        // As the table has it, FREE sparks stay where they are in the world, RELATIVE ones follow
        // the emitter's parent but not the emitter, and GROUPED ones follow both.
        ParticleSystem::PositionType type;
        // True moves the holder, false moves the emitter inside it.
        bool moveParent;
        // 100 if the old sparks are left behind, 300 if they are carried along.
        float expectedWorldX;
    } cases[] = {
        {ParticleSystem::PositionType::FREE, false, 100},
        {ParticleSystem::PositionType::FREE, true, 100},
        {ParticleSystem::PositionType::RELATIVE, false, 100},
        {ParticleSystem::PositionType::RELATIVE, true, 300},
        {ParticleSystem::PositionType::GROUPED, false, 300},
        {ParticleSystem::PositionType::GROUPED, true, 300},
    };
    for (const Case& c : cases) {
        Node* holder = Node::create();
        // The holder at 50 and the emitter at 50 inside it put the birthplace at 100 in the world.
        holder->setPosition(50, 0);
        scene->addChild(holder);
        ParticleSystem* ps = add({{"duration", "-1"}}, holder);
        ps->setPositionType(c.type);
        ps->setPosition(50, 100);
        // About ten sparks at 50 a second, which is what the last check of the loop counts on.
        game.advance(0.2);
        ASSERT_GT(ps->getParticleCount(), 0);
        (c.moveParent ? holder : static_cast<Node*>(ps))->setPositionX((c.moveParent ? holder : ps)->getPositionX() + 200);
        game.step(1);  // a newborn spark would sit at the new place: look only at the old ones
        // Positions are given in the emitter's own space whatever the type, so they must be
        // converted before they can be compared. A spark that is not at the expected place must be
        // a newborn at 300.
        for (const Vec2& p : ps->getParticlePositions()) {
            Vec2 world = ps->convertToWorldSpace(p);
            if (std::fabs(world.x - c.expectedWorldX) < 0.01f) continue;
            EXPECT_NEAR(world.x, 300, 0.01f) << "type " << static_cast<int>(c.type);  // born after the move
        }
        // The loop above would also pass if every spark had wrongly moved to 300, so count those
        // that are where the old ones belong.
        size_t atExpected = 0;
        for (const Vec2& p : ps->getParticlePositions())
            atExpected += std::fabs(ps->convertToWorldSpace(p).x - c.expectedWorldX) < 0.01f;
        EXPECT_GE(atExpected, 10u) << "type " << static_cast<int>(c.type) << " parent " << c.moveParent;
        // Takes the holder and its emitter out of the scene, so that the cases do not pile up.
        holder->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, GravityModeMovesAlongAngleAndGravity) {
    // One spark, fired up at 100 px/s against a gravity of 100 px/s².
    ParticleSystem* ps = add({{"duration", "-1"}, {"maxParticles", "1"}, {"particleLifespan", "2"},
                              {"speed", "100"}, {"gravityy", "-100"}});
    // Grouped positions are offsets from the emitter, so they can be compared with the formula
    // directly.
    ps->setPositionType(ParticleSystem::PositionType::GROUPED);
    // One particle over a life of 2 s would give half a spark a second, and the first could be
    // long in coming. At 1000 a second it is born in the first frame, and the maximum of one keeps
    // others out.
    ps->setEmissionRate(1000);
    game.step(1);
    game.advance(0.5);
    ASSERT_EQ(ps->getParticleCount(), 1);
    Vec2 p = ps->getParticlePositions()[0];
    EXPECT_NEAR(p.x, 0, 1e-3);
    // The formula gives 50 - 12.5 = 37.5. At this point the spark rises at 50 px/s, so one frame
    // more or less shifts it by 0.83 px, inside the tolerance of 1.5.
    EXPECT_NEAR(p.y, 100 * 0.5 - 0.5 * 100 * 0.25, 1.5);  // v t - g t² / 2, within the step's error
}

TEST_F(ParticleSystemTest, RadiusModeCirclesInwards) {
    ParticleSystem* ps = add({{"duration", "-1"}, {"maxParticles", "1"}, {"particleLifespan", "1"},
                              {"emitterType", "1"}, {"maxRadius", "100"}, {"minRadius", "20"},
                              {"rotatePerSecond", "180"}, {"angle", "0"}});
    ps->setPositionType(ParticleSystem::PositionType::GROUPED);
    // As in the gravity test, makes sure that the only spark is born in the first frame.
    ps->setEmissionRate(1000);
    game.step(1);  // born and one step old
    ASSERT_EQ(ps->getParticleCount(), 1);
    Vec2 first = ps->getParticlePositions()[0];
    // The radius shrinks by 80 px over a life of 1 s, so one frame takes off 1.33 and leaves
    // 98.67.
    EXPECT_NEAR(first.length(), 100 - 80.0 / 60, 0.01);
    // Leaves out the frame already lived, which puts the spark at an age of exactly half its life.
    game.advance(0.5 - 1.0 / 60);
    // The first sample had already turned by 3 degrees, so 87 lie between the two. The cross
    // product over both lengths gives the sine, 0.9986, close enough to 1 for the check on the
    // turn.
    Vec2 half = ps->getParticlePositions()[0];
    EXPECT_NEAR(half.length(), 60, 0.1);  // halfway from 100 to 20
    // Turned by half of 180 degrees.
    EXPECT_NEAR(std::fabs(first.cross(half) / (first.length() * half.length())), 1.0, 0.01);
}

TEST_F(ParticleSystemTest, TextureMayBeEmbeddedInTheFile) {
    Image img;
    // Six white pixels, 3 x 2. The size differs from the 4 x 4 spark.png, so it tells which
    // picture was used.
    std::vector<uint8_t> px(3 * 2 * 4, 255);
    ASSERT_TRUE(img.initWithRawData(px.data(), px.size(), 3, 2));
    // The embedded form is a PNG, gzipped, then written as base64.
    std::string data = base64(gzip(img.encodePNG()));
    // The named picture does not exist, so the texture can come only from the embedded data.
    ParticleSystem* ps = add({{"textureFileName", "not-shipped.png"}, {"textureImageData", data}});
    ASSERT_FALSE(ps->isStandIn());
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->getPixelsWide(), 3);
    EXPECT_EQ(ps->getTexture()->getPixelsHigh(), 2);
}

TEST_F(ParticleSystemTest, BadDefinitionsGiveAnEmptyEmitterThatStays) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file
    } cases[] = {
        {"missing file", ""},
        {"malformed", "<plist><dict><key>maxParticles</key><real>5"},
        {"not a dictionary", "<plist><array/></plist>"},
        {"missing texture", particlePlist({{"textureFileName", "nowhere.png"}})},
        {"no texture at all", particlePlist({{"textureFileName", "<drop>"}})},
        {"texture outside the folders", particlePlist({{"textureFileName", "../spark.png"}})},
        {"bad embedded texture", particlePlist({{"textureFileName", "<drop>"}, {"textureImageData", "H4sI!!"}})},
        {"embedded bytes no picture", particlePlist({{"textureFileName", "<drop>"},
                                                     {"textureImageData", base64(gzip({1, 2, 3, 4}))}})},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case has its own file name, so its log lines can be counted apart from the others.
        std::string name = "bad" + std::to_string(n++) + ".plist";
        // The first case writes no file, so create() is given a name that leads nowhere.
        if (!c.text.empty()) addFile(name, c.text);
        ParticleSystem* ps = ParticleSystem::create(name);
        // Even a broken definition yields a node, so callers can add it to a scene without a check
        // for null.
        ASSERT_NE(ps, nullptr) << c.what;
        scene->addChild(ps);
        // Long enough for a working emitter of the default definition to have shown sparks.
        game.advance(1.0);
        EXPECT_TRUE(ps->isStandIn()) << c.what;
        EXPECT_EQ(ps->getParticleCount(), 0) << c.what;
        EXPECT_EQ(ps->getParent(), scene) << c.what;
        // One line for each broken file, logged at creation or while it runs, but not repeated
        // every frame.
        EXPECT_EQ(game.log().count("ParticleSystem \"" + name + "\""), 1) << c.what;
    }
    // Asking for the same broken file again logs nothing new.
    ParticleSystem::create("bad0.plist");
    EXPECT_EQ(game.log().count("ParticleSystem \"bad0.plist\""), 1);
}

TEST_F(ParticleSystemTest, OutrageousNumbersAreTamed) {
    // The zero life is also the divisor of the emission rate (maxParticles / particleLifespan), so
    // that rate has no finite value. "nan" is a number to strtod and goes into the file as a real.
    ParticleSystem* ps = add({{"maxParticles", "1e12"}, {"particleLifespan", "0"}, {"duration", "-1"},
                              {"startParticleSize", "-5"}, {"speed", "nan"}});
    // The count is cut to the maximum before it can decide how many particles there are.
    EXPECT_EQ(ps->getTotalParticles(), ParticleSystem::kMaxParticles);
    game.advance(0.1);  // a zero life: they die in the step they are born
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), scene);
}

namespace {
// Has neither Harness nor scene: the tests call update() themselves and pass the node to
// drawFrame().
class ParticleDrawing : public gfxtest::GfxTest {};
} // namespace

TEST_F(ParticleDrawing, SparksShowTheirColoursWhereTheyAre) {
    Image::declareSolid("spark.png", 4, 4, 255, 255, 255, 255);
    // Green and blue are zero at both ends of the life, so the sparks stay red at any age.
    addFile("red.plist", particlePlist({{"duration", "-1"}, {"startColorGreen", "0"}, {"startColorBlue", "0"},
                                        {"finishColorGreen", "0"}, {"finishColorBlue", "0"},
                                        {"blendFuncSource", "770"}, {"blendFuncDestination", "1"}}));
    ParticleSystem* ps = ParticleSystem::create("red.plist");
    ASSERT_FALSE(ps->isStandIn());
    EXPECT_EQ(ps->getBlendFunc(), BlendFunc::ADDITIVE);
    ps->setPositionType(ParticleSystem::PositionType::GROUPED);
    ps->setPosition(32, 24);
    // At 50 a second this makes about five sparks. With no speed and no gravity they all lie on
    // the emitter.
    ps->update(0.1);
    ASSERT_GT(ps->getParticleCount(), 0);
    gfxtest::drawFrame(ps);
    EXPECT_EQ(gfxtest::pixel(32, 24), Color4B(255, 0, 0, 255));
    // An 8 px spark centred on y 24 reaches up to 28, so 30 is outside.
    EXPECT_EQ(gfxtest::pixel(32, 30), Color4B(0, 0, 0, 255));  // 8 px sparks
    // The popped balloon's colour, set from code, reaches the sparks born after it.
    ps->setStartColor(Color4F(0, 0, 1, 1));
    // A spark's colour runs from start to end over its life; with only the start changed it would
    // drift back to red.
    ps->setEndColor(Color4F(0, 0, 1, 1));
    // Drops the red sparks, which would otherwise be added to the blue ones and spoil the exact
    // colour below.
    ps->resetSystem();
    ps->update(0.1);
    gfxtest::drawFrame(ps);
    EXPECT_EQ(gfxtest::pixel(32, 24), Color4B(0, 0, 255, 255));
    // Fading the emitter fades its sparks.
    ps->setOpacity(0);
    // There is no update() in between, so the opacity must act on living sparks when they are
    // drawn, not only on those still to be born.
    gfxtest::drawFrame(ps);
    EXPECT_EQ(gfxtest::pixel(32, 24), Color4B(0, 0, 0, 255));
}

// Sparks under an opaque picture over the whole window (the blast of a bomb
// under whack-a-dinosaur's background) are hidden with everything under
// them: their canvas does not keep the drawing before it on the screen.
TEST_F(ParticleDrawing, SparksUnderAnOpaquePictureOverTheWindowHideNothingFromIt) {
    Image::declareSolid("spark.png", 4, 4, 255, 255, 255, 255);
    Image::declareSolid("under.png", 16, 16, 0, 255, 0, 255);
    Image::declareSolid("cover.png", gfxtest::kWindowW, gfxtest::kWindowH, 0, 0, 255, 255);
    addFile("red.plist", particlePlist({{"duration", "-1"}, {"startColorGreen", "0"}, {"startColorBlue", "0"},
                                        {"finishColorGreen", "0"}, {"finishColorBlue", "0"}}));
    // Children are drawn in the order they are added: the green picture, the sparks, then the
    // cover.
    Node* root = Node::create();
    Sprite* under = Sprite::create("under.png");
    under->setPosition(32, 24);
    root->addChild(under);
    ParticleSystem* ps = ParticleSystem::create("red.plist");
    ps->setPositionType(ParticleSystem::PositionType::GROUPED);
    ps->setPosition(32, 24);
    ps->update(0.1);
    ASSERT_GT(ps->getParticleCount(), 0);
    root->addChild(ps);
    Sprite* cover = Sprite::create("cover.png");
    // A sprite is placed by its centre, so the middle of the window makes the cover reach every
    // edge.
    cover->setPosition(gfxtest::kWindowW / 2.0f, gfxtest::kWindowH / 2.0f);
    root->addChild(cover);
    // The counter runs on from earlier drawing, so only its growth over this frame counts.
    const uint64_t before = Renderer::instance().hiddenDrawing();
    gfxtest::drawFrame(root);
    EXPECT_EQ(Renderer::instance().hiddenDrawing() - before, 3u) << "the clear, the green picture and the sparks";
    // Skipping the hidden drawing must not change the picture: the cover's blue is all that shows.
    EXPECT_EQ(gfxtest::pixel(32, 24), Color4B(0, 0, 255, 255));
}
