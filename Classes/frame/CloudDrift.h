#pragma once
// A cloud drifting across the sky and back for ever: after an optional wait
// it jumps to its start, moves to its far point in one leg and back to its
// return point in another, and starts again. The legs' times and any drawn
// heights are drawn once, by the scene, when it builds the sky (in the order
// the scene writes them), so every pass keeps the same times and heights.
//
//     const double a = CloudDrift::leg(), b = CloudDrift::leg();
//     CloudDrift::run(cloud, {-200, 730}, a, {1250, 730}, b, {-200, 750});
//     const double wait = CloudDrift::wait();
//     CloudDrift::run(cloud2, {1300, 700}, c, {-200, 700}, d, {1300, 630}, wait);
#include "platform/core/Geometry.h"

namespace platform {
class Node;
}

class CloudDrift {
public:
    // A leg's time: 17 + 3u seconds.
    static double leg();
    // A drawn height: 500 + 300u.
    static float height();
    // A late cloud's wait before its first pass: 2.5 to 4.0 s.
    static double wait();

    // The endless drift on `cloud`, after `delay` seconds (0: at once).
    static void run(platform::Node* cloud, const platform::Vec2& start, double legA, const platform::Vec2& to,
                    double legB, const platform::Vec2& back, double delay = 0);
};
