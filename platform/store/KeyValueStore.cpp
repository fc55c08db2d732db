/*
 * Keeps bool and int values in memory and turns them into a checksummed text file and back. The
 * first access loads the file through ensureLoaded; parse either accepts the whole text or yields
 * nothing. flush builds the text and saves it, either directly or by handing it to the Saver,
 * whose single thread does the writing. The Saver's state is guarded by a mutex; the store's own
 * members have no lock, and the thread works on the copies it was given. Changing or rereading the
 * file waits for pending saves first.
 */
#include "platform/store/KeyValueStore.h"

#include "platform/core/LaunchReset.h"
#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/FileUtils.h"

#include <pthread.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {
namespace {
// Compared byte for byte with the first line, so changing it makes existing files load as empty.
const char kHeader[] = "dino-store 1";
bool crashBeforeRename = false;

// 32-bit FNV-1a; the product wraps modulo 2^32. The cast to unsigned char gives bytes above 0x7f
// the same hash whether or not char is signed.
uint32_t fnv1a(const char* p, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(p[i]);
        h *= 16777619u;
    }
    return h;
}

const char kHex[] = "0123456789ABCDEF";

// Spaces, control bytes, '%' and bytes above 0x7e become %XX, so a key is one
// token on its line whatever it holds.
std::string escapeKey(const std::string& key) {
    std::string out;
    // Reading bytes as unsigned keeps the shift below within kHex. The key "a b%" becomes
    // "a%20b%25".
    for (unsigned char c : key) {
        if (c <= 0x20 || c >= 0x7f || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Refuses raw bytes that escapeKey would have escaped, and a '%' without two hex digits after it;
// `out` may hold part of the key when this returns false.
bool unescapeKey(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c == '%') {
            if (i + 2 >= in.size()) return false;
            int hi = hexDigit(in[i + 1]), lo = hexDigit(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c <= 0x20 || c >= 0x7f) {
            return false;
        } else {
            out += static_cast<char>(c);
        }
    }
    return true;
}

bool parseInt(const std::string& s, int& out) {
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    // Ten digits are enough for every int and keep v below 10^10, so the sum cannot overflow
    // before the range check.
    if (s.size() == i || s.size() - i > 10) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    if (s[0] == '-') v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseHex32(const std::string& s, uint32_t& out) {
    if (s.size() != 8) return false;
    out = 0;
    for (char c : s) {
        int d = hexDigit(c);
        if (d < 0) return false;
        out = out * 16 + static_cast<uint32_t>(d);
    }
    return true;
}

struct Parsed {
    std::map<std::string, std::pair<bool, int>> values;
    const char* problem = nullptr;  // null when the file is sound
};

Parsed parse(const std::string& text) {
    Parsed p;
    // Drops what was read so far, so a damaged file never yields some of its values.
    auto fail = [&p](const char* why) {
        p.values.clear();
        p.problem = why;
        return p;
    };
    if (text.empty()) return fail("empty file");
    size_t pos = 0;
    bool first = true;
    int entries = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) return fail("cut short");
        const std::string line = text.substr(pos, nl - pos);
        const size_t lineStart = pos;
        pos = nl + 1;
        if (first) {
            if (line != kHeader) return fail("unknown header");
            first = false;
            continue;
        }
        if (line.compare(0, 4, "end ") == 0) {
            size_t sp = line.find(' ', 4);
            int count = 0;
            uint32_t sum = 0;
            if (sp == std::string::npos || !parseInt(line.substr(4, sp - 4), count) ||
                !parseHex32(line.substr(sp + 1), sum))
                return fail("bad end line");
            if (pos != text.size()) return fail("data after the end line");
            if (count != entries) return fail("wrong number of values");
            // flush hashes the text before it appends the end line, so the sum covers everything
            // up to that line's start.
            if (sum != fnv1a(text.data(), lineStart)) return fail("checksum mismatch");
            return p;
        }
        if (line.size() < 4 || (line[0] != 'b' && line[0] != 'i') || line[1] != ' ')
            return fail("bad value line");
        size_t sp = line.find(' ', 2);
        std::string key;
        int value = 0;
        if (sp == std::string::npos || !unescapeKey(line.substr(2, sp - 2), key) ||
            !parseInt(line.substr(sp + 1), value))
            return fail("bad value line");
        if (line[0] == 'b' && value != 0 && value != 1) return fail("bad bool");
        // A repeated key keeps its last value, yet each of its lines counts as an entry.
        p.values[key] = {line[0] == 'b', value};
        ++entries;
    }
    return fail("no end line");
}

bool readFile(const std::string& path, std::string& out, int& err) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        err = errno;
        return false;
    }
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !std::ferror(f);
    err = ok ? 0 : EIO;
    std::fclose(f);
    return ok;
}
} // namespace

namespace {
// Writes `text` as the store's file unless the file holds it already.
bool save(const std::string& path, const std::string& text, bool crash) {
    std::string onDisk;
    int err = 0;
    // A missing or unreadable file counts as different and goes on to the write.
    if (readFile(path, onDisk, err) && onDisk == text) return true;
    return AtomicFile::write(path, text.data(), text.size(), crash);
}
} // namespace

// The saving thread: one save waiting at most (a newer flush replaces it).
class KeyValueStore::Saver {
public:
    ~Saver() { stop(); }
    void hand(std::string path, std::string text, bool crash) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Replaces a save that has not begun, but not one being written.
        waiting_ = Save{std::move(path), std::move(text), crash};
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = std::thread([this] { loop(); });
        }
        work_.notify_one();
    }
    bool wait() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return idle(); });
        return lastOk_;
    }
    // Waits for the saves, then ends the thread (it starts again with the next one).
    void stop() {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!thread_.joinable()) return;
            idle_.wait(lock, [this] { return idle(); });
            stopping_ = true;
        }
        work_.notify_one();
        // The lock is released by now, since the thread needs it to wake and see stopping_.
        thread_.join();
    }

private:
    struct Save {
        std::string path, text;
        bool crash = false;
    };
    // Nothing waiting and nothing being written (under the lock).
    bool idle() const { return !waiting_ && !busy_; }
    void loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            // The condition is checked before sleeping, so a save handed over before the thread
            // got here is not missed.
            work_.wait(lock, [this] { return stopping_ || waiting_; });
            if (!waiting_) return;  // stopping, nothing left
            Save s = std::move(*waiting_);
            waiting_.reset();
            // The write runs unlocked so that hand need not wait for the disk; busy_ keeps wait
            // and stop from returning in the meantime.
            busy_ = true;
            lock.unlock();
            const bool ok = save(s.path, s.text, s.crash);
            lock.lock();
            busy_ = false;
            lastOk_ = ok;
            idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable work_, idle_;
    std::optional<Save> waiting_;
    bool busy_ = false, stopping_ = false, lastOk_ = true;
    std::thread thread_;
};

// These are defined here because destroying the unique_ptr needs the complete Saver type.
KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() = default;  // the saver waits for its saves
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

void KeyValueStore::setSavesInBackground(bool on) {
    // Otherwise an older background save could land after a later direct flush and overwrite it.
    if (!on && saver_) saver_->wait();
    background_ = on;
}

bool KeyValueStore::waitForSaves() { return saver_ ? saver_->wait() : true; }

namespace {
// Values, file, listeners and the crash switch as at launch: the file is
// read again on first use.
const ResetHook kResetStore("store", [] {
    // The assignment destroys the old saver, which finishes its saves before the fresh store reads
    // the file.
    KeyValueStore::instance() = KeyValueStore();
    KeyValueStore::setCrashBeforeRename(false);
});
} // namespace

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    // A child of a fork would have no saving thread: the saves are written
    // and the thread stopped first.
    static const bool stopsBeforeFork = [] {
        // Only a prepare handler is registered. It runs in the forking thread before the fork and
        // leaves saver_ without a running thread, so hand can start a new one in parent and child
        // alike.
        return pthread_atfork([] { if (KeyValueStore::instance().saver_) KeyValueStore::instance().saver_->stop(); },
                              nullptr, nullptr) == 0;
    }();
    (void)stopsBeforeFork;
    return store;
}

void KeyValueStore::setCrashBeforeRename(bool crash) { crashBeforeRename = crash; }

void KeyValueStore::ensureLoaded() {
    if (loaded_) return;
    // Set before reading, so a failed load is not retried and logged on every access.
    loaded_ = true;
    path_ = explicitPath_.empty() ? FileUtils::instance().getWritablePath() + "store.kv"
                                  : explicitPath_;
    values_.clear();
    std::string text;
    int err = 0;
    if (!readFile(path_, text, err)) {
        // No file yet is the first run, not a fault.
        if (err != ENOENT)
            log("KeyValueStore: cannot read %s: %s; starting with no stored values", path_.c_str(),
                std::strerror(err));
        return;
    }
    Parsed parsed = parse(text);
    if (parsed.problem) {
        log("KeyValueStore: %s is damaged (%s); starting with no stored values", path_.c_str(),
            parsed.problem);
        return;
    }
    for (auto& [key, v] : parsed.values) values_[key] = Value{v.first, v.second};
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.value != 0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.value;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) { set(key, true, value ? 1 : 0); }

void KeyValueStore::setIntegerForKey(const std::string& key, int value) { set(key, false, value); }

void KeyValueStore::set(const std::string& key, bool isBool, int value) {
    ensureLoaded();
    values_[key] = Value{isBool, value};
    Write w{key, isBool, value};
    // The copy lets a listener add or remove listeners during the calls; one removed meanwhile
    // still hears this write. The value is stored before, so listeners can read it back.
    auto listeners = listeners_;
    for (auto& [handle, listener] : listeners) {
        (void)handle;
        listener(w);
    }
}

bool KeyValueStore::flush() {
    ensureLoaded();
    std::string text = std::string(kHeader) + "\n";
    // The map is sorted by key, so equal values always give equal text, which the comparison in
    // save relies on.
    for (const auto& [key, v] : values_) {
        text += v.isBool ? 'b' : 'i';
        text += ' ';
        text += escapeKey(key);
        text += ' ';
        text += std::to_string(v.value);
        text += '\n';
    }
    // The line takes at most 4 + 10 + 1 + 8 + 1 characters and the terminator, 25 bytes.
    char end[40];
    std::snprintf(end, sizeof end, "end %d %08X\n", static_cast<int>(values_.size()),
                  static_cast<unsigned>(fnv1a(text.data(), text.size())));
    text += end;
    if (background_) {
        if (!saver_) saver_ = std::make_unique<Saver>();
        saver_->hand(path_, std::move(text), crashBeforeRename);
        return true;
    }
    return save(path_, text, crashBeforeRename);
}

void KeyValueStore::setFilePath(const std::string& path) {
    waitForSaves();  // the file read next is the one written
    explicitPath_ = path;
    loaded_ = false;
    values_.clear();
}

std::string KeyValueStore::getFilePath() {
    ensureLoaded();
    return path_;
}

void KeyValueStore::reload() {
    // Without the wait, the file could be read before a flush still pending has reached it.
    waitForSaves();
    loaded_ = false;
    ensureLoaded();
}

// The reference shows later sets too, and setFilePath and reload replace its contents.
const KeyValueStore::Values& KeyValueStore::values() {
    ensureLoaded();
    return values_;
}

int KeyValueStore::addListener(Listener listener) {
    // Handles count up and are not reused after a removal; listeners run in this order.
    int handle = nextListener_++;
    listeners_[handle] = std::move(listener);
    return handle;
}

void KeyValueStore::removeListener(int handle) { listeners_.erase(handle); }

} // namespace platform
