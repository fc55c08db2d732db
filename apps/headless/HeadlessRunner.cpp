/*
 * Takes a command line to an exit code: the options are parsed, the whole script is loaded and
 * checked, and only then is an application launched on the harness and the commands played one by
 * one. Meanwhile a Recorder turns what the host, audio, store, files, log and director report into
 * event log lines. The time of those lines is set from two sides: a frame listener moves it inside
 * a frame, and the run syncs it between commands. The first command that fails ends the play.
 */
#include "apps/headless/HeadlessRunner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "apps/headless/EventLog.h"
#include "apps/headless/Roads.h"
#include "apps/headless/ScriptPlayer.h"
#include "platform/audio/recording/RecordingAudio.h"
#include "platform/audio/recording/RecordingAudioEngine.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Renderer.h"
#include "platform/harness/Harness.h"
#include "platform/host/GameEntry.h"
#include "platform/host/inprocess/InProcessHost.h"
#include "platform/store/KeyValueStore.h"

namespace headless {

namespace fs = std::filesystem;
using platform::Harness;

namespace {
// 4 << 20 is 4 * 1048576 = 4194304 bytes, the 4 MiB that the error message names.
constexpr std::uintmax_t kMaxScriptBytes = 4 << 20;

// Every listener the run adds, removed again before the harness goes.
class Recorder {
public:
    // The callbacks capture this, so the Recorder must stay where it was built and must remove
    // them before it goes. The ids returned here are what the destructor removes them by.
    Recorder(Harness& harness, EventLog& events) : harness_(harness), events_(events) {
        host_ = &harness_.host();
        hostListener_ = host_->addListener([this](const platform::InProcessHost::Record& r) { events_.host(r.call); });
        // Either recorder may be absent; its listener is then not added, and the null pointer
        // tells the destructor to skip it.
        audio_ = platform::RecordingAudio::current();
        tracks_ = platform::RecordingAudioEngine::current();
        if (audio_) audioListener_ = audio_->addListener([this](const platform::AudioEvent& e) { events_.audio(e); });
        if (tracks_) tracksListener_ = tracks_->addListener([this](const platform::AudioEvent& e) { events_.audio(e); });
        storeListener_ = platform::KeyValueStore::instance().addListener([this](const platform::KeyValueStore::Write& w) {
            // The store hands over a bool as a number too, so isBool decides which form is logged.
            if (w.isBool) events_.storeBool(w.key, w.value != 0);
            else events_.storeInt(w.key, w.value);
        });
        fileListener_ = platform::FileUtils::instance().addWriteListener([this](const std::string& path) {
            if (ownWrite_) return;
            const std::string& root = harness_.writableDir();
            // A path that starts with the writable folder is logged without it, so logs of runs in
            // different folders can be compared. With the root "/tmp/a/", "/tmp/a/Image_Save.png"
            // becomes "Image_Save.png"; a path elsewhere is logged whole.
            events_.file(path.rfind(root, 0) == 0 ? path.substr(root.size()) : path);
        });
        logSink_ = platform::Log::addSink([this](const std::string& line) { events_.log(line); });
        platform::Director* d = platform::Director::getInstance();
        // The harness names the scene first (its listener came before this one).
        sceneListener_ = d->addSceneListener([this](platform::Scene*) {
            if (!harness_.sceneHistory().empty()) events_.scene(harness_.sceneHistory().back());
        });
        // Events inside a frame carry the time that frame reaches.
        frameListener_ = d->addFrameListener([this](double) { events_.setTime(harness_.time() + Harness::kFrame); });
    }

    // The host and the audio recorders are compared with the current ones first, so that a
    // listener id is not used on an object that has been replaced or is gone. The director is
    // likewise asked for with a call that may give null.
    ~Recorder() {
        platform::Log::removeSink(logSink_);
        platform::FileUtils::instance().removeWriteListener(fileListener_);
        platform::KeyValueStore::instance().removeListener(storeListener_);
        if (audio_ && audio_ == platform::RecordingAudio::current()) audio_->removeListener(audioListener_);
        if (tracks_ && tracks_ == platform::RecordingAudioEngine::current()) tracks_->removeListener(tracksListener_);
        if (platform::Director* d = platform::Director::peekInstance()) {
            d->removeSceneListener(sceneListener_);
            d->removeFrameListener(frameListener_);
        }
        if (host_ == platform::InProcessHost::current()) host_->removeListener(hostListener_);
    }

    // Between commands, the clock is where the harness is.
    void sync() { events_.setTime(harness_.time()); }
    // The runner's own files (screenshots) are not the game's.
    void setOwnWrite(bool on) { ownWrite_ = on; }

private:
    Harness& harness_;
    EventLog& events_;
    platform::InProcessHost* host_ = nullptr;
    platform::RecordingAudio* audio_ = nullptr;
    platform::RecordingAudioEngine* tracks_ = nullptr;
    int hostListener_ = 0, audioListener_ = 0, tracksListener_ = 0, storeListener_ = 0, fileListener_ = 0;
    int logSink_ = 0, sceneListener_ = 0, frameListener_ = 0;
    bool ownWrite_ = false;
};

// The last frame drawn, as a PNG; true when written.
bool shot(const std::string& shotsDir, const std::string& file) {
    // The error code overloads keep a bad path from throwing: a failed shot is logged and the run
    // goes on.
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(shotsDir.empty() ? "." : shotsDir) / file, ec);
    // A script may name a file such as "menu/start.png", so the folders in between are made here.
    if (!ec) fs::create_directories(path.parent_path(), ec);
    if (ec || !platform::Renderer::instance().saveFramebufferPNG(path.string())) {
        platform::log("Headless: shot %s could not be written", path.string().c_str());
        return false;
    }
    // During a run the Recorder's log sink is in place, so this line also appears in the event
    // log.
    platform::log("Headless: shot %s", path.string().c_str());
    return true;
}
} // namespace

const char* HeadlessRunner::usage() {
    return "usage: dino_headless (--script FILE | --road NAME) [--log FILE] [--assets DIR]\n"
           "                     [--writable DIR] [--shots DIR] [--seed N]\n";
}

bool HeadlessRunner::parseOptions(const std::vector<std::string>& args, HeadlessOptions& o, std::string& message) {
    // Pairs an option with the field it fills, so one piece of code below serves all the options
    // that take plain text. If an option is repeated, the last value stays.
    struct Flag {
        const char* name;
        std::string HeadlessOptions::*field;
    };
    const Flag flags[] = {
        {"--script", &HeadlessOptions::script}, {"--road", &HeadlessOptions::road},
        {"--log", &HeadlessOptions::log},       {"--assets", &HeadlessOptions::assets},
        {"--writable", &HeadlessOptions::writable}, {"--shots", &HeadlessOptions::shots},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::vector<ScriptCommand> seed;
        ScriptError bad;
        if (args[i] == "--seed") {
            // The value goes through the script's own seed command, so the option and the script
            // accept the same numbers: "-1" and "4294967296" are refused by both.
            if (i + 1 >= args.size() || !HeadlessScript::parse("seed " + args[i + 1], seed, bad)) {
                message = "--seed needs a seed from 0 to 4294967295";
                return false;
            }
            o.seed = seed[0].seed;
            ++i;
            continue;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : flags)
            if (args[i] == f.name) flag = &f;
        if (!flag) {
            message = "unknown option '" + args[i] + "'";
            return false;
        }
        // An empty value is refused because an empty field means "not given" further on.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            message = std::string(flag->name) + " needs a value";
            return false;
        }
        o.*(flag->field) = args[++i];
    }
    // The two sides are equal when both are empty or both are filled, so this one test refuses
    // neither as well as both.
    if (o.script.empty() == o.road.empty()) {
        message = "give one of --script FILE and --road NAME";
        return false;
    }
    if (!o.assets.empty() && !fs::is_directory(o.assets)) {
        message = "--assets: '" + o.assets + "' is not a folder";
        return false;
    }
    return true;
}

bool HeadlessRunner::loadScript(const HeadlessOptions& o, std::vector<ScriptCommand>& commands, std::string& source,
                                std::string& message) {
    source = o.script;
    if (!o.road.empty()) {
        source = Roads::find(o.road);
        if (source.empty()) {
            message = "unknown road '" + o.road + "' (known:";
            for (const std::string& n : Roads::names()) message += " " + n;
            message += Roads::folder().empty() ? " none; no roads folder found)" : ")";
            return false;
        }
    }
    // With an error code, a missing file gives a message instead of an exception. The size is
    // checked before the file is read into memory.
    std::error_code ec;
    auto size = fs::file_size(source, ec);
    if (ec || !fs::is_regular_file(source)) {
        message = "cannot read the script '" + source + "'";
        return false;
    }
    if (size > kMaxScriptBytes) {
        message = "the script '" + source + "' is larger than 4 MiB";
        return false;
    }
    std::ifstream in(source, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    ScriptError error;
    if (!HeadlessScript::parse(ss.str(), commands, error)) {
        message = source + ":" + std::to_string(error.line) + ": " + error.message;
        return false;
    }
    return true;
}

// The caller must have parsed the commands already; source is only used to name the script in
// messages. A failed launch does not return early but sets the code, which skips the play loop and
// the end event.
int HeadlessRunner::run(const HeadlessOptions& o, const std::string& source, const std::vector<ScriptCommand>& commands,
                        std::ostream& logOut, std::ostream& err, platform::Application* app) {
    Harness::Options ho;
    ho.writableDir = o.writable;
    // Declared before the Recorder, so it is destroyed after it, as the Recorder's destructor and
    // callbacks use it.
    Harness harness(ho);
    // Frames are drawn, so that a shot has a picture to save.
    platform::Director::getInstance()->setRenderer(&platform::Renderer::instance());

    EventLog events(logOut);
    int code = kOk;
    int shots = 0;
    size_t first = 0;
    // The play starts at the index left in first, past the leading seed lines that the launch has
    // used up.
    std::optional<uint32_t> seed = ScriptPlayer::launchSeed(commands, first);
    // The option wins over the script. The index goes back to 0, so the script's leading seed
    // lines are then played as ordinary commands.
    if (o.seed) {
        seed = o.seed;
        first = 0;
    }
    {
        // Built before the seeding and the launch, so that what they log or cause is recorded. The
        // block ends before the end event is written, so no listener can add a line after it.
        Recorder recorder(harness, events);
        platform::Random::seedForLaunch(seed);
        std::string resources = o.assets.empty() ? Roads::standinPackage() : o.assets;
        if (!resources.empty()) {
            platform::FileUtils::instance().addResourceRoot(resources);
            platform::log("Headless: resources from %s%s", resources.c_str(),
                          o.assets.empty() ? " (the stand-in package)" : "");
        } else {
            platform::log("Headless: no --assets and no stand-in package found: every resource is missing");
        }
        if (!app) app = platform::createGameApplication();
        if (!app || !harness.launch(*app)) {
            err << "dino_headless: the application did not launch\n";
            code = kFailed;
        }
        // The callback brackets the shot with the own-write flag, so a screenshot is not logged as
        // a file the game wrote. Only shots that were saved are counted.
        ScriptPlayer player(harness, source, [&](const std::string& file) {
            recorder.setOwnWrite(true);
            if (shot(o.shots, file)) ++shots;
            recorder.setOwnWrite(false);
        });
        for (size_t i = first; code == kOk && i < commands.size(); ++i) {
            if (!player.play(commands[i])) {
                // The sync must come before the stalled event, whose time stamp is taken as it is
                // written.
                recorder.sync();
                events.stalled(player.failedLine(), player.mismatch());
                err << "dino_headless: " << player.failure() << "\n";
                code = kStalled;
            }
            recorder.sync();
        }
        // If there was nothing to play, this is the only sync, and the end event takes its time
        // from it.
        recorder.sync();
    }
    // A stalled run has already written its last line, and a failed launch gets neither ending.
    if (code == kOk) events.end(harness.frames());
    // This goes to the error stream because the log stream may be standard output and holds JSON
    // lines.
    if (shots > 0) {
        std::error_code ec;
        fs::path where = fs::absolute(o.shots.empty() ? "." : o.shots, ec);
        err << "dino_headless: " << shots << (shots == 1 ? " screenshot" : " screenshots") << " in " << where.string()
            << "\n";
    }
    return code;
}

int HeadlessRunner::main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                         platform::Application* app) {
    // Help is recognised only as the sole argument; beside others it is reported as an unknown
    // option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << usage();
        return kOk;
    }
    HeadlessOptions o;
    std::string message;
    if (!parseOptions(args, o, message)) {
        err << "dino_headless: " << message << "\n" << usage();
        return kBadInput;
    }
    std::vector<ScriptCommand> commands;
    std::string source;
    if (!loadScript(o, commands, source, message)) {
        err << "dino_headless: " << message << "\n";
        return kBadInput;
    }
    if (o.log.empty()) return run(o, source, commands, out, err, app);
    // Opened only after the options and the script have been accepted, so a malformed script does
    // not wipe the log of an earlier run.
    std::ofstream file(o.log, std::ios::binary | std::ios::trunc);
    if (!file) {
        err << "dino_headless: cannot write the log '" << o.log << "'\n";
        return kFailed;
    }
    int code = run(o, source, commands, file, err, app);
    // Flushing before the test brings out late write errors, such as a full disk. An incomplete
    // log gives kFailed, even in place of kOk or kStalled.
    file.flush();
    if (!file) {
        err << "dino_headless: writing the log '" << o.log << "' failed\n";
        return kFailed;
    }
    return code;
}

} // namespace headless
