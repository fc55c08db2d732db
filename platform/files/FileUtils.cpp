/*
 * Turns resource names into disk paths or in-memory entries, reads them whole, and writes whole
 * files. Reads go through fullPathForFilename first, so its refusals and exact-case check hold for
 * them too. Writes share writeBytes, which checks the name, hands the bytes to AtomicFile and, on
 * success, tells the listeners. Search paths and roots are stored ready for plain joining with a
 * name. The state sits in one shared object without locks, and a registered hook can put it back
 * to its defaults.
 */
#include "platform/files/FileUtils.h"

#include "platform/core/LaunchReset.h"
#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace platform {
namespace {
const std::string kMemoryPrefix = "memory:";

// An empty path stays empty: a slash added to it would give "/", turning a blank relative search
// path into the root of the disk.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string defaultWritablePath() {
    // A relative or empty variable is passed over. With "/data//" the result is
    // "/data/dino-game/"; with neither variable usable the folder is under /tmp.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withoutTrailingSlashes(xdg) + "/dino-game/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return withoutTrailingSlashes(home) + "/.local/share/dino-game/";
    return "/tmp/dino-game/";
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// Empty parts are kept: "a//b/" gives "a", "", "b", "". The loop still runs when start equals the
// size, which yields the last one.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

bool leavesFolder(const std::string& name) {
    // Whole components are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& c : components(name))
        if (c == "..") return true;
    return false;
}

bool isRegularFile(const std::string& path, struct stat* st) {
    return ::stat(path.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

bool directoryHasEntry(const std::string& dir, const std::string& entry) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool found = false;
    while (struct dirent* e = ::readdir(d)) {
        if (entry == e->d_name) {
            found = true;
            break;
        }
    }
    ::closedir(d);
    return found;
}

std::string flipCase(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// `dir` + `rel` is a regular file whose part `rel` is spelled exactly as on
// disk. On a case-sensitive file system the stat alone settles it; when the
// name with its letters' case flipped reaches the same file, the folder
// ignores case and each component is compared with the directory's spelling.
bool existsExactCase(const std::string& dir, const std::string& rel) {
    struct stat st;
    if (!isRegularFile(dir + rel, &st)) return false;
    // Say the disk ignores case and holds "pics/a.png". Asked for "Pics/a.png", the stat succeeds,
    // "pICS/A.PNG" reaches the same inode and device, and the folder listing has no "Pics", so the
    // answer is false. A name without letters flips to itself and skips the listing.
    const std::string flipped = flipCase(rel);
    struct stat fst;
    if (flipped == rel || ::stat((dir + flipped).c_str(), &fst) != 0 || fst.st_ino != st.st_ino ||
        fst.st_dev != st.st_dev)
        return true;
    std::string at = dir;
    for (const auto& c : components(rel)) {
        if (c.empty() || c == ".") continue;
        if (!directoryHasEntry(at, c)) return false;
        at += c + "/";
    }
    return true;
}

// The file's bytes in one read of the size it has when opened (a scene's
// set-up reads thirty or forty pictures of up to a megabyte), then whatever
// it grew by since, up to its end.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    struct stat st;
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) {
        out.resize(static_cast<size_t>(st.st_size));
        // Cut to what was really read, so a file that shrank after the fstat leaves no zero bytes
        // at the end.
        out.resize(std::fread(out.data(), 1, out.size(), f));
    }
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // The loop ends alike at end of file and on an error; ferror tells them apart, and must be
    // asked before the close.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}
} // namespace

namespace {
const ResetHook kResetFiles("files", [] { FileUtils::instance().reset(); });
} // namespace

FileUtils& FileUtils::instance() {
    static FileUtils utils;
    return utils;
}

FileUtils::FileUtils() : writablePath_(defaultWritablePath()) {}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = path.empty() ? defaultWritablePath() : withSlash(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) searchPaths_.push_back(withSlash(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        searchPaths_.insert(searchPaths_.begin(), withSlash(path));
    else
        searchPaths_.push_back(withSlash(path));
}

void FileUtils::setResourceRoots(const std::vector<std::string>& roots) {
    resourceRoots_.clear();
    for (const auto& r : roots) resourceRoots_.push_back(withSlash(r));
}

void FileUtils::addResourceRoot(const std::string& root) { resourceRoots_.push_back(withSlash(root)); }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return std::string();
    // A "memory:" name is settled before any disk lookup, so a path returned from here resolves to
    // itself when passed in again: "a.txt" may give "memory:a.txt", which gives "memory:a.txt".
    if (name.compare(0, kMemoryPrefix.size(), kMemoryPrefix) == 0)
        return memoryFiles_.count(name.substr(kMemoryPrefix.size())) ? name : std::string();
    // Checked before the absolute case, so an absolute path with ".." is refused too.
    if (leavesFolder(name)) {
        logOnce("FileUtils..:" + name, "FileUtils: refused \"%s\": the name leaves its folder",
                name.c_str());
        return std::string();
    }
    if (isAbsolute(name)) {
        struct stat st;
        return isRegularFile(name, &st) ? name : std::string();
    }
    for (const auto& entry : searchPaths_) {
        if (isAbsolute(entry)) {
            if (existsExactCase(entry, name)) return entry + name;
            continue;
        }
        // With entry "stories/" and root "/pkg/", "a.json" is tried as "/pkg/stories/a.json"; with
        // no roots a relative entry finds nothing.
        for (const auto& root : resourceRoots_)
            if (existsExactCase(root + entry, name)) return root + entry + name;
    }
    for (const auto& root : resourceRoots_)
        if (existsExactCase(root, name)) return root + name;
    if (memoryFiles_.count(name)) return kMemoryPrefix + name;
    return std::string();
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    const std::string full = fullPathForFilename(name);
    if (full.empty()) return {};
    // The lookup above found this name in the map, so at() does not throw.
    if (full.compare(0, kMemoryPrefix.size(), kMemoryPrefix) == 0)
        return memoryFiles_.at(full.substr(kMemoryPrefix.size()));
    std::vector<uint8_t> data;
    if (!readWholeFile(full, data)) {
        logOnce("FileUtils read:" + full, "FileUtils: cannot read %s: %s", full.c_str(),
                std::strerror(errno));
        return {};
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<uint8_t> data = getDataFromFile(name);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return writeBytes(data.data(), data.size(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) {
    return writeBytes(text.data(), text.size(), fullPath);
}

bool FileUtils::writeBytes(const void* data, size_t size, const std::string& fullPath) {
    if (fullPath.empty() || fullPath.back() == '/') {
        log("FileUtils: cannot write \"%s\": not a file name", fullPath.c_str());
        return false;
    }
    if (leavesFolder(fullPath)) {
        log("FileUtils: refused to write \"%s\": the name leaves its folder", fullPath.c_str());
        return false;
    }
    const std::string path = isAbsolute(fullPath) ? fullPath : writablePath_ + fullPath;
    if (!AtomicFile::write(path, data, size)) return false;
    // Listeners run from a copy, so one may add or remove listeners, itself included, without
    // breaking the loop; one removed meanwhile still hears this write. Handles rise, so the map's
    // order is the order of registration.
    auto listeners = writeListeners_;
    for (auto& [handle, listener] : listeners) {
        (void)handle;
        listener(path);
    }
    return true;
}

int FileUtils::addWriteListener(WriteListener listener) {
    int handle = nextListener_++;
    writeListeners_[handle] = std::move(listener);
    return handle;
}

void FileUtils::removeWriteListener(int handle) { writeListeners_.erase(handle); }

void FileUtils::addMemoryFile(const std::string& name, std::vector<uint8_t> bytes) {
    memoryFiles_[name] = std::move(bytes);
}

// The handle counter is left alone: an old handle matches no listener added after the reset, so
// removing it late takes nothing away.
void FileUtils::reset() {
    writablePath_ = defaultWritablePath();
    searchPaths_.clear();
    resourceRoots_.clear();
    memoryFiles_.clear();
    writeListeners_.clear();
}

} // namespace platform
