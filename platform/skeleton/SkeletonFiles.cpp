/*
 * Reads skeleton resources through the shared FileUtils, resolving the name first so that one with
 * no path returns false and leaves the output untouched, and extracts folder prefixes.
 */
#include "platform/skeleton/SkeletonFiles.h"

#include "platform/files/FileUtils.h"

namespace platform::skeleton {

bool readResourceFile(const std::string& name, std::string& out) {
    if (name.empty()) return false;
    FileUtils& files = FileUtils::instance();
    if (files.fullPathForFilename(name).empty()) return false;
    out = files.getStringFromFile(name);
    return true;
}

std::string resourceDirectory(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

} // namespace platform::skeleton
