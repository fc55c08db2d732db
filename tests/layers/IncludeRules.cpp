/*
 * Finds the includes that break the layer table. checkTree collects the sources of the checked
 * folders, sorts them and gets each one's layer from layerOf; checkFile then reads a file line by
 * line, resolve turns an include into a path from the root, and that path's layer is held against
 * the row of the including file. Violations gather in one vector, so a bad include does not stop
 * the run.
 */
#include "IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace layers {

namespace fs = std::filesystem;

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Compares whole words, so "jni" is not found in a list that holds only "host-jni".
bool listed(const char* names, const std::string& name) {
    std::istringstream in(names);
    std::string word;
    while (in >> word)
        if (word == name) return true;
    return false;
}

const Layer* layerRow(const std::string& name) {
    for (const Layer& l : kLayers)
        if (name == l.name) return &l;
    return nullptr;
}

// An empty `to`, the layer of a file outside the checked folders such as tests/, is in no row's
// list, so a layer that includes one is refused.
bool mayInclude(const std::string& from, const std::string& to) {
    if (from == to || from.empty()) return true;
    const Layer* row = layerRow(from);
    return row && listed(row->mayInclude, to);
}

bool isSource(const fs::path& p) {
    static const char* const kExtensions[] = {".h", ".hpp", ".cpp", ".cc", ".c", ".inl"};
    std::string ext = p.extension().string();
    return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; });
}

// The file an include names, from the root, or "" when it names none of the tree.
std::string resolve(const fs::path& root, const fs::path& includingDir, const std::string& name, bool quoted) {
    std::vector<fs::path> bases;
    if (quoted) bases.push_back(includingDir);
    bases.push_back(root);
    bases.push_back(root / "Classes");
    for (const fs::path& base : bases) {
        std::error_code ec;
        // Folding the dots away lets layerOf match by prefix: from platform/gfx,
        // "../../Classes/frame/GameLayer.h" becomes Classes/frame/GameLayer.h under the root.
        fs::path candidate = (base / name).lexically_normal();
        if (!fs::is_regular_file(candidate, ec)) continue;
        fs::path rel = candidate.lexically_relative(root);
        if (rel.empty() || startsWith(rel.generic_string(), "..")) return "../outside";
        return rel.generic_string();
    }
    return "";
}

void checkFile(const fs::path& root, const std::string& rel, const std::string& from, std::vector<Violation>& out) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::ifstream in(root / rel);
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        std::smatch m;
        if (text.find("include") == std::string::npos || !std::regex_search(text, m, kInclude)) continue;
        bool quoted = m[1] == "\"";
        std::string name = m[2];
        Violation v{rel, lineNo, (quoted ? "\"" : "<") + name + (quoted ? "\"" : ">"), ""};
        std::string target = resolve(root, (root / rel).parent_path(), name, quoted);
        if (target.empty()) {
            if (quoted) {
                v.why = "names no file of the tree, so its layer is unknown";
                out.push_back(v);
                continue;
            }
            // An angle include that names no file of the tree is refused only by a row whose
            // prefix it starts with: <memory> matches none and passes.
            for (const SystemHeader& h : kSystemHeaders) {
                if (startsWith(name, h.prefix) && !listed(h.layers, from)) {
                    v.why = from + " may not include " + name + " (only " + h.layers + ")";
                    out.push_back(v);
                }
            }
            continue;
        }
        std::string to = layerOf(target);
        // Tested before the layers, because layerOf gives "" for this marker and the reason would
        // then speak of tests and tools.
        if (target == "../outside") {
            v.why = "reaches outside the tree";
        } else if (to == "?") {
            v.why = "reaches " + target + ", which lies in no layer";
        } else if (!mayInclude(from, to)) {
            v.why = from + " may not include " + (to.empty() ? "tests and tools" : to) + " (" + target + ")";
        } else {
            continue;
        }
        out.push_back(v);
    }
}

} // namespace

std::string layerOf(const std::string& relativePath) {
    const Layer* best = nullptr;
    for (const Layer& l : kLayers) {
        // The longest folder wins whatever the order of the rows:
        // platform/audio/recording/AudioEvent.h matches "platform/" (9 characters) and
        // "platform/audio/recording/" (25), and gets audio-recording.
        if (startsWith(relativePath, l.folder) && (!best || std::string(l.folder).size() > std::string(best->folder).size()))
            best = &l;
    }
    if (best) return best->name;
    for (const char* folder : kCheckedFolders)
        if (startsWith(relativePath, folder)) return "?";
    return "";
}

std::vector<Violation> checkTree(const fs::path& given, int* filesChecked) {
    std::vector<Violation> out;
    std::error_code ec;
    // resolve compares a normalised candidate with the root, so the root must hold no dots either:
    // given as "a/../b", the two would share no prefix.
    fs::path root = fs::weakly_canonical(fs::absolute(given), ec);
    if (ec) root = given;
    std::vector<std::string> files;
    for (const char* folder : kCheckedFolders) {
        fs::path dir = root / folder;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_regular_file(ec) && isSource(it->path()))
                files.push_back(it->path().lexically_relative(root).generic_string());
        }
    }
    // A directory walk has no set order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const std::string& rel : files) {
        std::string from = layerOf(rel);
        if (from == "?") {
            out.push_back(Violation{rel, 0, "", "lies in no layer: give its folder a row in the table"});
            continue;
        }
        checkFile(root, rel, from, out);
    }
    if (filesChecked) *filesChecked = static_cast<int>(files.size());
    return out;
}

std::string describe(const Violation& v) {
    std::string s = v.file + ":" + std::to_string(v.line) + ": ";
    if (!v.include.empty()) s += "#include " + v.include + ": ";
    return s + v.why;
}

} // namespace layers
