#pragma once
// The headless runner: the application on the platform harness (fixed clock,
// recording audio, in-process host), driven by a script, writing an event log
// (EventLog) and screenshots.
//
//     dino_headless (--script FILE | --road NAME) [--log FILE] [--assets DIR]
//                   [--writable DIR] [--shots DIR] [--seed N]
//
// The launch's seed is --seed, else the script's seed lines before its first
// other line, else one drawn for the run (Random::seedForLaunch logs it).
//
// `--road NAME` plays the script "roads/NAME.road" (Roads says where that
// folder is found). The resources are the folder of `--assets`; without it,
// the stand-in package (assets/standin, found the same way as the roads), so
// that a road on the bare game still finishes. The log says which was used.
//
// The script's commands, expectations among them: HeadlessScript.h.
//
// Exit codes: 0 when the script ran to its end and every expectation held;
// 3 when an expectation did not hold: the run stops there, and the error
// output names the line ("roads/typical.road:74: expected scene Care_View,
// found Diamond_Collect"), as does the event log's last line ("stalled");
// 2 for a malformed script line (reported with its line number) or bad
// options; 1 when the run could not start (the log cannot be written, the
// launch failed).
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "apps/headless/HeadlessScript.h"

namespace platform {
class Application;
}

namespace headless {

struct HeadlessOptions {
    std::string script;    // a script file
    std::string road;      // or a built-in road
    std::string log;       // empty: standard output
    std::string assets;    // a folder of the package's resources
    std::string writable;  // empty: a fresh temporary folder
    std::string shots;     // empty: the current folder
    std::optional<uint32_t> seed;  // the launch's seed
};

class HeadlessRunner {
public:
    static constexpr int kOk = 0, kFailed = 1, kBadInput = 2, kStalled = 3;

    // The command line (without the program name); the app is the game's
    // (createGameApplication) unless one is given.
    static int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                    platform::Application* app = nullptr);

    // False with a message for bad options.
    static bool parseOptions(const std::vector<std::string>& args, HeadlessOptions& options, std::string& message);
    // The script of the options (a file or a road), parsed, with the file it
    // came from; false with a message (and the line, when a line is malformed).
    static bool loadScript(const HeadlessOptions& options, std::vector<ScriptCommand>& commands, std::string& source,
                           std::string& message);

    // Runs the commands of `source`, writing events to `log`; returns an exit code.
    static int run(const HeadlessOptions& options, const std::string& source,
                   const std::vector<ScriptCommand>& commands, std::ostream& log, std::ostream& err,
                   platform::Application* app = nullptr);

    static const char* usage();
};

} // namespace headless
