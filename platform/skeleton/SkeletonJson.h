#pragma once
// Reads skeleton files in the 3.x JSON export format into SkeletonData.
//
// The file is never trusted: a wrong type, a name that refers to nothing, a
// mesh index out of range, weights that do not add up to one, keys out of
// time order or counts beyond the limits below refuse the whole file, with
// the reason in error(). Files of another major version are refused too.
// Things that only make a skeleton look incomplete (a region missing from
// the atlas, constraints that are read but not applied) are noted in
// warnings() and the file loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/SkeletonData.h"

namespace platform::skeleton {

class SkeletonJson {
public:
    // Attachments find their regions in `atlas`; without one they load with
    // no region and draw nothing.
    explicit SkeletonJson(std::shared_ptr<const Atlas> atlas = nullptr) : atlas_(std::move(atlas)) {}
    // Multiplies every length and position of the file (not the animation
    // times, scales or colours).
    void setScale(float scale) { scale_ = scale; }

    std::unique_ptr<SkeletonData> readSkeletonData(std::string_view json);
    const std::string& error() const { return error_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

    // Loads `jsonFile` with `atlasFile` through the resource lookup. When
    // either is missing or refused it writes one log line per file name and
    // returns empty data (no bones, slots or animations) that names the JSON
    // file it stands in for, so callers always get a usable skeleton.
    static std::unique_ptr<SkeletonData> loadFiles(const std::string& jsonFile, const std::string& atlasFile, float scale);
    // Same, with an atlas already loaded (may be null).
    static std::unique_ptr<SkeletonData> loadFile(const std::string& jsonFile, std::shared_ptr<const Atlas> atlas,
                                                  float scale);

    static constexpr size_t kMaxBones = 4096;
    static constexpr size_t kMaxSlots = 4096;
    static constexpr size_t kMaxSkins = 1024;
    static constexpr size_t kMaxConstraints = 4096;
    static constexpr size_t kMaxEvents = 4096;
    static constexpr size_t kMaxAnimations = 8192;
    static constexpr size_t kMaxMeshVertices = 65535;
    static constexpr size_t kMaxWeightsPerVertex = 64;
    // Floats and indices that a small file could make the loader build:
    // deform keys, draw-order keys and linked-mesh copies count against it.
    static constexpr size_t kMaxExpandedValues = size_t(1) << 25;
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;

private:
    std::shared_ptr<const Atlas> atlas_;
    float scale_ = 1;
    std::string error_;
    std::vector<std::string> warnings_;
};

} // namespace platform::skeleton
