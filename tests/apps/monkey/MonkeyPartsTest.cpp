// The monkey's parts: the reduction, the script lines, the starts on the roads.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "apps/monkey/MonkeyScript.h"
#include "apps/monkey/MonkeyStarts.h"
#include "apps/monkey/Reducer.h"

using namespace monkey;
using headless::ScriptCommand;
using K = headless::ScriptCommand::Kind;

namespace {

namespace fs = std::filesystem;

// Checks the monkey's parts without starting the game. Reducer::reduce gets predicates over lists
// of event indices in place of a real run, and has() is how those predicates ask for an index.
// MonkeyScript is taken both ways between text and events. MonkeyStarts turns road files into
// starts whose prefixes are again events, so its tests print them with MonkeyScript::lines. One of
// those tests writes its roads to a fresh temporary folder, the other passes an empty path to get
// the runner's own.
bool has(const std::vector<size_t>& v, size_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(Reducer, FindsTheFewEventsAFailureNeedsAndNothingElse) {
    struct Case {
        const char* what;
        size_t count;
        Reducer::Test fails;
        std::vector<size_t> expected;
    };
    const Case cases[] = {
        {"one event of forty", 40, [](const std::vector<size_t>& k) { return has(k, 17); }, {17}},
        {"two far apart", 64, [](const std::vector<size_t>& k) { return has(k, 3) && has(k, 60); }, {3, 60}},
        // Any seven of the taps: the first seven that are left.
        {"seven of any", 30, [](const std::vector<size_t>& k) { return k.size() >= 7; }, {23, 24, 25, 26, 27, 28, 29}},
        {"fails with nothing", 10, [](const std::vector<size_t>&) { return true; }, {}},
        // An order matters: a tap before a back key, kept in order.
        {"in order", 20,
         [](const std::vector<size_t>& k) {
             // Positions are compared, not indices: a list with 12 ahead of 5 would pass, so the
             // reducer has to keep the events in their first order.
             auto a = std::find(k.begin(), k.end(), 5), b = std::find(k.begin(), k.end(), 12);
             return a != k.end() && b != k.end() && a < b;
         },
         {5, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<std::vector<size_t>> seen;
        int repeats = 0;
        Reducer::Outcome o = Reducer::reduce(
            c.count,
            [&](const std::vector<size_t>& kept) {
                EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
                // insert() gives false for a list already tried, so repeats counts the tests spent
                // on a question already answered.
                if (!seen.insert(kept).second) ++repeats;
                return c.fails(kept);
            },
            1000);
        EXPECT_TRUE(o.minimal);
        EXPECT_EQ(repeats, 0);
        // Any seven of the thirty fail alike, and which seven survive depends on the order in
        // which events are dropped, so this case compares the size alone.
        if (std::string(c.what) == "seven of any") EXPECT_EQ(o.kept.size(), 7u);
        else EXPECT_EQ(o.kept, c.expected);
        // 1-minimal: leaving out any one of them makes it pass.
        for (size_t i = 0; i < o.kept.size(); ++i) {
            std::vector<size_t> less = o.kept;
            // From {3, 60}, leaving out the first gives {60}, which passes. An empty result skips
            // the loop.
            less.erase(less.begin() + static_cast<long>(i));
            EXPECT_FALSE(c.fails(less));
        }
    }
}

// Events 1 and 998 lie in different halves of the thousand, so neither half fails alone and twelve
// tests are too few to finish.
TEST(Reducer, StopsAtItsBudgetWithTheShortestFailingListSoFar) {
    int tests = 0;
    Reducer::Outcome o = Reducer::reduce(
        1000,
        [&](const std::vector<size_t>& k) {
            ++tests;
            return has(k, 1) && has(k, 998);
        },
        12);
    // A spent budget shows as minimal being false: the list still fails, but a shorter one may
    // exist.
    EXPECT_FALSE(o.minimal);
    EXPECT_EQ(tests, 12);
    EXPECT_EQ(o.tests, 12);
    EXPECT_LT(o.kept.size(), 1000u);
    EXPECT_TRUE(has(o.kept, 1) && has(o.kept, 998));
}

TEST(MonkeyScript, EveryEventLineReadsBackAsTheSameCommand) {
    // The texts are compared, so a number must print with the digits it was read with: 0.017 may
    // not come back as 0.017000. The last seed is the largest a uint32_t holds.
    const char* lines[] = {
        "wait 0.483333", "wait 0.017",         "tap 479 147",    "tap 0.1 767.5",
        "drag 512 80 318 209 0.1", "back",      "background",     "foreground",
        "press 10 20",   "move 30.5 40 0.25",   "release",
        "seed 4294967295",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Event e;
        std::string message;
        ASSERT_TRUE(MonkeyScript::event(line, e, message)) << message;
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(MonkeyScript::line(e[0]), line);
    }
}

TEST(MonkeyScript, ATripToTheBackgroundAndAHeldFingerAreOneEventEachAndShotsAreNone) {
    std::vector<ScriptCommand> commands;
    headless::ScriptError error;
    ASSERT_TRUE(headless::HeadlessScript::parse(
        "seed 5\nseed 7\nwait 1\nshot a.png\nbackground\nwait 2\ntap 1 2\nforeground\nback\nseed 9\n"
        "press 5 5\nwait 1\nmove 9 9 0.5\nexpect scene A\nrelease\nwait 2\n",
        commands, error));
    std::optional<uint32_t> seed;
    // Sixteen commands become six events. The seeds ahead of the first event go to seed, where 7
    // replaces 5, while seed 9 comes later and stays an event. The expectation inside the held
    // finger is dropped without splitting that event.
    std::vector<Event> events = MonkeyScript::events(commands, &seed);
    EXPECT_EQ(seed, 7u);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(MonkeyScript::lines(events[0]), "wait 1\n");
    EXPECT_EQ(MonkeyScript::lines(events[1]), "background\nwait 2\ntap 1 2\nforeground\n");
    EXPECT_EQ(MonkeyScript::lines(events[2]), "back\n");
    EXPECT_EQ(MonkeyScript::lines(events[3]), "seed 9\n");
    EXPECT_EQ(MonkeyScript::lines(events[4]), "press 5 5\nwait 1\nmove 9 9 0.5\nrelease\n");
    EXPECT_EQ(MonkeyScript::lines(events[5]), "wait 2\n");
    // Drops the held finger and the last wait. The text then puts the comment and the starting
    // seed ahead of the events.
    events.resize(4);
    EXPECT_EQ(MonkeyScript::text({"made by a test"}, 7, events),
              "# made by a test\nseed 7\nwait 1\nbackground\nwait 2\ntap 1 2\nforeground\nback\nseed 9\n");
}

TEST(MonkeyStarts, TheTitleAndEveryScreenshotOfEveryRoadInTheFolder) {
    // mkdtemp() overwrites the X's in this string, so after the next line tmpl is the path of the
    // new folder.
    std::string tmpl = (fs::temp_directory_path() / "dino-monkey-roads-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    // The temporary stream closes at the end of the statement, so the road is complete on disk
    // before it is read.
    std::ofstream(tmpl + "/b-walk.road")
        << "seed 3\nwait 1\nexpect scene A\nshot one.png\ntap 10 20\nshot two.png\nexpect no-looping-effect\nback\n";
    std::ofstream(tmpl + "/a-look.road") << "wait 2\nshot only.png\n";
    // The same start as b-walk's first stage: run once, under b-walk's name.
    std::ofstream(tmpl + "/c-same.road") << "seed 3\nwait 1\nshot c.png\ntap 1 1\n";
    std::ofstream(tmpl + "/notes.txt") << "not a road\n";
    std::vector<Start> starts;
    std::string message;
    ASSERT_TRUE(MonkeyStarts::all(tmpl, starts, message)) << message;
    std::vector<std::string> names;
    for (const Start& s : starts) names.push_back(s.name);
    // Roads come in the order of their names, not of their writing, and after the title.
    EXPECT_EQ(names, (std::vector<std::string>{"title", "a-look-1", "b-walk-1", "b-walk-2"}));
    EXPECT_TRUE(starts[0].prefix.empty());
    // The last stage of a road looks for the way out all along it; b-walk-1
    // is also the whole of c-same.
    std::vector<bool> whole;
    for (const Start& s : starts) whole.push_back(s.wholeRoad);
    EXPECT_EQ(whole, (std::vector<bool>{false, true, true, true}));
    EXPECT_FALSE(starts[0].seed);
    EXPECT_FALSE(starts[1].seed);
    EXPECT_EQ(starts[3].seed, 3u);
    // The two events are the wait and the tap. The seed is kept apart, shots and expectations are
    // no events, and the back after the last shot is not part of the way there.
    ASSERT_EQ(starts[3].prefix.size(), 2u);
    EXPECT_EQ(MonkeyScript::lines(starts[3].prefix[1]), "tap 10 20\n");
    // An expectation belongs to the shot it touches, before or after it, as long as no event
    // stands between them.
    EXPECT_EQ(starts[2].description, "the road b-walk up to its stage 1 (expect scene A, shot one.png)");
    EXPECT_EQ(starts[3].description, "the road b-walk up to its stage 2 (shot two.png, expect no-looping-effect)");

    // One unreadable road fails the whole call, and the message gives the road and its line.
    std::ofstream(tmpl + "/d-bad.road") << "jump 3\n";
    EXPECT_FALSE(MonkeyStarts::all(tmpl, starts, message));
    EXPECT_NE(message.find("d-bad:1"), std::string::npos) << message;
    // With an error code remove_all() does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}

TEST(MonkeyStarts, WithoutARoadsFolderTheRunnersOwnRoadsAreRead) {
    // The typical road: each expectation and its screenshot are one stage.
    std::vector<Start> starts;
    std::string message;
    ASSERT_TRUE(MonkeyStarts::all("", starts, message)) << message;
    auto stage3 = std::find_if(starts.begin(), starts.end(), [](const Start& s) { return s.name == "typical-3"; });
    ASSERT_NE(stage3, starts.end());
    EXPECT_EQ(stage3->seed, 1u);
    EXPECT_EQ(stage3->description, "the road typical up to its stage 3 (expect scene Egg_Crack_View, shot 03-egg.png)");
    std::string prefix;
    for (const Event& e : stage3->prefix) prefix += MonkeyScript::lines(e);
    // The prefix runs from the start of the road, through the events of stages 1 and 2, up to the
    // shot of stage 3.
    EXPECT_EQ(prefix, "wait 1.5\ntap 552 328\nwait 4\ntap 507 530\nwait 1.2\n");
}

} // namespace
