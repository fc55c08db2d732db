/*
 * Builds the list of places a run can begin from by cutting each road's script at its expectations
 * and screenshots. all() puts the title first, adds the stages of the road files in sorted order,
 * then merges the starts that play the same events from the same seed. Each stage carries its own
 * copy of the events before it.
 */
#include "apps/monkey/MonkeyStarts.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/headless/Roads.h"

namespace monkey {

namespace fs = std::filesystem;

bool MonkeyStarts::stages(const std::string& road, const std::string& text, std::vector<Start>& out,
                          std::string& message) {
    std::vector<ScriptCommand> commands;
    headless::ScriptError error;
    if (!headless::HeadlessScript::parse(text, commands, error)) {
        message = "road " + road + ":" + std::to_string(error.line) + ": " + error.message;
        return false;
    }
    int stage = 0;
    // For tap, expect, shot, tap, expect the first place covers commands 1 and 2, with one tap as
    // its prefix. The second is command 4, with two taps, as events() drops the lines between.
    for (size_t i = 0; i < commands.size(); ++i) {
        if (MonkeyScript::isEvent(commands[i])) continue;
        // The place is the whole run of such lines.
        size_t end = i;
        std::string says = MonkeyScript::line(commands[i]);
        while (end + 1 < commands.size() && !MonkeyScript::isEvent(commands[end + 1]))
            says += ", " + MonkeyScript::line(commands[++end]);
        ++stage;
        Start s;
        s.name = road + "-" + std::to_string(stage);
        s.road = road;
        s.description = "the road " + road + " up to its stage " + std::to_string(stage) + " (" + says + ")";
        std::vector<ScriptCommand> upTo(commands.begin(), commands.begin() + static_cast<long>(i));
        s.prefix = MonkeyScript::events(upTo, &s.seed);
        out.push_back(std::move(s));
        i = end;
    }
    // A road without such a place added no start, so back() would be another road's stage or the
    // title, or the list would be empty.
    if (stage > 0) out.back().wholeRoad = true;
    return true;
}

bool MonkeyStarts::all(const std::string& roadsDir, std::vector<Start>& out, std::string& message) {
    out.clear();
    Start title;
    title.name = "title";
    title.description = "the title";
    out.push_back(title);

    const std::string dir = roadsDir.empty() ? headless::Roads::folder() : roadsDir;
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) return true;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".road") files.push_back(entry.path());
    // Directory order is unspecified; sorting settles which road's name a shared start keeps.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!in && !in.eof()) {
            message = "cannot read the road " + f.string();
            return false;
        }
        if (!stages(f.stem().string(), text.str(), out, message)) return false;
    }
    // Roads that begin alike (the title, Play) give the same first stages:
    // each start is run once, under the first name it has.
    std::vector<Start> unique;
    std::vector<std::string> seen;
    for (Start& s : out) {
        // Expectations are not in the key, so stages that differ only there are merged. seen and
        // unique grow together, so an index into one is valid in the other.
        std::string key = (s.seed ? std::to_string(*s.seed) : "-") + "\n";
        for (const Event& e : s.prefix) key += MonkeyScript::lines(e);
        auto same = std::find(seen.begin(), seen.end(), key);
        if (same != seen.end()) {
            unique[static_cast<size_t>(same - seen.begin())].wholeRoad |= s.wholeRoad;
            continue;
        }
        seen.push_back(key);
        unique.push_back(std::move(s));
    }
    out = std::move(unique);
    return true;
}

} // namespace monkey
