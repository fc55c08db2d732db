#pragma once
// The game's stored values (best scores, the diamond flag, download flags):
// bool and int values by key, kept in one small file.
//
// Values live in memory; a set changes only the memory, and flush() writes
// them all to the file (the game flushes right after every set). A value set
// and never flushed is gone with the process. The file is read on first use
// and written through AtomicFile, so a crash during a flush leaves the values
// of the previous flush. A flush finds the file first: when it holds exactly
// what would be written (nothing changed since the last flush, as on every
// visit to the level list), nothing is written, so the frame does not wait
// for the disk.
//
// Saving in the background (setSavesInBackground; the device's surface turns
// it on, HostSurface.h). A write waits for the file to reach the disk, which
// can take a phone's storage tens of milliseconds: several frames. In the
// background a flush hands the values to the store's saving thread and
// returns true at once; the thread writes them just as flush would (the same
// check of the file first, the same atomic replace), only the latest values
// when several flushes came meanwhile, and a write that fails is logged as
// before and tried again at the next flush. The file is then safe on disk as
// soon as it would have been, only not on the frame's time. waitForSaves
// waits until every value flushed is written (or failed) and says whether
// the last write succeeded. The surface waits for the saves when the app
// leaves the screen, and so do the store's destruction (the process's end),
// a fork (the thread is stopped first and starts again with the next save),
// and setFilePath and reload, which read the file next. Off, flush writes
// before it returns, as the tests and the harness need.
//
// The file is text: a header line, one line per value ("b <key> 0|1" or
// "i <key> <int>", keys percent-escaped so any key text survives), and an end
// line with the number of values and a checksum of everything before it. A
// file that is cut short or damaged in any way loads as empty, with one log
// line, and is replaced at the next flush.
//
// A key holds one value: setting it as a bool or an int replaces what it held,
// and reading it as the other kind converts (any int other than 0 is true; a
// bool reads as 0 or 1).
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform {

class KeyValueStore {
public:
    struct Write {
        std::string key;
        bool isBool = false;
        int value = 0;  // 0 or 1 for a bool
    };
    using Listener = std::function<void(const Write&)>;
    struct Value {
        bool isBool = false;
        int value = 0;  // 0 or 1 for a bool
        bool operator==(const Value&) const = default;
    };
    using Values = std::map<std::string, Value>;

    static KeyValueStore& instance();
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    // Writes every value to the file; false (with a log line) when it could
    // not, in which case the values stay in memory and the old file stays.
    // Saving in the background, hands them to the saving thread: true.
    bool flush();
    void setSavesInBackground(bool on);
    bool savesInBackground() const { return background_; }
    // Waits until every value flushed is in the file or its write failed;
    // true when the last write succeeded (or there was none).
    bool waitForSaves();

    // "" (the default) means "<writable directory>store.kv", resolved when the
    // file is first read. Changing it forgets the values in memory; they are
    // read from the new file on next use.
    void setFilePath(const std::string& path);
    // The file in use (resolves the default).
    std::string getFilePath();
    // Forgets what is in memory and reads the file again (tests).
    void reload();
    // Every value in memory, by key (reads the file on first use).
    const Values& values();

    // Hears every set, as it is made. Returns a handle for removeListener.
    int addListener(Listener listener);
    void removeListener(int handle);

    // Tests: while on, flush acts out a crash after writing the temp file and
    // before renaming it over the stored file.
    static void setCrashBeforeRename(bool crash);

private:
    void ensureLoaded();
    void set(const std::string& key, bool isBool, int value);

    class Saver;
    std::unique_ptr<Saver> saver_;  // the saving thread, made with the first save in the background
    bool background_ = false;
    std::string explicitPath_;
    std::string path_;
    bool loaded_ = false;
    Values values_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 1;
};

} // namespace platform
