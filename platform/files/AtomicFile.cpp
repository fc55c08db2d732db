/*
 * Fills a temp file and renames it over the target, which is left alone until every byte has been
 * written, flushed and closed without error.
 */
#include "platform/files/AtomicFile.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {
// A write may take fewer bytes than asked, so the pointer and count move on by what went out; one
// interrupted by a signal is tried again.
bool writeAll(int fd, const unsigned char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

void syncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems refuse fsync on a directory; the rename is still done.
    (void)::fsync(fd);
    ::close(fd);
}
} // namespace

bool AtomicFile::write(const std::string& path, const void* data, size_t size,
                       bool stopBeforeRename) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path dir = target.parent_path();
    std::error_code ec;
    // The error code is not looked at: if the folder could not be made, the open below fails and
    // is logged.
    if (!dir.empty()) fs::create_directories(dir, ec);

    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("AtomicFile: cannot create %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, static_cast<const unsigned char*>(data), size) && ::fsync(fd) == 0;
    // Saved at once, because close may overwrite errno before the log line uses it.
    int err = errno;
    // A close error counts as a failed write, but an earlier error keeps its own code.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        log("AtomicFile: cannot write %s: %s", tmp.c_str(), std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    if (stopBeforeRename) return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        log("AtomicFile: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    syncDirectory(dir);
    return true;
}

} // namespace platform
