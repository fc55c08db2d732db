// Feeds arbitrary bytes to the property-list reader and, when it accepts
// them, hands the result to a particle system as its definition and runs it
// for a few frames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Log.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/PlistReader.h"
#include "platform/nodes/PlistValue.h"

namespace {

// Touches every value, so that each accessor meets each kind.
double walk(const platform::PlistValue& v, int depth) {
    double sum = v.asDouble() + v.asInt() + v.asBool() + static_cast<double>(v.asString().size()) +
                 static_cast<double>(v.asData().size());
    if (depth > platform::PlistReader::kMaxDepth + 1) __builtin_trap();  // the reader bounds the nesting
    for (size_t i = 0; i < v.size(); ++i) {
        sum += walk(v.at(i), depth + 1);
        if (v.isDict() && v.find(v.keyAt(i)) == nullptr) __builtin_trap();
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::Log::setEchoToStderr(false);
    platform::PlistValue root;
    std::string error;
    if (!platform::PlistReader::parse(reinterpret_cast<const char*>(data), size, root, error)) return 0;
    volatile double keep = walk(root, 0);
    (void)keep;
    auto* ps = new platform::ParticleSystem();
    ps->initWithDictionary(root, "");
    for (int frame = 0; frame < 3; ++frame) ps->update(1.0 / 60.0);
    volatile size_t n = ps->getParticlePositions().size();
    (void)n;
    ps->release();
    return 0;
}
