#pragma once
// The full-size stand-in package: every picture the roads ask for, at the
// sizes the app's own package has (1024 x 768 backgrounds and full-screen
// layers, sprites of 200 to 400 pixels a side), so that the frame and memory
// benchmarks see what a device sees. The package's pictures are not in the
// repository; this writes a package of made-up pictures of the same names and
// sizes into a build folder (bench_roads uses build/<preset>/fullsize).
//
// The names are found by playing every road of roads/ on the bare game with
// the small stand-in package (assets/standin), as the road tests do, and
// collecting each picture that the game asks for and that is missing (the
// log's "Image: missing picture" lines), plus the pictures of the stand-in
// package itself. The sizes:
// - the stand-in package's pictures keep their width, as the scenes' logic
//   reads it (the train's 1024-point strips, tree jumping's branches); a
//   1024-wide strip becomes a whole 1024 x 768 layer;
// - a skeleton atlas's page gets the size its atlas file gives;
// - a background or a full-screen layer is 1024 x 768 and opaque: a JPEG,
//   or a name (without its extension) that ends in "bg", "background" or
//   "sky" ("Care_bg", "DiggingViewBg", "Egg1_Sky"), or has "bg_" and a number
//   or "ipad" after it ("Jump_bg_1"), or ends in "_bg_back";
//   "Care_Bg_Grass" is a sprite;
// - buttons, icons and thumbnails ("btn", "button", "icon", "thumb" in the
//   name) are 100 to 160 pixels a side;
// - every other picture is a sprite of 200 to 400 pixels a side;
// the sizes within a range come from the name's hash. Sprites are rounded
// cards with transparent corners.
// The content is a gradient with a light grain (so the files are about as
// costly to decode as painted ones), the name written across it. ".jpg"
// names are written as JPEG, the rest as PNG. The skeletons and atlases of
// the stand-in package are copied as they are.
#include <string>
#include <vector>

namespace fullsize {

struct Picture {
    std::string name;
    int width = 0, height = 0;
    bool opaque = false;
};

class FullSizePackage {
public:
    // The names of the pictures the roads ask for (sorted, each once), from
    // playing every road; `failures` gets a line for each road that stalled.
    static std::vector<std::string> namesTheRoadsAskFor(std::vector<std::string>& failures);
    // The pictures of the package, from those names and the stand-in package.
    static std::vector<Picture> plan(const std::vector<std::string>& names, const std::string& standinDir);
    // Writes the package into `dir` (made anew), with "pictures.txt" listing
    // every picture and its size; false with a message on failure.
    static bool write(const std::string& dir, std::string& message);
    // The package in `dir` if it is complete, else written there.
    static bool ensure(const std::string& dir, std::string& message);
    // The pixels of one picture (straight RGBA, rows from the top).
    static std::vector<unsigned char> pixels(const Picture& p);
};

} // namespace fullsize
