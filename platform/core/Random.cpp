#include "platform/core/Random.h"

#include <random>

namespace platform {
namespace {
std::mt19937& engine() {
    static std::mt19937 e(20261227u);
    return e;
}
std::function<uint32_t()>& injected() {
    static std::function<uint32_t()> f;
    return f;
}
} // namespace

uint32_t Random::next() {
    if (injected()) return injected()();
    return static_cast<uint32_t>(engine()());
}

void Random::seed(uint32_t s) { engine().seed(s); }

void Random::setSource(std::function<uint32_t()> source) { injected() = std::move(source); }

} // namespace platform
