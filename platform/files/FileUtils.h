#pragma once
// File access for the game: the writable directory, the resource search
// path, and whole-file reads and writes.
//
// A resource name is looked up, by its exact case-sensitive spelling, in this
// order:
//   1. each search path in list order (the launch puts the writable directory
//      there, downloaded story folders are appended later); a relative search
//      path is tried under each resource root;
//   2. each package resource root, which stays reachable behind whatever the
//      search path list is set to;
//   3. the in-memory files that tests declare, so fixtures need no disk.
// A name that is an absolute path is used as it is. A name with a ".."
// component is refused with a log line, so no name reaches outside its
// folder. A missing file is "" / empty data, without a log line: the caller
// logs it once with the stand-in it uses.
//
// All of it belongs to the frame-loop thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class FileUtils {
public:
    using WriteListener = std::function<void(const std::string& fullPath)>;

    static FileUtils& instance();
    FileUtils();

    // Always ends with '/'. Default: $XDG_DATA_HOME/dino-game/, else
    // ~/.local/share/dino-game/. It is made when something is first written.
    const std::string& getWritablePath() const { return writablePath_; }
    // "" restores the default.
    void setWritablePath(const std::string& path);

    // Entries are kept as given, with a '/' appended when missing; the same
    // folder may be added twice.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The package's own resource folders (default: none).
    void setResourceRoots(const std::vector<std::string>& roots);
    void addResourceRoot(const std::string& root);
    const std::vector<std::string>& getResourceRoots() const { return resourceRoots_; }

    // The path the name resolves to, "" when it is nowhere. An in-memory file
    // resolves to "memory:<name>", which the read functions accept too.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Empty when the file is missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // Writes the whole file atomically (AtomicFile). A relative path is taken
    // inside the writable directory. True when written; then every write
    // listener hears the full path.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);
    bool writeStringToFile(const std::string& text, const std::string& fullPath);
    // Returns a handle for removeWriteListener.
    int addWriteListener(WriteListener listener);
    void removeWriteListener(int handle);

    void addMemoryFile(const std::string& name, std::vector<uint8_t> bytes);
    void clearMemoryFiles() { memoryFiles_.clear(); }

    // Defaults again: writable directory, no search paths, no resource roots,
    // no memory files, no listeners (tests).
    void reset();

private:
    bool writeBytes(const void* data, size_t size, const std::string& fullPath);

    std::string writablePath_;
    std::vector<std::string> searchPaths_;
    std::vector<std::string> resourceRoots_;
    std::map<std::string, std::vector<uint8_t>> memoryFiles_;
    std::map<int, WriteListener> writeListeners_;
    int nextListener_ = 1;
};

} // namespace platform
