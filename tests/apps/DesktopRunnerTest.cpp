#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/desktop/DesktopOptions.h"
#include "apps/desktop/DesktopTestScript.h"
#include "apps/desktop/NoteOverlay.h"
#include "platform/gfx/Image.h"

extern char** environ;

using namespace desktop;

namespace {

namespace fs = std::filesystem;

TEST(NoteOverlay, NotesLastTwoSecondsAndTheOldestGoFirst) {
    NoteOverlay notes;
    notes.add("showFullAd", 10.0);
    notes.add("showExitDialog", 11.0);
    EXPECT_TRUE(notes.update(11.9));
    EXPECT_EQ(notes.size(), 2u);
    EXPECT_TRUE(notes.update(12.0));  // the first is over
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_FALSE(notes.update(13.0));
    for (int i = 0; i < 10; ++i) notes.add("n", 20.0);
    EXPECT_EQ(notes.size(), NoteOverlay::kMaxNotes);
}

TEST(DesktopOptions, ReadsEveryOptionAndRefusesBadValues) {
    DesktopOptions o;
    std::string message;
    ASSERT_TRUE(DesktopOptions::parse({"--seed", "7", "--size", "800x600", "--writable", "/tmp/w", "--shots", "out",
                                       "--assets", "/tmp", "--gl"},
                                      o, message))
        << message;
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.writable, "/tmp/w");
    EXPECT_EQ(o.shots, "out");
    EXPECT_EQ(o.assets, "/tmp");
    EXPECT_TRUE(o.gl);
    DesktopOptions d;
    ASSERT_TRUE(DesktopOptions::parse({}, d, message));
    EXPECT_EQ(d.width, 1024);
    EXPECT_EQ(d.height, 768);
    EXPECT_FALSE(d.gl);

    struct Case {
        std::vector<std::string> args;
        const char* says;
    } bad[] = {
        {{"--size", "800"}, "is not WIDTHxHEIGHT"},
        {{"--size", "10x10"}, "is not WIDTHxHEIGHT"},
        {{"--size", "800x600x2"}, "is not WIDTHxHEIGHT"},
        {{"--seed", "-3"}, "is not a number"},
        {{"--seed"}, "needs a value"},
        {{"--assets", "/nonexistent/assets"}, "is not a folder"},
        {{"--fullscreen"}, "unknown option"},
    };
    for (const Case& c : bad) {
        DesktopOptions x;
        EXPECT_FALSE(DesktopOptions::parse(c.args, x, message)) << c.says;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

TEST(DesktopTestScript, ReadsTheEventsAndNamesABadLine) {
    std::vector<TestEvent> events;
    std::string message;
    ASSERT_TRUE(DesktopTestScript::parse("# events\n5 click 10 20\n6 key f12\n7 focus-lost\n9 close\n", events, message));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, TestEvent::Kind::Click);
    EXPECT_EQ(events[0].y, 20);
    EXPECT_EQ(events[1].key, "f12");
    EXPECT_EQ(events[3].frame, 9);
    for (const char* bad : {"x close", "5 key tab", "5 click 1", "5 jump", "-1 close"}) {
        std::vector<TestEvent> e;
        EXPECT_FALSE(DesktopTestScript::parse(std::string("1 close\n") + bad, e, message)) << bad;
        EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    }
}

// --- the window under Xvfb ------------------------------------------------------

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');) {
        fs::path p = fs::path(d) / name;
        if (!d.empty() && access(p.c_str(), X_OK) == 0) return p.string();
    }
    return "";
}

// Runs the program with its output going to `outFile`; the exit status.
int runProgram(const std::vector<std::string>& argv, const std::string& outFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        xvfbRun = findOnPath("xvfb-run");
        if (xvfbRun.empty()) GTEST_SKIP() << "xvfb-run is not installed (Debian's xvfb): the window test is skipped";
        std::string tmpl = (fs::temp_directory_path() / "dino-desktop-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL's X11 and D-Bus back ends keep a few allocations until the
        // process ends (a bare SDL program that opens a window shows the
        // same), so the window's own run is not checked for leaks; memory
        // errors are still caught. This process read its options at start.
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::string options = asan && *asan ? std::string(asan) + ":" : std::string();
        setenv("ASAN_OPTIONS", (options + "detect_leaks=0").c_str(), 1);
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    // Runs the window on a virtual display with these events; its exit code.
    int runWindow(const std::string& events, std::vector<std::string> extra) {
        std::ofstream(dir / "events.txt") << events;
        std::vector<std::string> argv = {xvfbRun, "-a", "-s", "-screen 0 1280x1024x24", DINO_DESKTOP_EXE,
                                         "--test-script", (dir / "events.txt").string(), "--shots",
                                         (dir / "shots").string(), "--writable", (dir / "data").string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        std::string out = (dir / "output.txt").string();
        int code = runProgram(argv, out);
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        log = text.str();
        return code;
    }
    void expectTheDemoRuns(std::vector<std::string> extra);
    std::string xvfbRun;
    fs::path dir;
    std::string log;
};

// The demo in a 1024 x 768 window: clicks, keys and focus reach it, and
// the screenshot shows its frame with the host call's note over it.
void DesktopWindow::expectTheDemoRuns(std::vector<std::string> extra) {
    // The window is 1024 by 768, so window pixels are design points with y
    // turned over. The demo's button spans 412 to 612 across, 284 to 484 up.
    extra.push_back("--demo");
    int code = runWindow("20 click 512 384\n"  // on the button: an ad, and its note
                         "24 key f12\n"
                         "28 key escape\n"      // the back key: the exit dialog
                         "32 focus-lost\n"
                         "36 focus-gained\n"
                         "40 close\n",
                         extra);
    EXPECT_EQ(code, 0) << log;
    for (const char* line : {"Desktop: host call showFullAd", "Desktop: host call showExitDialog",
                             "Desktop: to the background", "Desktop: back to the foreground",
                             "Desktop: screenshot ", "Desktop: closed after 40 frames"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

    platform::Image shot;
    ASSERT_TRUE(shot.initWithImageFile((dir / "shots" / "dino-001.png").string())) << log;
    ASSERT_EQ(shot.getWidth(), 1024);
    ASSERT_EQ(shot.getHeight(), 768);
    auto px = [&](int x, int y) {
        const uint8_t* p = shot.getData() + (static_cast<size_t>(y) * 1024 + x) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(px(512, 400), (std::vector<int>{245, 205, 60}));  // the button, drawn by the software renderer
    EXPECT_EQ(px(900, 700), (std::vector<int>{46, 125, 80}));   // the backdrop
    // The host call's note in the top-left corner: white letters on a dark box.
    int white = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 300; ++x)
            if (px(x, y) == std::vector<int>{255, 255, 255}) ++white;
    EXPECT_GT(white, 50);
}

TEST_F(DesktopWindow, TheDemoTakesClicksKeysAndFocusAndItsScreenshotShowsTheFrame) { expectTheDemoRuns({}); }

// Through OpenGL ES 2, as on a device: the same frame and the same notes,
// which SDL draws in the presenter's context after it.
TEST_F(DesktopWindow, ThroughOpenGlEs2TheScreenshotShowsTheSameFrameAndNotes) {
    expectTheDemoRuns({"--gl"});
    EXPECT_NE(log.find("Desktop: the frame goes through OpenGL ES 2"), std::string::npos) << log;
}

TEST_F(DesktopWindow, TheGameRunsInAResizedWindowAndClosesCleanly) {
    int code = runWindow("30 click 400 300\n"
                         "60 key f12\n"
                         "90 close\n",
                         {"--size", "800x600", "--seed", "3"});
    EXPECT_EQ(code, 0) << log;
    EXPECT_NE(log.find("Desktop: closed after 90 frames"), std::string::npos) << log;
    platform::Image shot;
    ASSERT_TRUE(shot.initWithImageFile((dir / "shots" / "dino-001.png").string())) << log;
    EXPECT_EQ(shot.getWidth(), 800);
    EXPECT_EQ(shot.getHeight(), 600);
}

} // namespace
