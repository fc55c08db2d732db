#pragma once
// The skeleton runtime's only way to reach resource files, so that the
// lookup rules live in one place.
#include <string>

namespace platform::skeleton {

// Reads the resource `name` whole; false when it cannot be found or read.
bool readResourceFile(const std::string& name, std::string& out);

// The folder part of a resource name ("a/b.atlas" -> "a/"), "" for none.
std::string resourceDirectory(const std::string& name);

} // namespace platform::skeleton
