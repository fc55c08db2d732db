/*
 * Draws weighted random input events and writes them as script lines, aiming about half of the
 * taps and drag starts at nodes now on screen. The events depend on the seed and on what the scene
 * shows at each call, so a seed repeats its events only while the game itself repeats. Each draw
 * goes through one generator and moves its state on, so adding or dropping a draw changes the
 * events after it.
 */
#include "apps/monkey/EventMix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/core/Director.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/harness/Harness.h"

namespace monkey {

using platform::Vec2;

EventMix::EventMix(uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

// splitmix64: the same draws on every compiler and library.
uint32_t EventMix::below(uint32_t n) {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The state has moved on even when n is 0, where the remainder would divide by zero.
    return n == 0 ? 0 : static_cast<uint32_t>(z % n);
}

std::string EventMix::seconds(int frames) {
    char buf[32];
    // 10 frames give 0.167; 30 give 0.500, cut to 0.5; 60 give 1.000, cut to "1." and then to 1.
    std::snprintf(buf, sizeof buf, "%.3f", frames / 60.0);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

Vec2 EventMix::anywhere(const platform::Size& screen) {
    // The added 1 takes in the far edge: a width of 480 draws 0 to 480.
    return Vec2(static_cast<float>(below(static_cast<uint32_t>(screen.width) + 1)),
                static_cast<float>(below(static_cast<uint32_t>(screen.height) + 1)));
}

Vec2 EventMix::aimed(const platform::Harness& harness, const platform::Size& screen) {
    // Half the time, a touchable node's centre when there is one.
    if (below(2) == 0) {
        std::vector<Vec2> centres = touchableCentres(harness.scene(), screen);
        if (!centres.empty()) return centres[below(static_cast<uint32_t>(centres.size()))];
    }
    return anywhere(screen);
}

std::string EventMix::next(const platform::Harness& harness) {
    platform::Size screen = platform::Director::getInstance()->getWinSize();
    auto point = [](const Vec2& p) { return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)); };
    // One draw picks the kind by running totals: below 45 tap, 65 drag, 90 wait, 95 back, the rest
    // a trip to the background.
    uint32_t r = below(100);
    if (r < 45) return "tap " + point(aimed(harness, screen)) + "\n";
    if (r < 65) {
        Vec2 from = aimed(harness, screen);
        Vec2 to = anywhere(screen);
        return "drag " + point(from) + " " + point(to) + " " + seconds(6 + static_cast<int>(below(43))) + "\n";
    }
    if (r < 90) {
        // A second draw picks the wait's class: 70 in 100 last 1 to 20 frames, 25 last 21 to 120,
        // and 5 last 121 to 480.
        uint32_t length = below(100);
        int frames = length < 70 ? 1 + static_cast<int>(below(20))
                   : length < 95 ? 21 + static_cast<int>(below(100))
                                 : 121 + static_cast<int>(below(360));
        return "wait " + seconds(frames) + "\n";
    }
    if (r < 95) return "back\n";
    // 0 to 30 frames; at 0 the wait line is left out and the game returns at once.
    int away = static_cast<int>(below(31));
    return "background\n" + (away > 0 ? "wait " + seconds(away) + "\n" : std::string()) + "foreground\n";
}

std::vector<Vec2> EventMix::touchableCentres(const platform::Scene* scene, const platform::Size& screen) {
    std::vector<Vec2> out;
    if (!scene) return out;
    const float half = screen.width * screen.height / 2;
    std::function<void(const platform::Node*)> walk = [&](const platform::Node* n) {
        // Leaving here skips the children too, since a hidden parent hides them.
        if (!n->isVisible()) return;
        const platform::Size& size = n->getContentSize();
        if (size.width > 0 && size.height > 0) {
            // The node's own box is taken to world space, so its scale and its parents' count in
            // the area and the centre.
            platform::Rect box =
                n->getNodeToWorldTransform().apply(platform::Rect(0, 0, size.width, size.height));
            // Rounded here because next() cuts points to whole numbers.
            Vec2 c(std::round(box.getMidX()), std::round(box.getMidY()));
            if (box.size.width * box.size.height < half && c.x >= 0 && c.y >= 0 && c.x <= screen.width &&
                c.y <= screen.height)
                out.push_back(c);
        }
        // Children are walked even when their parent was not taken, so the nodes on a large
        // background are still found.
        for (const platform::Node* child : n->getChildren()) walk(child);
    };
    walk(scene);
    return out;
}

} // namespace monkey
