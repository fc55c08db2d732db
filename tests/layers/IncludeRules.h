#pragma once
// The layers of the tree and the includes each may make: the table the
// build's targets follow (platform/, Classes/ and apps/ CMakeLists), and the
// check that reads every #include of the platform, the game and the apps
// against it. Tests, benchmarks and fuzzers may include anything.
//
// A file belongs to the layer of the longest folder that holds it. A layer
// may include its own headers and those of the layers it lists. A quoted
// include is looked up beside the file, then from the root, then from
// Classes/ (as the compiler would); an angle include that names a file of
// the tree counts as a quoted one, so the brackets hide nothing. A quoted
// include that names no file of the tree is refused too: the check could not
// tell which layer it reaches. The JNI, SDL2, EGL and GLES2 headers belong
// to the layers that wrap them.
#include <filesystem>
#include <string>
#include <vector>

namespace layers {

struct Layer {
    const char* name;
    const char* folder;      // from the root, with its trailing slash
    const char* mayInclude;  // the other layers, separated by spaces
};

inline constexpr Layer kLayers[] = {
    {"platform", "platform/", ""},
    {"audio-recording", "platform/audio/recording/", "platform"},
    {"audio-sdl", "platform/audio/sdl/", "platform"},
    {"host-inprocess", "platform/host/inprocess/", "platform"},
    {"host-jni", "platform/host/jni/", "platform"},
    {"gles", "platform/gfx/gles/", "platform"},
    {"harness", "platform/harness/", "platform audio-recording host-inprocess"},
    {"game", "Classes/", "platform"},
    {"demo", "apps/demo/", "platform"},
    {"headless", "apps/headless/", "platform harness audio-recording host-inprocess"},
    {"desktop", "apps/desktop/", "platform audio-sdl host-inprocess gles demo"},
    {"jni", "apps/jni/", "platform host-jni gles"},
    {"monkey", "apps/monkey/", "platform harness audio-recording host-inprocess headless"},
};

// The folders whose every source must lie in a layer: a new folder of apps/
// that the table does not know is refused until it gets its row.
inline constexpr const char* kCheckedFolders[] = {"platform/", "Classes/", "apps/"};

struct SystemHeader {
    const char* prefix;  // "<SDL" matches <SDL.h>, <SDL_mixer.h>, <SDL2/SDL.h>
    const char* layers;  // the layers that may include it
};

inline constexpr SystemHeader kSystemHeaders[] = {
    {"jni.h", "host-jni jni"},
    {"SDL", "audio-sdl desktop"},
    {"EGL/", "gles"},
    {"GLES", "gles"},
};

struct Violation {
    std::string file;  // from the root
    int line = 0;
    std::string include;
    std::string why;
};

// The layer of a file named from the root, or "" when the check leaves it be
// (tests/, bench/, ...), or "?" when it lies in a checked folder but in no layer.
std::string layerOf(const std::string& relativePath);

// Every forbidden include of the tree under `root`, in file and line order.
// `filesChecked` counts the sources read, so that a wrong root fails rather
// than passes with nothing to read.
std::vector<Violation> checkTree(const std::filesystem::path& root, int* filesChecked = nullptr);

std::string describe(const Violation& v);

} // namespace layers
