// Each of the monkey's invariants broken on purpose by a small board of its
// own: a board with one button in the middle of the screen whose tap does
// the wrong thing. The monkey, started on it, must see the failure and
// reduce its run to the few events that show it.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "apps/headless/HeadlessRunner.h"
#include "apps/monkey/ChildProcess.h"
#include "apps/monkey/Monkey.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/Scene.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"
#include "platform/events/Touch.h"
#include "platform/store/KeyValueStore.h"

extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

using namespace platform;
using monkey::ChildStatus;
using monkey::ChildProcess;
using monkey::Monkey;
using monkey::MonkeyOptions;
using monkey::MonkeyScript;
using monkey::RunReport;
using monkey::Start;
namespace kind = monkey::kind;

namespace {

namespace fs = std::filesystem;

// What the button of a board does when tapped.
enum class Fault {
    None,          // opens a board that leads back home: nothing is wrong
    LoopOnBack,    // starts a looping effect that the back key leaves playing
    LoopTrack,     // starts a multi-track track that the back key leaves playing
    Band,          // opens a band whose set-up starts a track it stops on the back key
    LeakyBand,     // the same band, whose back key leaves its track playing
    Trap,          // opens a board that has no way out
    PushForever,   // pushes another such board over it
    ManyNodes,     // adds a thousand nodes
    UnflushedSet,  // stores a value and never writes the file
    BareScene,     // replaces the board with a scene without a layer
    StopsFrames,   // stops the frame loop
    BadTeardown,   // arms a node that crashes when the game is torn down
    Leak,          // keeps a node that nothing will ever let go
    Crash,         // crashes there and then
};

Fault fault = Fault::None;

Scene* boardScene(Fault f, bool withButton = true);
Scene* bandScene(bool stops);

// The button of a board: 100 points square in the middle of the screen.
Node* addButton(Node* board) {
    Node* button = Node::create();
    button->setContentSize(Size(100, 100));
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(512, 384);
    board->addChild(button);
    return button;
}

// Aborts when it dies with the scene it is in, unless the board let it go first.
class Bomb : public Node {
public:
    ~Bomb() override {
        if (armed) std::abort();
    }
    bool armed = true;
};

class Board : public Layer {
public:
    Board(Fault f, bool button) : fault_(f), hasButton_(button) {}

    bool init() override {
        Layer::init();
        if (hasButton_) button_ = addButton(this);
        auto* touch = EventListenerTouchOneByOne::create();
        touch->setSwallowTouches(true);
        touch->onTouchBegan = [](Touch*, platform::Event*) { return true; };
        touch->onTouchEnded = [this](Touch* t, platform::Event*) {
            if (button_ && button_->getBoundingBox().containsPoint(t->getLocation())) tapped();
        };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, this);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode k, platform::Event*) {
            if (k == KeyCode::KEY_BACK) back();
        };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }

private:
    void back() {
        if (bomb_) bomb_->armed = false;
        Director* d = Director::getInstance();
        if (d->getSceneStackSize() > 1) d->popScene();
        else d->replaceScene(boardScene(fault));
    }

    void tapped() {
        Director* d = Director::getInstance();
        switch (fault_) {
        case Fault::None: d->replaceScene(boardScene(Fault::None)); break;
        case Fault::LoopOnBack: SimpleAudio::instance().playEffect("Hum.mp3", true); break;
        case Fault::LoopTrack: AudioEngine::instance().play2d("Band.mp3", true, 1.0f); break;
        case Fault::Band:
        case Fault::LeakyBand: d->replaceScene(bandScene(fault_ == Fault::Band)); break;
        case Fault::Trap: break;
        case Fault::PushForever: d->pushScene(boardScene(Fault::PushForever)); break;
        case Fault::ManyNodes:
            for (int i = 0; i < 1000; ++i) addChild(Node::create());
            break;
        case Fault::UnflushedSet:
            KeyValueStore::instance().setIntegerForKey("Score", KeyValueStore::instance().getIntegerForKey("Score") + 1);
            break;
        case Fault::BareScene: d->replaceScene(Scene::create()); break;
        case Fault::StopsFrames: d->stopAnimation(); break;
        case Fault::BadTeardown:
            if (!bomb_) {
                bomb_ = new Bomb();
                bomb_->autorelease();
                addChild(bomb_);
            }
            break;
        case Fault::Leak: Node::create()->retain(); break;
        case Fault::Crash: raise(SIGSEGV); break;
        }
    }

    Fault fault_;
    bool hasButton_;
    Node* button_ = nullptr;
    Bomb* bomb_ = nullptr;
};

Scene* boardScene(Fault f, bool withButton) {
    Scene* s = Scene::create();
    auto* b = new Board(f, withButton);
    b->init();
    b->autorelease();
    s->addChild(b);
    return s;
}

class TrapRoom : public Layer {
public:
    bool init() override {
        Layer::init();
        auto* touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [](Touch*, platform::Event*) { return true; };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, this);
        return true;
    }
};

// A band: its set-up, which runs inside the tap that opens it, starts a
// looping track; its back key goes home, stopping the track or not.
class BandBoard : public Layer {
public:
    explicit BandBoard(bool stops) : stops_(stops) {}
    bool init() override {
        Layer::init();
        AudioEngine::instance().play2d("Drum.mp3", true, 1.0f);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode, platform::Event*) {
            if (stops_) AudioEngine::instance().stopAll();
            Director::getInstance()->replaceScene(boardScene(Fault::None));
        };
        getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }

private:
    bool stops_;
};

Scene* bandScene(bool stops) {
    Scene* s = Scene::create();
    auto* b = new BandBoard(stops);
    b->init();
    b->autorelease();
    s->addChild(b);
    return s;
}

class BoardApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Scene* first = boardScene(fault);
        if (fault == Fault::Trap) {
            // A button into a room with no way out.
            first = Scene::create();
            auto* door = new DoorBoard();
            door->init();
            door->autorelease();
            first->addChild(door);
        }
        Director::getInstance()->runWithScene(first);
        return true;
    }
    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }

    class DoorBoard : public Layer {
    public:
        bool init() override {
            Layer::init();
            button_ = addButton(this);
            auto* touch = EventListenerTouchOneByOne::create();
            touch->onTouchBegan = [](Touch*, platform::Event*) { return true; };
            touch->onTouchEnded = [this](Touch* t, platform::Event*) {
                if (!button_->getBoundingBox().containsPoint(t->getLocation())) return;
                Scene* room = Scene::create();
                auto* layer = new TrapRoom();
                layer->init();
                layer->autorelease();
                room->addChild(layer);
                Director::getInstance()->replaceScene(room);
            };
            getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, this);
            auto* keys = EventListenerKeyboard::create();
            keys->onKeyReleased = [](KeyCode, platform::Event*) { Director::getInstance()->replaceScene(boardScene(Fault::None)); };
            getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
            return true;
        }

    private:
        Node* button_ = nullptr;
    };
};

Application* makeBoardApp() {
    static std::unique_ptr<BoardApp> app;
    app.reset();
    app = std::make_unique<BoardApp>();
    return app.get();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class MonkeyOnBoards : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "dino-monkey-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        options.out = dir;
        options.app = &makeBoardApp;
        options.teardownEvery = 5;
        options.timeout = 120;
        options.maxNodes = 2500;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A run of the board's title with `events` events.
    RunReport run(Fault f, uint32_t seed = 1, int events = 200) {
        fault = f;
        Start title;
        title.name = "title";
        title.description = "the board";
        return Monkey::runOne(options, title, seed, events);
    }

    // The reduced script's events, read back as the runner reads them.
    std::vector<monkey::Event> reducedEvents(const RunReport& r) {
        std::vector<headless::ScriptCommand> commands;
        headless::ScriptError error;
        EXPECT_TRUE(headless::HeadlessScript::parse(readFile(r.reduced), commands, error)) << error.message;
        return MonkeyScript::events(commands);
    }

    static bool tapsTheButton(const monkey::Event& e) {
        return e.size() == 1 && e[0].kind == headless::ScriptCommand::Kind::Tap && std::abs(e[0].from.x - 512) <= 50 &&
               std::abs(e[0].from.y - 384) <= 50;
    }

    std::string dir;
    MonkeyOptions options;
};

TEST_F(MonkeyOnBoards, AGoodBoardHoldsEveryInvariantAndItsScriptIsTheRunsEvents) {
    // A band that stops its track holds too, though its track was started
    // in the tap of the board that opened it.
    RunReport band = run(Fault::Band);
    EXPECT_FALSE(band.result.failure) << band.result.failure->kind << ": " << band.result.failure->detail;
    EXPECT_NE(std::find(band.result.scenes.begin(), band.result.scenes.end(), "BandBoard"), band.result.scenes.end());

    RunReport r = run(Fault::None);
    ASSERT_FALSE(r.result.failure) << r.result.failure->kind << ": " << r.result.failure->detail;
    EXPECT_EQ(r.result.events.size(), 200u);
    EXPECT_TRUE(r.reduced.empty());
    // The same seed draws the same run.
    std::string first = readFile(r.script);
    RunReport again = run(Fault::None);
    EXPECT_EQ(readFile(again.script), first);
    EXPECT_NE(readFile(run(Fault::None, 2).script), first);
}

struct BrokenCase {
    Fault fault;
    const char* kind;
    const char* subject;
    size_t taps;      // the reduced script's first events that tap the button
    size_t events;    // events in the reduced script
    bool thenBack;    // the last event is the back key
};

TEST_F(MonkeyOnBoards, EachInvariantBrokenOnPurposeIsSeenAndReducedToTheEventsThatShowIt) {
    const BrokenCase cases[] = {
        {Fault::LoopOnBack, kind::kLoop, "Hum.mp3", 1, 2, true},
        {Fault::LoopTrack, kind::kLoop, "Band.mp3", 1, 2, true},
        {Fault::LeakyBand, kind::kLoop, "Drum.mp3", 1, 2, true},
        {Fault::Trap, kind::kWayOut, "TrapRoom", 1, 1, false},
        {Fault::PushForever, kind::kStack, "Board", 7, 7, false},
        {Fault::ManyNodes, kind::kNodes, "Board", 3, 3, false},
        {Fault::UnflushedSet, kind::kStore, "Score", 1, 1, false},
        {Fault::BareScene, kind::kScene, "Scene", 1, 1, false},
        // The tap stops the loop; the next event's frames are not run.
        {Fault::StopsFrames, kind::kFrames, "", 1, 2, false},
        {Fault::BadTeardown, kind::kTeardown, "Board", 1, 1, false},
        {Fault::Crash, kind::kCrash, "", 1, 1, false},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.kind);
        RunReport r = run(c.fault);
        ASSERT_TRUE(r.result.failure) << readFile(r.script);
        EXPECT_EQ(r.result.failure->kind, c.kind) << r.result.failure->detail;
        EXPECT_EQ(r.result.failure->subject, c.subject);
        ASSERT_FALSE(r.reduced.empty());
        EXPECT_TRUE(r.minimal);
        std::string text = readFile(r.reduced);
        EXPECT_NE(text.find(std::string("# broken: ") + c.kind + ": "), std::string::npos) << text;

        std::vector<monkey::Event> events = reducedEvents(r);
        ASSERT_EQ(events.size(), c.events) << text;
        for (size_t i = 0; i < c.taps; ++i) EXPECT_TRUE(tapsTheButton(events[i])) << text;
        if (c.thenBack) {
            EXPECT_EQ(events.back()[0].kind, headless::ScriptCommand::Kind::Back) << text;
        }

        // The reduced script is a reproducer: replayed, it fails the same way.
        std::string message;
        RunReport again = Monkey::replay(options, r.reduced, message);
        ASSERT_TRUE(message.empty()) << message;
        ASSERT_TRUE(again.result.failure) << text;
        EXPECT_EQ(again.result.failure->kind, c.kind);
        EXPECT_EQ(again.reducedEvents, c.events);
    }
}

// Under LeakSanitizer a teardown that leaves a node behind is not clean.
TEST_F(MonkeyOnBoards, ALeakFoundAtTeardownIsReducedToTheTapThatMadeIt) {
    const char* options = std::getenv("ASAN_OPTIONS");
    if (!__lsan_do_recoverable_leak_check || (options && std::strstr(options, "detect_leaks=0")))
        GTEST_SKIP() << "built without LeakSanitizer";
    RunReport r = run(Fault::Leak);
    ASSERT_TRUE(r.result.failure);
    EXPECT_EQ(r.result.failure->kind, kind::kTeardown) << r.result.failure->detail;
    EXPECT_NE(r.result.failure->detail.find("leak"), std::string::npos) << r.result.failure->detail;
    std::vector<monkey::Event> events = reducedEvents(r);
    ASSERT_EQ(events.size(), 1u) << readFile(r.reduced);
    EXPECT_TRUE(tapsTheButton(events[0]));
}

TEST_F(MonkeyOnBoards, AReducedCrashPlaysAgainWithTheHeadlessRunner) {
    RunReport r = run(Fault::Crash);
    ASSERT_TRUE(r.result.failure);
    ASSERT_EQ(r.result.failure->kind, kind::kCrash);
    fault = Fault::Crash;
    ChildStatus played = ChildProcess::run(
        [&] {
            std::ostringstream log, err;
            return headless::HeadlessRunner::main({"--script", r.reduced}, log, err, makeBoardApp());
        },
        60, dir + "/runner.log");
    EXPECT_FALSE(played.ok()) << played.describe();
    // Without the tap the runner plays it to the end.
    ChildStatus calm = ChildProcess::run(
        [&] {
            std::ofstream(dir + "/calm.script") << "seed 1\nwait 1\nback\n";
            std::ostringstream log, err;
            return headless::HeadlessRunner::main({"--script", dir + "/calm.script"}, log, err, makeBoardApp());
        },
        60, dir + "/runner.log");
    EXPECT_TRUE(calm.ok()) << calm.describe();
}

} // namespace
