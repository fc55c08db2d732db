#pragma once
// Whole-file writes that a crash or a power cut cannot leave half done.
//
// The bytes go to "<path>.tmp" beside the target, which is flushed to disk
// (fsync) and then renamed over the target; the directory is synced after
// the rename so the new name lasts too. A reader therefore sees either the
// old file or the new one, never a mixture. Missing parent directories are
// made first.
#include <cstddef>
#include <string>

namespace platform {

class AtomicFile {
public:
    // True when the new file is in place. Failures write one log line and
    // leave the old file as it was. `stopBeforeRename` (tests only) acts out a
    // crash between the temp file and the rename: the temp file stays behind,
    // the target is untouched, and the call answers false.
    static bool write(const std::string& path, const void* data, size_t size,
                      bool stopBeforeRename = false);
};

} // namespace platform
