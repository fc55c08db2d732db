/*
 * Turns the argument list into a DesktopOptions in one pass from left to right. Flags stand alone,
 * while other options take the argument after them. The first mistake ends the pass with a
 * message, and fields set before it keep their new values; a repeated option overwrites the
 * earlier one.
 */
#include "apps/desktop/DesktopOptions.h"

#include <charconv>
#include <filesystem>

namespace desktop {

namespace {
// The whole string must be a number: "64px" stops at the p and is refused. `out` may be written
// even when the answer is false.
bool parseInt(const std::string& s, int& out, int lo, int hi) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}
} // namespace

const char* DesktopOptions::usage() {
    return "usage: dino_desktop [--assets DIR] [--writable DIR] [--seed N] [--size WxH] [--shots DIR] [--gl]\n"
           "  mouse: the finger; Escape or Backspace: the back key; F12: a screenshot\n"
           "  --gl: show the frame through OpenGL ES 2\n";
}

bool DesktopOptions::parse(const std::vector<std::string>& args, DesktopOptions& o, std::string& message) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--demo" || a == "--gl") {
            (a == "--demo" ? o.demo : o.gl) = true;
            continue;
        }
        const bool known = a == "--assets" || a == "--writable" || a == "--seed" || a == "--size" || a == "--shots" ||
                           a == "--test-script";
        if (!known) {
            message = "unknown option '" + a + "'";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--seed --gl" fails
        // because "--gl" is no number.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            message = a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--assets") {
            if (!std::filesystem::is_directory(v)) {
                message = "--assets: '" + v + "' is not a folder";
                return false;
            }
            o.assets = v;
        } else if (a == "--writable") {
            o.writable = v;
        } else if (a == "--seed") {
            // Parsing straight into the unsigned 32-bit field refuses a minus sign and anything
            // above 4294967295. hasSeed tells a given 0 from no seed.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            if (ec != std::errc() || p != v.data() + v.size()) {
                message = "--seed: '" + v + "' is not a number from 0 to 4294967295";
                return false;
            }
            o.hasSeed = true;
        } else if (a == "--size") {
            // Split at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2"
            // for the height and is refused.
            size_t x = v.find('x');
            if (x == std::string::npos || !parseInt(v.substr(0, x), o.width, 64, 16384) ||
                !parseInt(v.substr(x + 1), o.height, 64, 16384)) {
                message = "--size: '" + v + "' is not WIDTHxHEIGHT (64 to 16384 pixels each)";
                return false;
            }
        } else if (a == "--shots") {
            o.shots = v;
        } else {
            o.testScript = v;
        }
    }
    return true;
}

} // namespace desktop
