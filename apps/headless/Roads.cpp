/*
 * Finds the folders the runner reads from and turns road names into script paths. The public
 * lookups pass the running program's folder and the build's recorded source folder to one search,
 * which climbs from the first before it tries the second. Nothing is cached, so each call looks at
 * the disk again, and a folder that is not found comes back as an empty string or an empty list.
 */
#include "apps/headless/Roads.h"

#include <algorithm>
#include <filesystem>

namespace headless {

namespace fs = std::filesystem;

namespace {
constexpr int kParents = 4;
constexpr const char* kSuffix = ".road";

// The running program's folder; empty when the system does not say.
std::string programFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

bool isRoadName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::string locateFromHere(const char* relative) { return Roads::locate(relative, programFolder(), DINO_SOURCE_DIR); }
} // namespace

std::string Roads::locate(const std::string& relative, const std::string& from, const std::string& recorded) {
    auto inside = [&](const fs::path& dir) {
        std::error_code ec;  // a folder that cannot be read is not the one
        return !dir.empty() && fs::is_directory(dir / relative, ec);
    };
    std::error_code ec;
    // Made absolute and stripped of dots first, so that each parent_path() below really climbs one
    // folder.
    fs::path dir = from.empty() ? fs::path() : fs::absolute(from, ec).lexically_normal();
    if (!dir.has_filename()) dir = dir.parent_path();  // "a/b/" is "a/b"
    // Up to five folders are tried: from /r/build/x/apps/headless the fourth step up is /r. A
    // failed absolute() skips the climb and leaves only `recorded`.
    for (int up = 0; !ec && !dir.empty() && up <= kParents; ++up) {
        if (inside(dir)) return (dir / relative).lexically_normal().string();
        if (!dir.has_relative_path()) break;  // the root
        dir = dir.parent_path();
    }
    if (inside(recorded)) return (fs::path(recorded) / relative).lexically_normal().string();
    return "";
}

std::string Roads::folder() { return locateFromHere("roads"); }

std::string Roads::standinPackage() { return locateFromHere("assets/standin"); }

std::string Roads::find(std::string_view name) {
    std::string dir = folder();
    // A name with a slash or a dot is refused before the path is built, so the file lies directly
    // in the folder.
    if (dir.empty() || !isRoadName(name)) return "";
    fs::path file = fs::path(dir) / (std::string(name) + kSuffix);
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? file.string() : "";
}

std::vector<std::string> Roads::names() {
    std::vector<std::string> out;
    std::string dir = folder();
    std::error_code ec;
    if (dir.empty()) return out;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
        const fs::path& p = e.path();
        // The same name rule as find()'s, so that a name listed here can be looked up there.
        if (p.extension() == kSuffix && isRoadName(p.stem().string()) && e.is_regular_file(ec))
            out.push_back(p.stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace headless
