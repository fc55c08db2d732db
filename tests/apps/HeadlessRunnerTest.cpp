/*
 * Runs the headless runner inside the test process and checks what it leaves behind: the JSON
 * event log, the error text, the exit code and the screenshots. Most tests write a short script to
 * a temporary folder, pass it to HeadlessRunner::main with a small two-screen app, and parse the
 * log one line at a time. The first screen makes one burst of logged calls and opens the second,
 * so a script has to tap once before its touches and keys are counted. Those counts go into one
 * global record, which is cleared before each fixture test. The last tests run the real game
 * application and compare the order of its scenes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "apps/demo/DemoApplication.h"
#include "apps/headless/EventLog.h"
#include "apps/headless/HeadlessRunner.h"
#include "apps/headless/Roads.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/audio/recording/AudioEvent.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/GLView.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/host/Host.h"
#include "platform/host/GameEntry.h"
#include "platform/host/HostClasses.h"
#include "platform/store/KeyValueStore.h"

using headless::HeadlessRunner;
using nlohmann::json;
using namespace platform;

namespace {

namespace fs = std::filesystem;

// What the board saw, for the checks of each command.
struct Seen {
    // Counts touch moves on the second screen only; the first screen has no move handler.
    int moves = 0;
    int backs = 0;
    int backgrounds = 0, foregrounds = 0;
    // One number for each finger lifted on the second screen, in order. An empty list therefore
    // shows that no tap was completed there, and the values show which seed was in force.
    std::vector<uint32_t> draws;
};
// Global because the listeners are lambdas without captures and the runner, not the test, drives
// the screens. It outlives a run, so whoever starts a new run and wants fresh counts must assign a
// new Seen first.
Seen seen;

// The second screen: a tap on it draws a random number.
class SecondBoard : public Layer {
public:
    bool init() override {
        Layer::init();
        auto* t = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, which is what lets the move and end handlers below
        // receive the rest of it.
        t->onTouchBegan = [](Touch*, Event*) { return true; };
        t->onTouchMoved = [](Touch*, Event*) { ++seen.moves; };
        // The draw is made on the lift, not on the press, so a press that is cancelled by going to
        // the background adds nothing to the list.
        t->onTouchEnded = [](Touch*, Event*) { seen.draws.push_back(Random::next()); };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(t, this);
        auto* k = EventListenerKeyboard::create();
        // The back key leaves a looping effect and a looping track behind.
        k->onKeyReleased = [](KeyCode c, Event*) {
            // Other keys are ignored, so the back count rises only for the back key.
            if (c != KeyCode::KEY_BACK) return;
            ++seen.backs;
            // The ids are dropped on purpose of the check that follows: nothing on this screen
            // stops these two loops, so a later "expect no-looping-effect" must find both, one in
            // each audio interface.
            SimpleAudio::instance().playEffect("Care_Happy.mp3", true);
            AudioEngine::instance().play2d("Fir_Play_1.mp3", true);
        };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(k, this);
        return true;
    }
};

// The first screen: a tap does one of everything the event log writes,
// then moves on to the second screen.
class FirstBoard : public Layer {
public:
    bool init() override {
        Layer::init();
        auto* t = EventListenerTouchOneByOne::create();
        t->onTouchBegan = [](Touch*, Event*) { return true; };
        // Runs on the lift, the second frame of a tap, so all that it logs carries the time of
        // that frame.
        t->onTouchEnded = [](Touch*, Event*) { everything(); };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(t, this);
        return true;
    }
    // The order and the arguments here are mirrored by the expected log lines in
    // EveryEventKindIsWrittenWithItsFields. An extra call of a kind that is checked as single,
    // such as a second playEffect, makes that test fail.
    static void everything() {
        SimpleAudio& a = SimpleAudio::instance();
        // Plays once, without the loop argument, and the log is expected to say "loop":false. The
        // id is kept so that the single stop can be told apart from the stop of all effects.
        unsigned id = a.playEffect("Tap.mp3");
        a.stopEffect(id);
        a.stopAllEffects();
        a.playBackgroundMusic("Main_BG.mp3", true);
        a.setBackgroundMusicVolume(0.2f);
        a.setEffectsVolume(1.0f);
        AudioEngine& e = AudioEngine::instance();
        // Starts silent and is raised to 0.7 on the next line, so the log must show the starting
        // volume 0 and the later change as two separate events.
        int track = e.play2d("Fir_Play_1.mp3", true, 0.0f);
        e.setVolume(track, 0.7f);
        // This track loops, so it has to be stopped here; otherwise the check for looping sounds
        // would already fail before the back key is pressed.
        e.stop(track);
        e.stopAll();
        KeyValueStore::instance().setBoolForKey("diamond", true);
        KeyValueStore::instance().setIntegerForKey("Hole_Best", 12);
        FileUtils::instance().writeStringToFile("picture", "Image_Save.png");
        // The quotes and the tab need escaping in JSON, so this line shows that a log text
        // survives being written and parsed again.
        platform::log("a \"quoted\" line\twith a tab");
        // One host call without an argument and one with a string, because the log writes an "arg"
        // field only for the second.
        Host::instance().call(hostclass::kHostActivity, "showFullAd", "()V");
        Host::instance().call(hostclass::kHostActivity, "logLevelStart", "(Ljava/lang/String;)V", "3");
        // Comes last, so the calls above are logged while the first screen is still the running
        // scene. After the switch, touches reach SecondBoard, and a second tap does not repeat the
        // burst.
        Scene* next = Scene::create();
        next->addChild(createWith<SecondBoard>());
        Director::getInstance()->replaceScene(next);
    }
};

class BoardApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        // Script coordinates in these tests are points of this 1024 by 768 design area.
        Director::getInstance()->getOpenGLView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
        Scene* s = Scene::create();
        s->addChild(createWith<FirstBoard>());
        Director::getInstance()->runWithScene(s);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++seen.backgrounds;
        // Paired with startAnimation below. The runner still counts frames in between: a "wait 1"
        // in the background adds 60 to the total.
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++seen.foregrounds;
        Director::getInstance()->startAnimation();
    }
};

class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The record is shared by the whole process, so counts from an earlier test would
        // otherwise leak into this one.
        seen = Seen();
        std::string tmpl = (fs::temp_directory_path() / "dino-headless-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own buffer, and the
        // finished name is read back from tmpl afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Each call overwrites the same road.txt, so a test can hold only one script at a time. The
    // name matters: error messages are checked for "road.txt:" and a line number. The unnamed
    // stream closes at the end of its statement, so the text is on disk before the runner reads
    // it.
    std::string writeScript(const std::string& text) {
        std::string path = (dir / "road.txt").string();
        std::ofstream(path) << text;
        return path;
    }
    // Runs the runner on the script with the board app; the log lines, parsed.
    std::vector<json> runBoard(const std::string& script, int expectedCode = 0) {
        // No --log is given, so the event log arrives in out, while messages for people go to err.
        std::ostringstream out, err;
        int code = HeadlessRunner::main({"--script", writeScript(script), "--shots", (dir / "shots").string()}, out,
                                        err, &app);
        EXPECT_EQ(code, expectedCode) << err.str();
        std::vector<json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            // With exceptions turned off a bad line gives a discarded value, so the failure can
            // name the line and the loop goes on.
            json j = json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
            lines.push_back(j);
        }
        return lines;
    }
    // Picks the events of one kind and keeps their order in the log.
    static std::vector<json> of(const std::vector<json>& lines, const std::string& ev) {
        std::vector<json> out;
        for (const json& j : lines)
            if (j.value("ev", "") == ev) out.push_back(j);
        return out;
    }

    fs::path dir;
    // One application object serves all runs of a test, so tests that loop over cases start the
    // same object again and again.
    BoardApp app;
};

TEST_F(HeadlessRunnerTest, EveryEventKindIsWrittenWithItsFields) {
    std::vector<json> lines = runBoard("tap 100 100\nwait 0.1\n");
    ASSERT_FALSE(lines.empty());
    for (const json& j : lines) {
        ASSERT_TRUE(j.contains("t") && j["t"].is_number()) << j.dump();
        ASSERT_TRUE(j.contains("ev") && j["ev"].is_string()) << j.dump();
    }
    // Checks that a kind occurs exactly once and returns it. When there is none it returns an
    // empty object, so looking up a field gives null and the comparison fails without reading from
    // an empty vector.
    auto one = [&](const std::string& ev) {
        auto all = of(lines, ev);
        EXPECT_EQ(all.size(), 1u) << ev;
        return all.empty() ? json::object() : all.front();
    };
    // The tap is down in frame 1 and up in frame 2: what it did happened at 2/60 s.
    json effect = one("effect");
    // Comparing whole objects also catches extra or missing fields, while the order of the fields
    // does not matter. The time 2/60 is 0.0333, written as 0.033.
    EXPECT_EQ(effect, json::parse(R"({"t":0.033,"ev":"effect","file":"Tap.mp3","id":1,"loop":false})"));
    EXPECT_EQ(one("effect-stop")["id"], 1);
    // The board asks for this once; the other event comes from outside the board's own code.
    EXPECT_EQ(one("effects-stop-all").size(), 2u);
    EXPECT_EQ(one("music"), json::parse(R"({"t":0.033,"ev":"music","file":"Main_BG.mp3","loop":true})"));
    // The board passes the float 0.2f, which is slightly more than 0.2 as a double. Equality holds
    // only because the log writes the short decimal form.
    EXPECT_EQ(one("music-volume")["v"], 0.2);
    EXPECT_EQ(one("effects-volume")["v"], 1);
    EXPECT_EQ(one("track"),
              json::parse(R"({"t":0.033,"ev":"track","file":"Fir_Play_1.mp3","id":0,"loop":true,"v":0})"));
    EXPECT_EQ(one("track-volume"), json::parse(R"({"t":0.033,"ev":"track-volume","id":0,"v":0.7})"));
    // Zero is a real track id here, while the first effect has id 1, so a track id must not be
    // tested for truth.
    EXPECT_EQ(one("track-stop")["id"], 0);
    EXPECT_EQ(one("tracks-stop-all").size(), 2u);
    auto stores = of(lines, "store");
    ASSERT_EQ(stores.size(), 2u);
    // Values keep their JSON type: true for the flag, and the number 12 for the integer checked
    // next.
    EXPECT_EQ(stores[0], json::parse(R"({"t":0.033,"ev":"store","key":"diamond","value":true})"));
    EXPECT_EQ(stores[1]["value"], 12);
    EXPECT_EQ(one("file")["path"], "Image_Save.png");
    auto hosts = of(lines, "host");
    ASSERT_EQ(hosts.size(), 2u);
    // Equality with this object also proves that a call without an argument gets no "arg" field.
    EXPECT_EQ(hosts[0], json::parse(R"({"t":0.033,"ev":"host","call":"showFullAd"})"));
    EXPECT_EQ(hosts[1]["call"], "logLevelStart");
    EXPECT_EQ(hosts[1]["arg"], "3");
    bool logged = false;
    // Parsing has already undone the escaping, so the comparison uses the raw text. The log may
    // hold other messages, so one match is enough.
    for (const json& j : of(lines, "log")) logged = logged || j["text"] == "a \"quoted\" line\twith a tab";
    EXPECT_TRUE(logged);

    auto scenes = of(lines, "scene");
    ASSERT_EQ(scenes.size(), 2u);
    // The scene is named after the class of the layer inside it, not after Scene itself.
    EXPECT_EQ(scenes[0], json::parse(R"({"t":0,"ev":"scene","name":"FirstBoard"})"));
    EXPECT_EQ(scenes[1]["name"], "SecondBoard");

    // 2 frames of the tap, 6 of the wait.
    EXPECT_EQ(lines.back(), json::parse(R"({"t":0.133,"ev":"end","frames":8})"));
    // Times may repeat, since many events share one frame, but they must not go backwards.
    double last = 0;
    for (const json& j : lines) {
        EXPECT_GE(j["t"].get<double>(), last);
        last = j["t"].get<double>();
    }
}

TEST_F(HeadlessRunnerTest, EveryCommandDrivesTheApp) {
    std::vector<json> lines = runBoard(
        "tap 100 100\n"                    // on to the second screen
        "wait 0.5\n"
        "drag 100 100 300 300 0.5\n"       // a move in each of 30 frames
        "back\n"
        "background\n"
        "wait 1\n"
        "foreground\n"
        "seed 42\n"
        "tap 10 10\n"
        "shot end.png\n");
    // Half a second at 60 frames a second gives 30 moves; pressing and lifting are frames of their
    // own and add none.
    EXPECT_EQ(seen.moves, 30);
    EXPECT_EQ(seen.backs, 1);
    EXPECT_EQ(seen.backgrounds, 1);
    EXPECT_EQ(seen.foregrounds, 1);
    // The drag's lift draws before the seed; the tap's draw is the seed's first.
    ASSERT_EQ(seen.draws.size(), 2u);
    // The generator is shared with the application in this process, so seeding it again here
    // replays the value that the tap drew.
    Random::seed(42);
    EXPECT_EQ(seen.draws[1], Random::next());
    // tap 2 + wait 30 + drag 32 + back 2 + wait 60 + tap 2
    EXPECT_EQ(lines.back()["frames"], 128);
    // The shot is the last frame as a PNG of the window's size.
    Image picture;
    ASSERT_TRUE(picture.initWithImageFile((dir / "shots" / "end.png").string()));
    EXPECT_EQ(picture.getWidth(), 1024);
    EXPECT_EQ(picture.getHeight(), 768);
    // The runner's picture is not a file the game wrote: only the board's is.
    auto files = of(lines, "file");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]["path"], "Image_Save.png");
}

// A finger pressed, held still, moved in two strokes and lifted: one touch.
TEST_F(HeadlessRunnerTest, APressedFingerIsHeldMovedAndLifted) {
    std::vector<json> lines = runBoard(
        "tap 100 100\n"           // on to the second screen
        "press 100 100\n"
        "wait 1\n"                 // held still: no moves
        "move 300 300 0.5\n"       // a move in each of 30 frames
        "move 310 300 0\n"         // one move
        "release\n"
        "background\nforeground\n"  // nothing is pressed any more
        "press 10 10\nbackground\nforeground\npress 20 20\nrelease\n");  // a cancelled press is let go
    // The first stroke gives 30 moves, and the stroke of zero seconds still gives one. The held
    // second adds none.
    EXPECT_EQ(seen.moves, 31);
    EXPECT_EQ(seen.draws.size(), 2u);  // the lift, and the last press's
    // tap 2 + press 1 + wait 60 + move 30 + move 1 + release 1, then press, press, release
    EXPECT_EQ(lines.back()["frames"].get<int>(), 95 + 3);
}

TEST_F(HeadlessRunnerTest, AMalformedLineStopsTheRunWithItsLineNumberAndCode2) {
    std::ostringstream out, err;
    std::string script = writeScript("wait 1\ntap 1 2\nwiat 3\n");
    // The fault is on the last line, yet nothing before it may run: the script is read as a whole
    // before the application starts.
    EXPECT_EQ(HeadlessRunner::main({"--script", script}, out, err, &app), 2);
    EXPECT_NE(err.str().find("road.txt:3: unknown command 'wiat'"), std::string::npos) << err.str();
    EXPECT_EQ(seen.draws.size() + seen.moves, 0u);  // nothing ran
    EXPECT_EQ(out.str(), "");
}

TEST_F(HeadlessRunnerTest, AnExpectationThatFailsStopsTheRunWithItsLineAndCode3) {
    // Each script first taps through to the second screen, and all of them end in a tap that would
    // draw a number if the run went on. The message is looked for as a part of the error text,
    // which begins with the full path of the script.
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        // Line 3 expects the wrong screen; the tap after it never happens.
        {"tap 100 100\nwait 0.1\nexpect scene FirstBoard\ntap 10 10\n",
         "road.txt:3: expected scene FirstBoard, found SecondBoard"},
        // Stopped loops do not count; the ones the back key leaves do.
        {"tap 100 100\nwait 0.1\nexpect scene SecondBoard\nexpect no-looping-effect\nback\n"
         "expect no-looping-effect\ntap 10 10\n",
         "road.txt:6: expected no looping effect, found Care_Happy.mp3 (effect), Fir_Play_1.mp3 (track) still "
         "looping"},
        // A finger lifted or moved that is not down, or pressed twice.
        {"tap 100 100\nwait 0.1\nrelease\ntap 10 10\n", "road.txt:3: expected a pressed finger, found none"},
        {"tap 100 100\nwait 0.1\nmove 5 5 0.1\ntap 10 10\n", "road.txt:3: expected a pressed finger, found none"},
        {"tap 100 100\nwait 0.1\npress 10 10\npress 20 20\ntap 10 10\n",
         "road.txt:4: expected no finger down, found the finger pressed since line 3"},
    };
    for (const Case& c : cases) {
        // SetUp clears the record only once per test, so each case needs its own reset.
        seen = Seen();
        std::ostringstream out, err;
        EXPECT_EQ(HeadlessRunner::main({"--script", writeScript(c.script)}, out, err, &app), 3) << c.script;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_TRUE(seen.draws.empty()) << "the run went on past the failed line";
        std::string last;
        std::istringstream lines(out.str());
        // Keeps only the final line, because a run that fails an expectation must end its log with
        // a "stalled" event.
        for (std::string line; std::getline(lines, line);) last = line;
        json stalled = json::parse(last, nullptr, false);
        EXPECT_EQ(stalled.value("ev", ""), "stalled") << last;
        // The event carries the message without file and line. For "road.txt:3: expected scene
        // FirstBoard, found SecondBoard" the cut starts at "expected", after the 12 characters of
        // the prefix.
        EXPECT_EQ(stalled.value("text", ""), std::string(c.says).substr(std::string(c.says).find("expected")));
    }
}

TEST(Roads, AreFoundBesideTheProgramOrInTheRecordedSourceTree) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path tree = fs::temp_directory_path() / ("dino-roads-" + std::to_string(::getpid()));
    fs::path recorded = tree / "source";
    fs::create_directories(tree / "repo" / "roads");
    fs::create_directories(tree / "repo" / "a" / "b" / "c" / "d" / "e");
    fs::create_directories(recorded / "roads");
    fs::create_directories(tree / "plain");
    std::ofstream(tree / "plain" / "roads") << "a file, not a folder";
    // The search begins at "from" and climbs at most four parents, then falls back to the recorded
    // tree, then to an empty result. From repo/a/b/c/d the steps are c, b, a and repo, so roads is
    // found; from e, one level deeper, it is out of reach. A trailing slash must not use up a
    // step, and a plain file named roads does not count.
    struct Case {
        fs::path from;
        fs::path recorded;
        fs::path found;
    } cases[] = {
        {tree / "repo", recorded, tree / "repo" / "roads"},
        {tree / "repo" / "a" / "b" / "c" / "d", recorded, tree / "repo" / "roads"},  // four up
        {(tree / "repo" / "a" / "b" / "c" / "d").string() + "/", recorded, tree / "repo" / "roads"},
        {tree / "repo" / "a" / "b" / "c" / "d" / "e", recorded, recorded / "roads"},  // five up: too far
        {tree / "plain", recorded, recorded / "roads"},
        {tree / "plain", "", ""},
        {"", recorded, recorded / "roads"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(headless::Roads::locate("roads", c.from.string(), c.recorded.string()), c.found.string())
            << c.from;
    fs::remove_all(tree);
    // The test program lives in this repository's build tree.
    EXPECT_EQ(headless::Roads::find("typical"), fs::path(DINO_ROADS_DIR "/typical.road").lexically_normal().string());
    // Both sides are compared as text, so the expected path is normalised to the same form without
    // touching the disk.
    EXPECT_EQ(headless::Roads::standinPackage(), fs::path(DINO_SOURCE_DIR "/assets/standin").lexically_normal().string());
}

TEST_F(HeadlessRunnerTest, BadOptionsAreCode2AndAnUnwritableLogIsCode1) {
    // Wrong usage gives 2, and a log that cannot be opened gives 1. A case can check only one
    // piece of the message, so "nowhere" appears twice; the spaces around "typical" make it match
    // a whole name in the list. The "../roads/typical" case shows that a road is looked up by name
    // and not joined into a path.
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{}, 2, "give one of --script FILE and --road NAME"},
        {{"--road", "typical", "--script", "x"}, 2, "give one of"},
        {{"--road"}, 2, "--road needs a value"},
        {{"--frobnicate", "1"}, 2, "unknown option '--frobnicate'"},
        // The known roads are listed in name order; every game adds its own.
        {{"--road", "nowhere"}, 2, "unknown road 'nowhere' (known: "},
        {{"--road", "nowhere"}, 2, " typical "},
        {{"--road", "../roads/typical"}, 2, "unknown road '../roads/typical'"},
        {{"--script", "/nonexistent/road.txt"}, 2, "cannot read the script"},
        {{"--road", "typical", "--assets", "/nonexistent/assets"}, 2, "is not a folder"},
        {{"--road", "typical", "--log", "/nonexistent/dir/log.jsonl"}, 1, "cannot write the log"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(HeadlessRunner::main(c.args, out, err, &app), c.code) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
}

TEST_F(HeadlessRunnerTest, TheLogGoesToItsFileAndTheWritableFolderIsUsed) {
    std::string log = (dir / "events.jsonl").string();
    std::string writable = (dir / "data").string();
    std::ostringstream out, err;
    ASSERT_EQ(HeadlessRunner::main({"--script", writeScript("tap 5 5\n"), "--log", log, "--writable", writable}, out,
                                   err, &app),
              0)
        << err.str();
    // With --log the standard output stays empty, so events are not written twice.
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(fs::exists(fs::path(writable) / "Image_Save.png"));
    std::ifstream in(log);
    std::string seed, first, line, last;
    // The first two lines are read apart because they are checked by their beginnings; the loop
    // after them keeps just the last one.
    std::getline(in, seed);
    std::getline(in, first);
    while (std::getline(in, line)) last = line;
    // The run opens with the seed it drew, then the first scene.
    EXPECT_EQ(json::parse(seed)["text"].get<std::string>().rfind("Random: seed ", 0), 0u) << seed;
    // rfind with position 0 can match only at the very start, so a result of 0 means the text has
    // this prefix. The folder that follows differs between machines and is left unchecked.
    EXPECT_EQ(json::parse(first)["text"].get<std::string>().rfind("Headless: resources from ", 0), 0u) << first;
    EXPECT_EQ(json::parse(last), json::parse(R"({"t":0.033,"ev":"end","frames":2})"));
}

// A short walk over the demo screen: its button, a drag, the back key and a
// trip to the background, with a picture at each end.
TEST_F(HeadlessRunnerTest, TheDemoWalkRunsToItsEndOnTheDemoApplication) {
    // Scene checks at both ends show that the back key and the trip to the background leave the
    // demo on its own screen.
    std::string script = writeScript(
        "wait 0.5\nexpect scene DemoLayer\nshot demo-start.png\ntap 512 384\nwait 0.5\n"
        "drag 450 300 600 450 0.5\nback\nbackground\nwait 1\nforeground\nwait 0.5\n"
        "expect scene DemoLayer\nshot demo-end.png\n");
    std::ostringstream out, err;
    std::string shots = (dir / "shots").string();
    ASSERT_EQ(HeadlessRunner::main({"--script", script, "--shots", shots}, out, err, demo::DemoApplication::start()), 0)
        << err.str();
    EXPECT_TRUE(fs::exists(dir / "shots" / "demo-end.png"));
    // The summary goes to the error stream, so the standard output holds nothing but events.
    EXPECT_NE(err.str().find("2 screenshots in " + shots), std::string::npos) << err.str();
    // A search in the raw text depends on the field order and on there being no spaces, unlike the
    // parsed comparisons above.
    EXPECT_NE(out.str().find(R"("ev":"host","call":"showFullAd")"), std::string::npos);
    EXPECT_NE(out.str().find(R"("ev":"end")"), std::string::npos);
}

TEST(EventLog, TextIsEscapedAndMadeValidUtf8) {
    EXPECT_EQ(headless::EventLog::quote("a\"b\\c\n\x01"), R"("a\"b\\c\n\u0001")");
    // The byte FF cannot occur in UTF-8, so it is replaced by U+FFFD, whose three bytes are EF BF
    // BD, and the text around it is kept.
    EXPECT_EQ(headless::EventLog::quote("bad \xFF byte"), "\"bad \xEF\xBF\xBD byte\"");
    std::ostringstream out;
    headless::EventLog log(out);
    log.setTime(1.23456);
    AudioEvent e;
    e.kind = AudioEvent::Kind::MusicVolume;
    e.volume = 0.3f;
    log.audio(e);
    // Times are rounded to three decimals, so 1.23456 becomes 1.235, and 0.3f is written as 0.3
    // instead of its longer double value. Only the field that belongs to this kind of event
    // appears.
    EXPECT_EQ(out.str(), "{\"t\":1.235,\"ev\":\"music-volume\",\"v\":0.3}\n");
}

} // namespace

// The game itself: Play on the title, then the level list with its intro.
TEST(HeadlessGame, PlayOpensTheListWithItsIntro) {
    fs::path dir = fs::temp_directory_path() / ("dino-headless-game-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string script = (dir / "play.txt").string();
    {
        // The wait covers 240 frames, which leaves time for the level list to open and its intro
        // to start.
        std::ofstream(script) << "tap 552 328\nwait 4\n";
    }
    std::ostringstream out, err;
    ASSERT_EQ(HeadlessRunner::main({"--script", script, "--writable", (dir / "data").string()}, out, err,
                                   platform::createGameApplication()),
              0)
        << err.str();
    std::vector<json> events;
    std::istringstream lines(out.str());
    // Parsing throws on a line that is not JSON, which fails the test by itself.
    for (std::string line; std::getline(lines, line);) events.push_back(json::parse(line));
    std::vector<std::string> scenes;
    bool levelSound = false, music = false;
    for (const json& e : events) {
        if (e["ev"] == "scene") scenes.push_back(e["name"]);
        if (e["ev"] == "effect" && e["file"] == "Level.mp3") levelSound = true;
        if (e["ev"] == "music" && e["file"] == "Main_BG.mp3") music = true;
    }
    // The whole list is compared, so an extra or repeated scene fails as well as a missing one.
    EXPECT_EQ(scenes, (std::vector<std::string>{"MainScreen", "Level_Screen2"}));
    EXPECT_TRUE(levelSound);
    EXPECT_TRUE(music);
    EXPECT_NE(out.str().find(R"("ev":"log","text":"lbl Out 1")"), std::string::npos);
    EXPECT_EQ(events.back()["ev"], "end");
    fs::remove_all(dir);
}

// The typical road with no --assets finds the stand-in package by itself,
// reaches the celebration and comes back to the list, with a picture of every
// scene.
TEST(HeadlessGame, TheTypicalRoadRunsFromTheTitleToTheCelebrationAndBack) {
    fs::path dir = fs::temp_directory_path() / ("dino-headless-road-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ostringstream out, err;
    ASSERT_EQ(HeadlessRunner::main({"--road", "typical", "--shots", (dir / "shots").string(), "--writable",
                                    (dir / "data").string()},
                                   out, err, platform::createGameApplication()),
              0)
        << err.str();
    // No --assets option was passed, so this text shows that the runner chose the package itself.
    EXPECT_NE(out.str().find("(the stand-in package)"), std::string::npos);
    EXPECT_NE(out.str().find(R"("ev":"end")"), std::string::npos);
    std::vector<std::string> scenes;
    // Counted, not just noticed, because a second advert on the same road would be as wrong as a
    // missing one.
    int ads = 0, nativeAds = 0;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        json e = json::parse(line);
        if (e["ev"] == "scene") scenes.push_back(e["name"]);
        if (e["ev"] == "host" && e["call"] == "showFullAd") ++ads;
        if (e["ev"] == "host" && e["call"] == "showNativeFullAd") ++nativeAds;
    }
    // Care_View stands twice because the road returns to it after Diamond_Collect, and the list of
    // levels closes the circle.
    EXPECT_EQ(scenes, (std::vector<std::string>{"MainScreen", "Level_Screen2", "Egg_Crack_View", "Care_View",
                                                "Diamond_Collect", "Care_View", "LevelComplete", "Level_Screen2"}));
    EXPECT_EQ(ads, 1);
    EXPECT_EQ(nativeAds, 1);
    EXPECT_TRUE(fs::exists(dir / "shots" / "08-level-list-again.png"));
    fs::remove_all(dir);
}
