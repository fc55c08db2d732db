#pragma once
// The desktop runner's command line:
//
//     dino_desktop [--assets DIR] [--writable DIR] [--seed N] [--size WxH] [--shots DIR] [--gl]
//
// `--gl` shows the frame through OpenGL ES 2 (SDL's GLES2 renderer, the
// presenter a device uses) in place of the software copy.
//
// and, for the tests only, `--test-script FILE` (DesktopTestScript) and
// `--demo` (the demo application in place of the game).
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct DesktopOptions {
    std::string assets;      // a folder of the package's resources
    std::string writable;    // empty: the platform's default
    bool hasSeed = false;
    uint32_t seed = 0;
    int width = 1024, height = 768;
    std::string shots;       // where F12 writes; empty: the current folder
    std::string testScript;  // hidden: synthetic window events by frame
    bool demo = false;       // hidden: run the demo, not the game
    bool gl = false;         // present through OpenGL ES 2

    // False with a message for bad options.
    static bool parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& message);
    static const char* usage();
};

} // namespace desktop
