/*
 * Plays one planned run, and later turns what it left on disk into a result. play() works through
 * lambdas that share the script, the seed, the event drawer and the lists of scenes by reference:
 * step() plays and checks one event, branches() forks children from the state reached, and drawn()
 * adds random events, the last check and the teardown. A branch's child swaps the shared variables
 * for its own and calls the same lambdas. read() combines the marker lines with the exit status,
 * so its words must match those play() writes.
 */
#include "apps/monkey/MonkeyRun.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "apps/headless/Roads.h"
#include "apps/headless/ScriptPlayer.h"
#include "apps/monkey/EventMix.h"
#include "apps/monkey/MonkeyProbes.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Renderer.h"
#include "platform/harness/Harness.h"
#include "platform/host/GameEntry.h"

namespace monkey {

namespace fs = std::filesystem;
using headless::ScriptCommand;
using platform::Harness;

namespace {

constexpr const char* kMark = "# monkey: ";

// The script file, every line on disk as soon as it is written.
class ScriptFile {
public:
    explicit ScriptFile(const std::string& path) : f_(std::fopen(path.c_str(), "w")) {}
    ~ScriptFile() {
        if (f_) std::fclose(f_);
    }
    // The flush hands each line to the system, so it survives a crash of this process. It also
    // leaves the buffer empty at a fork; a child closing its copy would otherwise write the same
    // text a second time. If the file could not be opened, nothing is written.
    void write(const std::string& text) {
        if (!f_) return;
        std::fputs(text.c_str(), f_);
        std::fflush(f_);
    }
    void mark(const std::string& text) { write(kMark + text + "\n"); }

private:
    std::FILE* f_;
};

// The run's own writable folder, as the runner makes a fresh one.
class Folder {
public:
    // mkdtemp fills in the six X's in place. If it fails, path_ stays empty and the destructor
    // removes nothing.
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "dino-monkey-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~Folder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace

int MonkeyRun::play(const RunPlan& plan, const std::string& path) {
    auto script = std::make_unique<ScriptFile>(path);
    script->write(MonkeyScript::text(plan.comments, plan.launchSeed, {}));
    Folder folder;
    Harness::Options options;
    options.writableDir = folder.path();
    auto harness = std::make_unique<Harness>(options);
    platform::Director::getInstance()->setRenderer(&platform::Renderer::instance());
    // Seeded before the application is created and launched, so that numbers drawn from Random on
    // the way follow the launch seed too.
    platform::Random::seedForLaunch(plan.launchSeed);
    // The package given, else the stand-in package, as the runner does.
    std::string resources = plan.assets.empty() ? headless::Roads::standinPackage() : plan.assets;
    if (!resources.empty()) platform::FileUtils::instance().addResourceRoot(resources);
    platform::Application* app = plan.app ? plan.app() : platform::createGameApplication();

    // The failure line goes before the detail line because read() attaches a detail only to a
    // failure it has already seen. An event of -1 means that no event had been played.
    auto broke = [&](const Failure& f, int event) {
        script->mark("failed " + f.kind + " " + std::to_string(event) + " " + f.subject);
        script->mark("detail " + f.detail);
        return kBroken;
    };
    if (!app || !harness->launch(*app)) return broke(Failure{kind::kScene, "", "the application did not launch"}, -1);

    MonkeyWatch watch(*harness, plan.limits);
    headless::ScriptPlayer player(*harness, path);
    uint32_t seed = plan.monkeySeed;
    auto mix = std::make_unique<EventMix>(seed);
    size_t probeFrom = plan.probeFrom;
    // named holds the scenes already marked in the script, reached those already checked for a way
    // out. A scene met before probeFrom is named but stays out of reached, so it is still probed
    // if it is on screen later.
    std::vector<std::string> named, reached;
    auto has = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    // After every event (the index of the one just played): a scene first on
    // screen is named, and its way out looked for.
    auto arrived = [&](int index) -> std::optional<Failure> {
        std::string name = harness->sceneName();
        if (!harness->scene() || !watch.inFront() || !MonkeyProbes::settled()) return std::nullopt;
        if (!has(named, name)) {
            named.push_back(name);
            script->mark("scene " + name);
        }
        // With probeFrom 5, index 3 gives 4 < 5 and is skipped, while index 4 gives 5 < 5 and goes
        // on: looking starts once five events have been played.
        if (index + 1 < static_cast<int>(probeFrom) || has(reached, name)) return std::nullopt;
        reached.push_back(name);
        // The scene is checked as it is before its way out is looked for.
        if (auto f = watch.check()) return f;
        return plan.wayOut ? MonkeyProbes::wayOut(*harness) : std::nullopt;
    };
    // Plays event i with the checks after it.
    auto step = [&](int i, const Event& event) -> std::optional<Failure> {
        script->write(MonkeyScript::lines(event));
        for (const ScriptCommand& c : event) {
            // Counted per command, not per event, because one event can hold a whole trip to the
            // background and the watch adds up only the frames in front.
            uint64_t before = harness->frames();
            player.play(c);
            watch.played(c, before);
        }
        // With checkEvery 4 this checks after events 3, 7 and 11. The max keeps a setting of zero
        // from dividing by zero.
        if ((i + 1) % std::max(1, plan.checkEvery) == 0)
            if (auto f = watch.check()) return f;
        if (auto f = arrived(i)) return f;
        // The seed shifts which events get a probe: with teardownEvery 10 and seed 3 they are
        // events 7, 17, 27 and so on.
        if (plan.teardownEvery > 0 && (static_cast<uint32_t>(i) + seed) % static_cast<uint32_t>(plan.teardownEvery) == 0)
            if (auto f = MonkeyProbes::teardown(harness)) return f;
        return std::nullopt;
    };
    // The monkey's own events, numbered from `from`, then the last checks
    // and the teardown.
    auto drawn = [&](int from, int count) {
        // With count 0 the loop is skipped, but the check, the end mark and the teardown still
        // follow; a plan with branches ends this way.
        for (int i = from; i < from + count; ++i) {
            if (i == from) script->write("# the monkey's own events\n");
            Event event;
            std::string message;
            if (!MonkeyScript::event(mix->next(*harness), event, message))
                return broke(Failure{kind::kCrash, "", "the monkey drew a line it cannot read: " + message}, i);
            if (auto f = step(i, event)) return broke(*f, i);
        }
        if (auto f = watch.check()) return broke(*f, from + count - 1);
        // Written before the teardown, so that a script with this mark but without "torn down"
        // tells read() that the teardown itself went wrong.
        script->mark("ended in " + harness->sceneName());
        int code = MonkeyProbes::tearDownHere(harness);
        if (code == 0) script->mark("torn down");
        return code;
    };
    // The branches at this point of the events, each in a child of its own,
    // one after another.
    auto branches = [&](size_t at) {
        for (size_t k = 0; k < plan.branches.size(); ++k) {
            const Branch& b = plan.branches[k];
            if (b.at != at) continue;
            ChildStatus s = ChildProcess::run(
                [&] {
                    MonkeyProbes::OwnFiles own;  // the next branch starts from the road's files
                    // The lambdas hold these variables by reference, so replacing them turns step,
                    // arrived and drawn over to the branch. This happens in the forked child, and
                    // the parent's own stay as they were.
                    script = std::make_unique<ScriptFile>(b.script);
                    std::vector<Event> before(plan.events.begin(), plan.events.begin() + static_cast<long>(at));
                    script->write(MonkeyScript::text(b.comments, plan.launchSeed, before));
                    // The scenes met on the road are marked again so that read() lists them for
                    // this script too.
                    for (const std::string& name : named) script->mark("scene " + name);
                    reached.clear();
                    probeFrom = at;
                    seed = b.monkeySeed;
                    mix = std::make_unique<EventMix>(seed);
                    if (auto f = arrived(static_cast<int>(at) - 1)) return broke(*f, static_cast<int>(at) - 1);
                    return drawn(static_cast<int>(at), plan.drawn);
                },
                plan.branchSeconds, b.log);
            // Opened and closed for each branch, so its status is on disk before the next child
            // starts. Branch 2 leaves "2 0" after a clean exit and "2 signal 9" when killed by
            // signal 9.
            std::ofstream status(plan.branchStatus, std::ios::binary | std::ios::app);
            status << k << (s.exited ? " " : " signal ") << s.code << "\n";
        }
    };

    if (auto f = watch.check()) return broke(*f, -1);
    if (auto f = arrived(-1)) return broke(*f, -1);
    const int played = static_cast<int>(plan.events.size());
    branches(0);
    for (int i = 0; i < played; ++i) {
        if (auto f = step(i, plan.events[static_cast<size_t>(i)])) return broke(*f, i);
        branches(static_cast<size_t>(i) + 1);
    }
    return drawn(played, plan.branches.empty() ? plan.drawn : 0);
}

std::vector<std::optional<ChildStatus>> MonkeyRun::branchStatuses(const std::string& path, size_t count) {
    std::vector<std::optional<ChildStatus>> out(count);
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        size_t k = 0;
        std::string word;
        ChildStatus s;
        if (!(f >> k >> word) || k >= count) continue;
        s.exited = word != "signal";
        if (!s.exited && !(f >> word)) continue;
        // A line without a usable number is skipped and its slot stays empty, as for a branch that
        // never ran. If an index appears twice, the last good line wins.
        try {
            s.code = std::stoi(word);
        } catch (...) {
            continue;
        }
        out[k] = s;
    }
    return out;
}

RunResult MonkeyRun::read(const std::string& path, const ChildStatus& status) {
    RunResult r;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<ScriptCommand> commands;
    headless::ScriptError error;
    // A line cut short by the end of the process is not read.
    std::string body = text.str();
    // Without any newline rfind gives npos, and npos + 1 wraps to 0, so the whole text is dropped.
    if (!body.empty() && body.back() != '\n') body.erase(body.rfind('\n') + 1);
    if (!headless::HeadlessScript::parse(body, commands, error)) {
        r.failure = Failure{kind::kCrash, "", path + ":" + std::to_string(error.line) + ": " + error.message};
        return r;
    }
    std::optional<uint32_t> seed;
    r.events = MonkeyScript::events(commands, &seed);
    r.seed = seed.value_or(0);

    bool ended = false, tornDown = false;
    std::istringstream lines(body);
    std::string line;
    const std::string mark = kMark;
    while (std::getline(lines, line)) {
        if (line.rfind(mark, 0) != 0) continue;
        std::string rest = line.substr(mark.size());
        auto after = [&](const std::string& word) { return rest.substr(word.size()); };
        if (rest.rfind("scene ", 0) == 0) {
            r.scenes.push_back(after("scene "));
        } else if (rest.rfind("failed ", 0) == 0) {
            std::istringstream f(after("failed "));
            Failure failure;
            f >> failure.kind >> failure.event;
            // The stream now stands on the space before the subject, and getline takes the rest,
            // so a subject may contain spaces. "loop 212 Care_Happy.mp3" gives loop, 212 and "
            // Care_Happy.mp3", whose first space is then removed.
            std::getline(f, failure.subject);
            if (!failure.subject.empty() && failure.subject[0] == ' ') failure.subject.erase(0, 1);
            r.failure = failure;
        } else if (rest.rfind("detail ", 0) == 0 && r.failure) {
            r.failure->detail = after("detail ");
        } else if (rest.rfind("ended in ", 0) == 0) {
            ended = true;
            r.endScene = after("ended in ");
        } else if (rest == "torn down") {
            tornDown = true;
        }
    }
    // A failure the run wrote down itself says more than its exit status, so it wins.
    if (r.failure) return r;
    // Events are written before they are played, so the last one in the script is the one that was
    // under way; with no events this is -1. The order of the tests below matters: a timeout is a
    // hang even after the end mark, a missing end mark is a crash, and only a run that got past
    // its events can fail in the teardown.
    const int last = static_cast<int>(r.events.size()) - 1;
    if (status.timedOut())
        r.failure = Failure{kind::kHang, "", "the run " + status.describe() + " during event " + std::to_string(last), last};
    else if (!ended)
        r.failure = Failure{kind::kCrash, "",
                            "the run ended with " + status.describe() + " during event " + std::to_string(last) +
                                " (the report is on standard error)",
                            last};
    else if (!tornDown || !status.ok())
        r.failure = Failure{kind::kTeardown, r.endScene,
                            "tearing the game down in " + r.endScene + " after the last event ended with " +
                                (status.exited && status.code == MonkeyProbes::kLeaked ? std::string("a leak")
                                                                                       : status.describe()),
                            last};
    return r;
}

} // namespace monkey
