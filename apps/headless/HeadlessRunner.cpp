#include "apps/headless/HeadlessRunner.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "apps/headless/EventLog.h"
#include "apps/headless/Roads.h"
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
constexpr std::uintmax_t kMaxScriptBytes = 4 << 20;

// Every listener the run adds, removed again before the harness goes.
class Recorder {
public:
    Recorder(Harness& harness, EventLog& events) : harness_(harness), events_(events) {
        host_ = &harness_.host();
        hostListener_ = host_->addListener([this](const platform::InProcessHost::Record& r) { events_.host(r.call); });
        audio_ = platform::RecordingAudio::current();
        tracks_ = platform::RecordingAudioEngine::current();
        if (audio_) audioListener_ = audio_->addListener([this](const platform::AudioEvent& e) { events_.audio(e); });
        if (tracks_) tracksListener_ = tracks_->addListener([this](const platform::AudioEvent& e) { events_.audio(e); });
        storeListener_ = platform::KeyValueStore::instance().addListener([this](const platform::KeyValueStore::Write& w) {
            if (w.isBool) events_.storeBool(w.key, w.value != 0);
            else events_.storeInt(w.key, w.value);
        });
        fileListener_ = platform::FileUtils::instance().addWriteListener([this](const std::string& path) {
            if (ownWrite_) return;
            const std::string& root = harness_.writableDir();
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
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(shotsDir.empty() ? "." : shotsDir) / file, ec);
    if (!ec) fs::create_directories(path.parent_path(), ec);
    if (ec || !platform::Renderer::instance().saveFramebufferPNG(path.string())) {
        platform::log("Headless: shot %s could not be written", path.string().c_str());
        return false;
    }
    platform::log("Headless: shot %s", path.string().c_str());
    return true;
}
} // namespace

const char* HeadlessRunner::usage() {
    return "usage: dino_headless (--script FILE | --road NAME) [--log FILE] [--assets DIR]\n"
           "                     [--writable DIR] [--shots DIR] [--seed N]\n";
}

bool HeadlessRunner::parseOptions(const std::vector<std::string>& args, HeadlessOptions& o, std::string& message) {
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
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            message = std::string(flag->name) + " needs a value";
            return false;
        }
        o.*(flag->field) = args[++i];
    }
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

bool HeadlessRunner::loadScript(const HeadlessOptions& o, std::vector<ScriptCommand>& commands, std::string& message) {
    std::string text;
    std::string name;
    if (!o.road.empty()) {
        const char* road = Roads::find(o.road);
        if (!road) {
            message = "unknown road '" + o.road + "' (known:";
            for (const std::string& n : Roads::names()) message += " " + n;
            message += ")";
            return false;
        }
        text = road;
        name = "road " + o.road;
    } else {
        std::error_code ec;
        auto size = fs::file_size(o.script, ec);
        if (ec || !fs::is_regular_file(o.script)) {
            message = "cannot read the script '" + o.script + "'";
            return false;
        }
        if (size > kMaxScriptBytes) {
            message = "the script '" + o.script + "' is larger than 4 MiB";
            return false;
        }
        std::ifstream in(o.script, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
        name = o.script;
    }
    ScriptError error;
    if (!HeadlessScript::parse(text, commands, error)) {
        message = name + ":" + std::to_string(error.line) + ": " + error.message;
        return false;
    }
    return true;
}

int HeadlessRunner::run(const HeadlessOptions& o, const std::vector<ScriptCommand>& commands, std::ostream& logOut,
                        std::ostream& err, platform::Application* app) {
    Harness::Options ho;
    ho.writableDir = o.writable;
    Harness harness(ho);
    // Frames are drawn, so that a shot has a picture to save.
    platform::Director::getInstance()->setRenderer(&platform::Renderer::instance());
    if (!o.assets.empty()) platform::FileUtils::instance().addResourceRoot(o.assets);

    EventLog events(logOut);
    int code = kOk;
    int shots = 0;
    std::optional<uint32_t> seed = o.seed;
    size_t first = 0;
    if (!seed)
        for (; first < commands.size() && commands[first].kind == ScriptCommand::Kind::Seed; ++first)
            seed = commands[first].seed;
    {
        Recorder recorder(harness, events);
        platform::Random::seedForLaunch(seed);
        if (!app) app = platform::createGameApplication();
        if (!app || !harness.launch(*app)) {
            err << "dino_headless: the application did not launch\n";
            code = kFailed;
        }
        for (size_t i = first; code == kOk && i < commands.size(); ++i) {
            const ScriptCommand& c = commands[i];
            using K = ScriptCommand::Kind;
            switch (c.kind) {
            case K::Wait: harness.advance(c.seconds); break;
            case K::Tap: harness.tap(c.from); break;
            case K::Drag: harness.drag(c.from, c.to, c.seconds); break;
            case K::Back: harness.back(); break;
            case K::Background: harness.toBackground(); break;
            case K::Foreground: harness.toForeground(); break;
            case K::Shot:
                recorder.setOwnWrite(true);
                if (shot(o.shots, c.file)) ++shots;
                recorder.setOwnWrite(false);
                break;
            case K::Seed: platform::Random::seed(c.seed); break;
            }
            recorder.sync();
        }
        recorder.sync();
    }
    if (code == kOk) events.end(harness.frames());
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
    if (!loadScript(o, commands, message)) {
        err << "dino_headless: " << message << "\n";
        return kBadInput;
    }
    if (o.log.empty()) return run(o, commands, out, err, app);
    std::ofstream file(o.log, std::ios::binary | std::ios::trunc);
    if (!file) {
        err << "dino_headless: cannot write the log '" << o.log << "'\n";
        return kFailed;
    }
    int code = run(o, commands, file, err, app);
    file.flush();
    if (!file) {
        err << "dino_headless: writing the log '" << o.log << "' failed\n";
        return kFailed;
    }
    return code;
}

} // namespace headless
