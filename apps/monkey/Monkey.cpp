/*
 * Plays monkey runs in forked processes, reads back what each left on disk, and cuts a failing run
 * down to a shorter script that fails the same way. main() either replays one file, lists the
 * starts, or hands the chosen ones to runAll(), which groups the runs into jobs and keeps a
 * limited number of job processes going. Inside a job, runOne() or runRoad() plays the runs and
 * finish() reduces the failures. Results pass between processes as files in the output folder,
 * named after start and seed, so two runs going at once must not share a name.
 */
#include "apps/monkey/Monkey.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "apps/monkey/ChildProcess.h"
#include "apps/monkey/Reducer.h"

namespace monkey {

namespace fs = std::filesystem;

namespace {

// The whole text must be the number: "12x", an empty text and a value too large for long are
// refused. `out` may have been written even then, so it counts only when the answer is true.
bool number(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// "1,2,5-9"
bool seedList(const std::string& s, std::vector<uint32_t>& out) {
    // The list replaces what was there, so a later --seeds, or one over the defaults, does not add
    // to it.
    out.clear();
    std::istringstream in(s);
    std::string part;
    while (std::getline(in, part, ',')) {
        // "5-9" splits into 5 and 9. A part that begins with a dash has nothing before it and is
        // refused, so negative seeds do not get through.
        size_t dash = part.find('-');
        long a = 0, b = 0;
        if (dash == std::string::npos) {
            if (!number(part, a)) return false;
            b = a;
        } else if (!number(part.substr(0, dash), a) || !number(part.substr(dash + 1), b)) {
            return false;
        }
        // Seeds must fit 32 bits, and the cap on the span keeps a mistyped range from filling
        // memory; one part can give at most 100001 seeds.
        if (a < 0 || b < a || b > 4294967295L || b - a > 100000) return false;
        for (long v = a; v <= b; ++v) out.push_back(static_cast<uint32_t>(v));
    }
    return !out.empty();
}

// The event's index and the detail are left out on purpose: leaving events out shifts the index,
// and the wording may change with it, while the fault is the same.
bool sameFailure(const Failure& a, const Failure& b) { return a.kind == b.kind && a.subject == b.subject; }

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

// The report of a run, handed from its job's process to the monkey's.
void writeReport(const RunReport& r, const std::string& path) {
    // One tagged field a line. `failed` must come before `detail`, because readReport() takes a
    // detail only once there is a failure to hold it. The subject and the paths stand last on
    // their lines, since they may contain spaces. Of the events only the count is written.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << "script " << r.script << "\n";
    f << "seed " << r.result.seed << "\n";
    f << "events " << r.result.events.size() << "\n";
    for (const std::string& s : r.result.scenes) f << "scene " << s << "\n";
    if (r.result.failure) {
        const Failure& x = *r.result.failure;
        f << "failed " << x.kind << " " << x.event << " " << x.subject << "\n";
        f << "detail " << x.detail << "\n";
        f << "reduced " << r.reducedEvents << " " << (r.minimal ? 1 : 0) << " " << r.reduced << "\n";
    }
}

// False means that the file could not be opened, which runAll() takes as a sign that the job's
// process ended before it wrote the report. Lines with an unknown tag are passed over.
bool readReport(const std::string& path, RunReport& r) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::string line;
    size_t events = 0;
    while (std::getline(f, line)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        std::string rest;
        std::getline(in, rest);
        // Only the one separating space goes; further leading spaces belong to the text.
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        if (word == "script") r.script = rest;
        else if (word == "seed") r.result.seed = static_cast<uint32_t>(std::stoul(rest));
        else if (word == "events") events = std::stoul(rest);
        else if (word == "scene") r.result.scenes.push_back(rest);
        else if (word == "failed") {
            std::istringstream x(rest);
            Failure fl;
            x >> fl.kind >> fl.event;
            std::getline(x, fl.subject);
            if (!fl.subject.empty() && fl.subject[0] == ' ') fl.subject.erase(0, 1);
            r.result.failure = fl;
        } else if (word == "detail" && r.result.failure) {
            r.result.failure->detail = rest;
        } else if (word == "reduced") {
            std::istringstream x(rest);
            int minimal = 0;
            x >> r.reducedEvents >> minimal;
            r.minimal = minimal != 0;
            std::getline(x, r.reduced);
            if (!r.reduced.empty() && r.reduced[0] == ' ') r.reduced.erase(0, 1);
        }
    }
    // The events themselves did not cross over. Blank ones stand in so that size() is right for
    // the totals; their contents must not be used in the monkey's process.
    r.result.events.resize(events);
    return true;
}

std::string replayHint(const MonkeyOptions& o, const std::string& script) {
    return "play it: dino_headless --script " + script + (o.assets.empty() ? "" : " --assets " + o.assets) +
           "; check it: dino_monkey --replay " + script + (o.assets.empty() ? "" : " --assets " + o.assets);
}

} // namespace

const char* Monkey::usage() {
    return "usage: dino_monkey [--seeds LIST] [--events N | --total-events N] [--start NAME]...\n"
           "                   [--roads DIR] [--assets DIR] [--out DIR] [--jobs N]\n"
           "                   [--check-every N] [--teardown-every N] [--max-nodes N]\n"
           "                   [--timeout S] [--max-tests N] [--list]\n"
           "       dino_monkey --replay FILE [--assets DIR] [--out DIR] [--max-tests N]\n"
           "  LIST: seeds as 1,2,5-9; a start is 'title' or ROAD-STAGE ('typical-3'), see --list\n";
}

// Options are written over the values already in `o`, one by one, and the first bad argument ends
// the parse. After a false answer `o` may hold some of the new values, so only `message` is of
// use.
bool Monkey::parseOptions(const std::vector<std::string>& args, MonkeyOptions& o, std::string& message) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--list") {
            o.list = true;
            continue;
        }
        // All options but --list take a value, so one is asked for before the name is looked at.
        // An empty value counts as missing.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            message = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown option '" + a + "'";
            return false;
        }
        const std::string v = args[++i];
        long n = 0;
        // Checks the value and leaves it in `n`, which the branches below then narrow; each range
        // is chosen to fit the field's type.
        auto count = [&](long low, long high) {
            if (number(v, n) && n >= low && n <= high) return true;
            message = a + " needs a number from " + std::to_string(low) + " to " + std::to_string(high);
            return false;
        };
        if (a == "--seeds") {
            if (!seedList(v, o.seeds)) {
                message = "--seeds needs a list such as 1,2,5-9";
                return false;
            }
        } else if (a == "--events") {
            if (!count(0, 100000000)) return false;
            o.events = static_cast<int>(n);
        } else if (a == "--total-events") {
            if (!count(1, 1000000000)) return false;
            o.totalEvents = n;
        } else if (a == "--start") {
            // Repeated --start options add up, unlike --seeds, where the last one wins.
            o.starts.push_back(v);
        } else if (a == "--roads") {
            o.roads = v;
        } else if (a == "--assets") {
            o.assets = v;
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--jobs") {
            if (!count(1, 256)) return false;
            o.jobs = static_cast<int>(n);
        } else if (a == "--check-every") {
            if (!count(1, 1000000)) return false;
            o.checkEvery = static_cast<int>(n);
        } else if (a == "--teardown-every") {
            if (!count(0, 1000000)) return false;
            o.teardownEvery = static_cast<int>(n);
        } else if (a == "--max-nodes") {
            if (!count(1, 100000000)) return false;
            o.maxNodes = static_cast<size_t>(n);
        } else if (a == "--timeout") {
            if (!count(1, 86400)) return false;
            o.timeout = static_cast<unsigned>(n);
        } else if (a == "--max-tests") {
            if (!count(0, 1000000)) return false;
            o.maxTests = static_cast<int>(n);
        } else if (a == "--replay") {
            o.replay = v;
        } else {
            message = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

// The settings that the random runs, the road runs and the replays share. The monkey seed, the
// number of drawn events, the branches and the probe start are left to the callers.
RunPlan Monkey::plan(const MonkeyOptions& o, const std::vector<std::string>& comments, uint32_t launchSeed,
                     std::vector<Event> events) {
    RunPlan p;
    p.comments = comments;
    p.launchSeed = launchSeed;
    p.events = std::move(events);
    p.checkEvery = o.checkEvery;
    p.teardownEvery = o.teardownEvery;
    p.assets = o.assets;
    p.limits = o.limits;
    // Set after the limits are copied, so that the --max-nodes value wins over the one inside
    // them.
    p.limits.maxNodes = o.maxNodes;
    p.app = o.app;
    return p;
}

// A run that held comes back untouched. For a failed one, replays first confirm the failure, then
// Reducer leaves events out while the same failure remains, and the result is written as a script.
// The report returned describes the reduced script's failure, not the first run's.
RunReport Monkey::finish(const MonkeyOptions& o, const std::string& name, const RunPlan& run,
                         const std::string& about, RunReport report) {
    if (!report.result.failure) return report;
    // Kept unchanged as the measure for each replay, while `seen` follows the latest replay that
    // matched it.
    const Failure wanted = *report.result.failure;
    const std::vector<Event>& all = report.result.events;
    const std::string tryScript = o.out + "/" + name + ".try.script";
    const std::string tryLog = o.out + "/" + name + ".try.log";
    const std::string reducedLog = o.out + "/" + name + ".reduced.log";
    Failure seen = wanted;

    // A replay of these events with every check after every event, the way
    // out looked for only when that is what failed; true when it fails the
    // same way.
    auto fails = [&](const std::vector<Event>& events) {
        // The plan is copied for its launch seed, limits and assets. The branches are dropped and
        // nothing is drawn, so that the given events alone are played.
        RunPlan p = run;
        p.branches.clear();
        p.events = events;
        p.drawn = 0;
        p.checkEvery = 1;
        p.teardownEvery = 0;
        p.wayOut = wanted.kind == kind::kWayOut;
        p.probeFrom = 0;
        ChildStatus s = ChildProcess::run([&] { return MonkeyRun::play(p, tryScript); }, o.timeout, tryLog);
        RunResult r = MonkeyRun::read(tryScript, s);
        if (!r.failure || !sameFailure(*r.failure, wanted)) return false;
        seen = *r.failure;
        std::error_code ec;
        // The next replay overwrites the try log and may well pass, so the log is saved at each
        // match. A failed copy is ignored, as the log is only an aid.
        fs::copy_file(tryLog, reducedLog, fs::copy_options::overwrite_existing, ec);
        return true;
    };

    // The events up to the failing one, else all of them, must fail again.
    std::vector<Event> base;
    // A failure at event 4 of 10 gives the five events 0 to 4. A negative index leaves `base`
    // empty, so the first replay tests a run without any events.
    if (wanted.event >= 0 && static_cast<size_t>(wanted.event) < all.size())
        base.assign(all.begin(), all.begin() + wanted.event + 1);
    bool again = fails(base);
    // The whole run is tried only when the shorter base was really shorter; otherwise it would
    // repeat the same replay.
    if (!again && base.size() != all.size()) {
        base = all;
        again = fails(base);
    }
    std::vector<Event> reduced = base;
    std::string how;
    if (again) {
        // Reducer knows only indices into `base`, and the callback turns them back into events.
        // The replays that confirmed the failure were made before it starts, so they do not count
        // against maxTests.
        Reducer::Outcome outcome = Reducer::reduce(
            base.size(),
            [&](const std::vector<size_t>& kept) {
                std::vector<Event> events;
                for (size_t k : kept) events.push_back(base[k]);
                return fails(events);
            },
            o.maxTests);
        reduced.clear();
        for (size_t k : outcome.kept) reduced.push_back(base[k]);
        report.minimal = outcome.minimal;
        how = "the shortest script found that still fails: " + std::to_string(reduced.size()) + " of the run's " +
              std::to_string(all.size()) + " events" +
              (outcome.minimal ? " (leaving out any one of them makes the failure go)"
                               : " (the reduction stopped after " + std::to_string(outcome.tests) + " replays)");
    } else {
        // `reduced` is then still the whole run, so the script written below keeps all the
        // evidence there is.
        how = "the run's events, which did not fail again when replayed";
    }
    std::error_code ec;
    fs::remove(tryScript, ec);
    fs::remove(tryLog, ec);

    report.reduced = o.out + "/" + name + ".reduced.script";
    report.reducedEvents = reduced.size();
    std::vector<std::string> comments = {
        "dino_monkey: " + about + ": " + how,
        "broken: " + seen.kind + ": " + seen.detail,
        replayHint(o, report.reduced),
    };
    std::ofstream f(report.reduced, std::ios::binary | std::ios::trunc);
    f << MonkeyScript::text(comments, run.launchSeed, reduced);
    report.result.failure = seen;
    // The index now refers to the reduced script, whose last event is taken as the failing one: 3
    // events give 2, none gives -1.
    report.result.failure->event = static_cast<int>(reduced.size()) - 1;
    return report;
}

// Besides the plan, this fills in the report's name and script path and the `about` text, which
// finish() needs later. runOne() and runRoad() both build their runs here, so a stage gets the
// same names and comments either way.
RunPlan Monkey::startPlan(const MonkeyOptions& o, const Start& start, uint32_t seed, int events, RunReport& report,
                          std::string& about) {
    report.name = start.name + "-s" + std::to_string(seed);
    report.script = o.out + "/" + report.name + ".script";
    about = "from " + start.description + ", monkey seed " + std::to_string(seed);
    // A start with a seed of its own launches the same way for each monkey seed, and only the
    // drawn events differ; without one, the monkey seed is the launch seed as well.
    RunPlan p = plan(o, {"dino_monkey: " + about + ", " + std::to_string(events) + " events",
                         replayHint(o, report.script)},
                     start.seed.value_or(seed), start.prefix);
    p.monkeySeed = seed;
    p.drawn = events;
    // A prefix of 12 events puts this at 12, just past the start's own events; a whole road puts
    // it at 0.
    p.probeFrom = start.wholeRoad ? 0 : start.prefix.size();
    return p;
}

RunReport Monkey::runOne(const MonkeyOptions& o, const Start& start, uint32_t seed, int events) {
    RunReport report;
    std::string about;
    RunPlan p = startPlan(o, start, seed, events, report, about);
    // The child writes the script as it plays, and its exit status tells the rest. read() needs
    // both, so it must come after the child has ended.
    ChildStatus s = ChildProcess::run([&] { return MonkeyRun::play(p, report.script); }, o.timeout,
                                      o.out + "/" + report.name + ".log");
    report.result = MonkeyRun::read(report.script, s);
    return finish(o, report.name, p, about, report);
}

// Plays a road once and lets each run branch off where its stage's prefix ends, instead of playing
// the common beginning again for each. The runs must share one launch seed, and their prefixes
// must be beginnings of the longest one; jobsOf() sees to both. Reports come back in the order of
// `runs`.
std::vector<RunReport> Monkey::runRoad(const MonkeyOptions& o, const std::vector<StartRun>& runs, int events) {
    std::vector<RunReport> reports(runs.size());
    if (runs.empty()) return reports;
    // The stage with the longest prefix stands for the road, since the other stages lie along it.
    const Start* road = runs[0].start;
    for (const StartRun& r : runs)
        if (r.start->prefix.size() > road->prefix.size()) road = r.start;
    // The first run's seed speaks for all of them, because jobsOf() groups by this same value.
    const uint32_t launch = road->seed.value_or(runs[0].seed);
    const std::string base = o.out + "/" + road->road + ".launch" + std::to_string(launch);
    RunPlan whole = plan(o, {"dino_monkey: the road " + road->road + ", played once for the runs of its stages"},
                         launch, road->prefix);
    whole.monkeySeed = runs[0].seed;
    whole.drawn = events;
    whole.branchStatus = base + ".status";
    whole.branchSeconds = o.timeout;
    std::vector<RunPlan> plans;
    std::vector<std::string> abouts(runs.size());
    for (size_t k = 0; k < runs.size(); ++k) {
        // Plans, abouts, branches and reports share the index k, and the statuses are read back by
        // it too, so their order must stay the same.
        plans.push_back(startPlan(o, *runs[k].start, runs[k].seed, events, reports[k], abouts[k]));
        whole.branches.push_back(Branch{runs[k].start->prefix.size(), runs[k].seed, plans[k].comments, reports[k].script,
                                        o.out + "/" + reports[k].name + ".log"});
    }
    std::error_code ec;
    // A status file left from an earlier session would otherwise be read as this one's.
    fs::remove(whole.branchStatus, ec);
    // One share of time for the road and one for each run: 3 runs at 60 s give 240 s. The factor
    // stops at 64, which also keeps the product small.
    const unsigned seconds = o.timeout * static_cast<unsigned>(std::min<size_t>(runs.size() + 1, 64));
    ChildStatus played =
        ChildProcess::run([&] { return MonkeyRun::play(whole, base + ".script"); }, seconds, base + ".log");
    std::vector<std::optional<ChildStatus>> statuses = MonkeyRun::branchStatuses(whole.branchStatus, runs.size());
    for (size_t k = 0; k < runs.size(); ++k) {
        // A run the road did not reach (it broke before) runs on its own,
        // where the road's fault shows again as its own.
        if (!statuses[k]) {
            reports[k] = runOne(o, *runs[k].start, runs[k].seed, events);
            continue;
        }
        reports[k].result = MonkeyRun::read(reports[k].script, *statuses[k]);
        reports[k] = finish(o, reports[k].name, plans[k], abouts[k], reports[k]);
    }
    // When the road's own process did not end well, its script and log are kept, as they show
    // where it stopped.
    if (played.ok()) {
        fs::remove(base + ".script", ec);
        fs::remove(base + ".log", ec);
    }
    fs::remove(whole.branchStatus, ec);
    return reports;
}

// A non-empty `message` means that the file could not be used, and the report is then blank.
// Otherwise the script is played again with a check after each event, and a failure is reduced as
// for a random run.
RunReport Monkey::replay(const MonkeyOptions& o, const std::string& file, std::string& message) {
    RunReport report;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<headless::ScriptCommand> commands;
    headless::ScriptError error;
    if (!in.good() && !in.eof()) {
        message = "cannot read the script '" + file + "'";
        return report;
    }
    // The message carries the file and the line, so main() can print it as it is.
    if (!headless::HeadlessScript::parse(text.str(), commands, error)) {
        message = file + ":" + std::to_string(error.line) + ": " + error.message;
        return report;
    }
    std::optional<uint32_t> seed;
    std::vector<Event> events = MonkeyScript::events(commands, &seed);
    // The added ".replay" keeps the new script from overwriting the one being replayed when that
    // lies in the output folder: a.script becomes a.replay.script.
    std::string name = fs::path(file).stem().string() + ".replay";
    report.name = name;
    report.script = o.out + "/" + name + ".script";
    // A script without a launch seed is played from seed 1, so that two replays of it start alike.
    RunPlan p = plan(o, {"dino_monkey: the replay of " + file}, seed.value_or(1), events);
    p.checkEvery = 1;
    p.teardownEvery = 0;
    ChildStatus s =
        ChildProcess::run([&] { return MonkeyRun::play(p, report.script); }, o.timeout, o.out + "/" + name + ".log");
    report.result = MonkeyRun::read(report.script, s);
    return finish(o, name, p, "the replay of " + file, report);
}

namespace {

// Events are compared as the script lines they would be written as. Equal lists pass, so a road's
// longest stage lies along itself, and an empty prefix begins any road.
bool startsWith(const std::vector<Event>& whole, const std::vector<Event>& part) {
    if (part.size() > whole.size()) return false;
    for (size_t i = 0; i < part.size(); ++i)
        if (MonkeyScript::lines(whole[i]) != MonkeyScript::lines(part[i])) return false;
    return true;
}

// The runs in jobs: the stages of a road from one launch seed together (the
// road is played once for them all), every other run alone.
std::vector<std::vector<StartRun>> jobsOf(const std::vector<Start>& starts, const std::vector<uint32_t>& seeds) {
    // Two stages of a road without its own seed and monkey seeds 7 and 8 make two jobs of two
    // runs. If the stages carry one launch seed, all four runs share one job. The runs point into
    // `starts`, which must therefore outlive the jobs.
    std::vector<std::vector<StartRun>> jobs;
    std::map<std::pair<std::string, uint32_t>, size_t> roads;
    for (const Start& s : starts)
        for (uint32_t seed : seeds) {
            if (s.road.empty()) {
                jobs.push_back({StartRun{&s, seed}});
                continue;
            }
            // The key is the seed the game launches with, not the monkey's: only runs with the
            // same launch can share one playing of the road.
            auto key = std::make_pair(s.road, s.seed.value_or(seed));
            auto it = roads.find(key);
            if (it == roads.end()) {
                roads[key] = jobs.size();
                jobs.push_back({StartRun{&s, seed}});
            } else {
                jobs[it->second].push_back(StartRun{&s, seed});
            }
        }
    // A stage that is not along its road's longest one (never so for the
    // stages of one road) runs alone.
    std::vector<std::vector<StartRun>> out;
    for (std::vector<StartRun>& job : jobs) {
        // The longest stage passes the test against itself, so `along` has at least one run when
        // it is moved out.
        const Start* longest = job[0].start;
        for (const StartRun& r : job)
            if (r.start->prefix.size() > longest->prefix.size()) longest = r.start;
        std::vector<StartRun> along;
        for (const StartRun& r : job) {
            if (startsWith(longest->prefix, r.start->prefix)) along.push_back(r);
            else out.push_back({r});
        }
        out.push_back(std::move(along));
    }
    return out;
}

} // namespace

// Starts the jobs, waits for them and prints each result as its job ends. The reports are
// therefore in the order of finishing, not of the starts. The game is played only in the children,
// so this process stays as it was for the next fork.
std::vector<RunReport> Monkey::runAll(const MonkeyOptions& o, const std::vector<Start>& starts, std::ostream& out) {
    const std::vector<std::vector<StartRun>> jobs = jobsOf(starts, o.seeds);
    size_t count = 0;
    for (const auto& job : jobs) count += job.size();
    int events = o.events;
    // The total is shared out rounded up: 1000 events over 3 runs give 334 each, 1002 in all. A
    // total takes the place of the number of events per run.
    if (o.totalEvents > 0 && count > 0)
        events = static_cast<int>((o.totalEvents + static_cast<long>(count) - 1) / static_cast<long>(count));

    std::vector<RunReport> reports;
    std::map<pid_t, size_t> running;
    size_t next = 0, done = 0;
    // The job's process and this one both build the path here, which is how the report is found
    // again.
    auto reportPath = [&](const StartRun& r) {
        return o.out + "/" + r.start->name + "-s" + std::to_string(r.seed) + ".report";
    };
    while (done < jobs.size()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < o.jobs) {
            size_t k = next++;
            // The job itself gets no alarm, as its length depends on how many runs and reductions
            // it holds; the children that play have their own limits. `k` is taken by value, so
            // the body keeps its own job's index.
            pid_t pid = ChildProcess::start(
                [&, k] {
                    const std::vector<StartRun>& job = jobs[k];
                    // A single stage of a road still goes through runRoad(); only a start without
                    // a road is played directly.
                    std::vector<RunReport> rs = job.size() == 1 && job[0].start->road.empty()
                                                    ? std::vector<RunReport>{runOne(o, *job[0].start, job[0].seed, events)}
                                                    : runRoad(o, job, events);
                    int failed = 0;
                    for (size_t i = 0; i < job.size(); ++i) {
                        // Written for each run, failed or not, because a missing report is read as
                        // a crash of the job.
                        writeReport(rs[i], reportPath(job[i]));
                        failed |= rs[i].result.failure ? 1 : 0;
                    }
                    return failed;
                },
                0);
            // Each run of the job is reported as failed, so that none drops out of the count, and
            // the job counts as done, or the outer loop would wait for it for ever.
            if (pid < 0) {
                for (const StartRun& r : jobs[k]) {
                    RunReport report;
                    report.name = r.start->name + "-s" + std::to_string(r.seed);
                    report.result.failure = Failure{kind::kCrash, "", "the monkey could not start a process"};
                    reports.push_back(report);
                }
                ++done;
                continue;
            }
            running[pid] = k;
        }
        // No job of this round could be started, so there is no child to wait for.
        if (running.empty()) continue;
        pid_t pid = 0;
        ChildStatus s = ChildProcess::waitAny(pid);
        auto it = running.find(pid);
        if (it == running.end()) continue;
        size_t k = it->second;
        running.erase(it);
        ++done;
        for (const StartRun& run : jobs[k]) {
            RunReport r;
            // Set here because the report file does not carry the name.
            r.name = run.start->name + "-s" + std::to_string(run.seed);
            // Without a report the job's exit status is all that is known, so it goes into the
            // detail.
            if (!readReport(reportPath(run), r))
                r.result.failure =
                    Failure{kind::kCrash, "", "the monkey's own process for it ended with " + s.describe()};
            std::error_code ec;
            // Removed once read, so that a later session with the same names cannot take it for
            // its own.
            fs::remove(reportPath(run), ec);
            if (!r.result.failure) {
                out << "ok    " << r.name << ": " << r.result.events.size() << " events; scenes "
                    << joined(r.result.scenes) << "\n";
            } else {
                out << "FAIL  " << r.name << ": " << r.result.failure->kind << ": " << r.result.failure->detail
                    << "\n"
                    << "      reduced to " << r.reducedEvents << " events: " << r.reduced << "\n";
            }
            reports.push_back(std::move(r));
        }
        out.flush();
    }
    return reports;
}

// Bad options, an unusable folder or script and an unknown start end in kBadInput, a broken
// invariant in kFailed, so a calling script can tell a wrong call from a finding. The options
// start from `defaults`, which is how a caller passes in what the command line has no option for.
int Monkey::main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const MonkeyOptions& defaults) {
    // Help is given only when it is the sole argument; among others it is parsed like any option
    // and refused.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << usage();
        return kOk;
    }
    MonkeyOptions o = defaults;
    std::string message;
    if (!parseOptions(args, o, message)) {
        err << "dino_monkey: " << message << "\n" << usage();
        return kBadInput;
    }
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(o.out, ec);
    if (ec) {
        err << "dino_monkey: cannot make the folder '" << o.out << "'\n";
        return kBadInput;
    }
    if (!o.replay.empty()) {
        RunReport r = replay(o, o.replay, message);
        // replay() has no other way to say that nothing was played, so this must be looked at
        // before the report.
        if (!message.empty()) {
            err << "dino_monkey: " << message << "\n";
            return kBadInput;
        }
        if (!r.result.failure) {
            out << "ok    " << o.replay << ": " << r.result.events.size() << " events held every check; scenes "
                << joined(r.result.scenes) << "\n";
            return kOk;
        }
        out << "FAIL  " << o.replay << ": " << r.result.failure->kind << ": " << r.result.failure->detail << "\n"
            << "      reduced to " << r.reducedEvents << " events: " << r.reduced << "\n";
        return kFailed;
    }

    std::vector<Start> starts;
    if (!MonkeyStarts::all(o.roads, starts, message)) {
        err << "dino_monkey: " << message << "\n";
        return kBadInput;
    }
    if (o.list) {
        for (const Start& s : starts) out << s.name << "  " << s.description << "\n";
        return kOk;
    }
    // Without a chosen start all of them run. Otherwise they run in the order asked for, and one
    // unknown name ends the program before anything is played.
    if (!o.starts.empty()) {
        std::vector<Start> chosen;
        for (const std::string& want : o.starts) {
            auto it = std::find_if(starts.begin(), starts.end(), [&](const Start& s) { return s.name == want; });
            if (it == starts.end()) {
                err << "dino_monkey: no start '" << want << "' (see --list)\n";
                return kBadInput;
            }
            chosen.push_back(*it);
        }
        starts = chosen;
    }

    std::vector<RunReport> reports = runAll(o, starts, out);
    size_t events = 0, failures = 0;
    // A set, so that a scene reached by many runs is named once, in sorted order.
    std::set<std::string> scenes;
    for (const RunReport& r : reports) {
        // The totals count the events each run recorded, so the beginning of a road counts again
        // for each run that branched from it.
        events += r.result.events.size();
        failures += r.result.failure ? 1 : 0;
        scenes.insert(r.result.scenes.begin(), r.result.scenes.end());
    }
    out << reports.size() << " runs, " << events << " events in all (with the roads' own); scenes reached: "
        << joined(std::vector<std::string>(scenes.begin(), scenes.end())) << "; "
        << (failures == 0 ? std::string("every invariant held") : std::to_string(failures) + " failed") << "\n";
    return failures == 0 ? kOk : kFailed;
}

} // namespace monkey
