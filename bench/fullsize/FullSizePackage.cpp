/*
 * Plays the roads to learn which picture names the game asks for, gives each name a size, paints
 * it and writes it as a JPEG or PNG. The names come out of the log, through a sink that lives as
 * long as one road's play. Sizes, colours and grain follow from a hash of the name, so a rebuilt
 * package looks the same. The package is built under a working name and takes its final one only
 * when every picture is written, and its list file is what later marks it as present.
 */
#include "bench/fullsize/FullSizePackage.h"

#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "apps/headless/Roads.h"
#include "bench/fullsize/RoadPlay.h"
#include "platform/core/Log.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/PixelFont.h"

namespace fullsize {

namespace fs = std::filesystem;

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;
constexpr const char* kList = "pictures.txt";

// The 32-bit FNV-1a hash, relying on unsigned wrap-around. Unlike std::hash, it gives the same
// value with every standard library, and the sizes and pixels depend on that.
uint32_t hashOf(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A background or a full-screen layer: the name (without its extension)
// ends in "bg", "background" or "sky", or has "bg_" and a number or "ipad"
// after it ("Jump_bg_1", "Rescue_View_bg_ipad"), or "_bg_back"; any JPEG.
bool isFullScreen(const std::string& name) {
    // The whole stem has to match, hence the leading ".*" of each alternative. It is static
    // because compiling a regex costs far more than matching one name.
    static const std::regex kScreen(R"(.*(bg|background|sky)|.*bg_([0-9]+|ipad)|.*_bg_back)", std::regex::icase);
    const size_t dot = name.rfind('.');
    const std::string stem = name.substr(0, dot), ext = dot == std::string::npos ? "" : lower(name.substr(dot));
    return ext == ".jpg" || ext == ".jpeg" || std::regex_match(stem, kScreen);
}

// Buttons, icons and thumbnails are smaller: 100 to 160 pixels a side.
bool isSmall(const std::string& name) {
    // Asked only after isFullScreen, so a name that fits both, such as "icon_bg.png", becomes a
    // full-screen layer.
    const std::string n = lower(name);
    for (const char* word : {"thumb", "btn", "button", "icon"})
        if (n.find(word) != std::string::npos) return true;
    return false;
}

bool endsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The size of a PNG from its header; 0 x 0 when it is not one.
void pngSize(const fs::path& file, int& w, int& h) {
    w = h = 0;
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return;
    // A PNG opens with 8 bytes of signature, then 8 of chunk length and type, so the big-endian
    // width and height of its header chunk stand at 16 and 20.
    auto be = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    w = be(16);
    h = be(20);
}

bool writeJpeg(const std::vector<unsigned char>& rgba, int w, int h, const fs::path& file) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error handler has to be in place before the compressor is created, as creating it can
    // already report an error.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and may replace it with a larger one as it grows. Pointer
    // and size are final only after jpeg_finish_compress, and freeing the buffer is left to this
    // function.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    // The library advances next_scanline itself with each row written.
    while (c.next_scanline < c.image_height) {
        const unsigned char* src = &rgba[static_cast<size_t>(c.next_scanline) * w * 4];
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) row[static_cast<size_t>(x) * 3 + k] = src[x * 4 + k];
        // The row now holds three bytes a pixel: JPEG has no alpha, so the fourth is dropped.
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(size));
    std::free(out);
    return static_cast<bool>(f);
}

}  // namespace

std::vector<std::string> FullSizePackage::namesTheRoadsAskFor(std::vector<std::string>& failures) {
    static const std::regex kMissing("Image: missing picture \"([^\"]+)\"");
    std::set<std::string> names;
    const std::string standin = headless::Roads::standinPackage();
    platform::Log::setEchoToStderr(false);
    for (const std::string& road : RoadPlay::roads()) {
        // The sink refers to the local set of names, so it has to be removed before this function
        // returns. A road that stalls still adds the names it asked for up to then.
        int sink = platform::Log::addSink([&](const std::string& line) {
            std::smatch m;
            if (std::regex_search(line, m, kMissing)) names.insert(m[1]);
        });
        std::string failure;
        RoadPlay play(road, standin, /*draw=*/false);
        if (!play.launch(failure) || !play.playToEnd(failure)) failures.push_back(failure);
        platform::Log::removeSink(sink);
    }
    return {names.begin(), names.end()};
}

std::vector<Picture> FullSizePackage::plan(const std::vector<std::string>& names, const std::string& standinDir) {
    std::map<std::string, Picture> out;
    std::map<std::string, std::pair<int, int>> pages;  // atlas pages and their sizes
    std::error_code ec;
    // Atlases are read first, since the sizes of their pages are needed when the missing names are
    // sized below.
    for (const auto& entry : fs::directory_iterator(standinDir, ec)) {
        if (entry.path().extension() != ".atlas") continue;
        std::ifstream in(entry.path());
        std::string line, page;
        while (std::getline(in, line)) {
            int w = 0, h = 0;
            // A size line belongs to the last page name seen. The format skips no leading blanks,
            // so an indented size line does not match and cannot overwrite the page's size.
            if (endsWith(line, ".png") || endsWith(line, ".jpg")) page = line;
            else if (!page.empty() && std::sscanf(line.c_str(), "size: %d, %d", &w, &h) == 2) pages[page] = {w, h};
        }
    }
    for (const auto& entry : fs::directory_iterator(standinDir, ec)) {
        if (entry.path().extension() != ".png") continue;
        Picture p{entry.path().filename().string()};
        pngSize(entry.path(), p.width, p.height);
        // The layer is marked as not opaque, so pixels() gives it a transparent border, unlike the
        // full-screen pictures sized by name.
        if (p.width == kScreenW) p = {p.name, kScreenW, kScreenH, false};
        out[p.name] = p;
    }
    for (const std::string& name : names) {
        if (out.count(name)) continue;
        Picture p{name};
        uint32_t h = hashOf(name);
        // Tested before the name rules, because an atlas's regions are measured on a page of
        // exactly this size, whatever the page is called.
        if (auto it = pages.find(name); it != pages.end()) {
            p.width = it->second.first;
            p.height = it->second.second;
        } else if (isFullScreen(name)) {
            p.width = kScreenW;
            p.height = kScreenH;
            p.opaque = true;
        } else if (isSmall(name)) {
            // The remainder gives 0 to 60. Dividing by 61 first takes the height from other digits
            // of the hash than the width: a hash of 1000 gives 124 x 116.
            p.width = 100 + static_cast<int>(h % 61);
            p.height = 100 + static_cast<int>((h / 61) % 61);
        } else {
            // The same scheme with 201 values: a hash of 1000 gives 396 x 204.
            p.width = 200 + static_cast<int>(h % 201);
            p.height = 200 + static_cast<int>((h / 201) % 201);
        }
        out[name] = p;
    }
    std::vector<Picture> list;
    for (auto& [n, p] : out) list.push_back(p);
    return list;
}

std::vector<unsigned char> FullSizePackage::pixels(const Picture& p) {
    const int w = p.width, h = p.height;
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    const uint32_t seed = hashOf(p.name);
    const unsigned char top[3] = {static_cast<unsigned char>(seed), static_cast<unsigned char>(seed >> 8),
                                  static_cast<unsigned char>(seed >> 16)};
    // The top colour inverted with its channels shifted by one, so the gradient also changes in
    // hue.
    const unsigned char bottom[3] = {static_cast<unsigned char>(255 - top[1]), static_cast<unsigned char>(255 - top[2]),
                                     static_cast<unsigned char>(255 - top[0])};
    const float radius = static_cast<float>(std::min(w, h)) / 4;
    // A xorshift generator that starts at zero stays at zero, so the lowest bit is forced on.
    uint32_t grain = seed | 1u;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* o = &px[(static_cast<size_t>(y) * w + x) * 4];
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            // Runs from -4 to 4.
            const int noise = static_cast<int>(grain % 9) - 4;
            for (int k = 0; k < 3; ++k) {
                // Multiplying before dividing keeps the integer blend from dropping to zero: from
                // 40 to 200 over 201 rows, row 100 gives 40 + 160 * 100 / 200 = 120. The max()
                // keeps a picture of one row from dividing by zero.
                int v = top[k] + (bottom[k] - top[k]) * y / std::max(1, h - 1) + noise;
                // Without the clamp, grain on a channel near 0 or 255 would wrap round to the
                // other end.
                o[k] = static_cast<unsigned char>(std::clamp(v, 0, 255));
            }
            float alpha = 1;
            if (!p.opaque) {
                // A rounded card: the corners fade out over two pixels.
                float dx = std::max(0.0f, std::max(radius - x - 0.5f, x + 0.5f - (w - radius)));
                float dy = std::max(0.0f, std::max(radius - y - 0.5f, y + 0.5f - (h - radius)));
                // Counts from two pixels inside the rounded outline, and is negative further in.
                // In a 200 x 200 picture the radius is 50, so the leftmost pixel of row 100 has dx
                // 49.5 and dy 0. That makes d 1.5 and alpha 0.25, so straight edges fade as well
                // as corners.
                float d = std::sqrt(dx * dx + dy * dy) - (radius - 2);
                alpha = std::clamp(1 - d / 2, 0.0f, 1.0f);
            }
            o[3] = static_cast<unsigned char>(std::lround(alpha * 255));
        }
    }
    const platform::Color4B ink(20, 20, 20, 255);
    platform::PixelFont::draw(px.data(), w, h, 8 + static_cast<int>(radius / 2), h / 2, p.name, ink);
    return px;
}

bool FullSizePackage::write(const std::string& dir, std::string& message) {
    const std::string standin = headless::Roads::standinPackage();
    if (standin.empty()) {
        message = "no stand-in package (assets/standin) found";
        return false;
    }
    std::vector<std::string> failures;
    std::vector<std::string> names = namesTheRoadsAskFor(failures);
    // A road that stalled is reported but does not stop the build: the names gathered are still
    // used.
    for (const std::string& f : failures) std::fprintf(stderr, "dino_fullsize: on the bare game: %s\n", f.c_str());
    std::vector<Picture> pictures = plan(names, standin);

    std::error_code ec;
    const fs::path target(dir), work(dir + ".new");
    // Clears what an interrupted or failed run may have left under the working name.
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    if (ec) {
        message = "cannot make " + work.string() + ": " + ec.message();
        return false;
    }
    for (const auto& entry : fs::directory_iterator(standin, ec))
        if (entry.path().extension() == ".json" || entry.path().extension() == ".atlas")
            fs::copy_file(entry.path(), work / entry.path().filename(), ec);
    std::ostringstream list;
    for (const Picture& p : pictures) {
        const fs::path file = work / p.name;
        // A name may include a folder, which has to exist before the file is opened.
        fs::create_directories(file.parent_path(), ec);
        std::vector<unsigned char> px = pixels(p);
        bool ok = false;
        if (endsWith(lower(p.name), ".jpg") || endsWith(lower(p.name), ".jpeg")) {
            ok = writeJpeg(px, p.width, p.height, file);
        } else {
            std::vector<uint8_t> png;
            std::string error;
            ok = platform::ImageCodec::encodePng(px.data(), p.width, p.height, !p.opaque, png, error);
            std::ofstream f(file, std::ios::binary);
            f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            ok = ok && static_cast<bool>(f);
        }
        if (!ok) {
            message = "cannot write " + file.string();
            // Returning here leaves the package already in the target untouched, since it is
            // replaced only after the last picture.
            return false;
        }
        list << p.name << " " << p.width << " " << p.height << "\n";
    }
    std::ofstream(work / kList) << list.str();
    // A rename cannot replace a folder that has files in it, so the old package goes first.
    fs::remove_all(target, ec);
    fs::rename(work, target, ec);
    if (ec) {
        message = "cannot move the package to " + target.string() + ": " + ec.message();
        return false;
    }
    message = std::to_string(pictures.size()) + " pictures in " + target.string();
    return true;
}

bool FullSizePackage::ensure(const std::string& dir, std::string& message) {
    std::error_code ec;
    // Only the list file is looked for. A package made earlier is kept even when the roads have
    // changed since, and its folder must be deleted to have it rebuilt.
    if (fs::is_regular_file(fs::path(dir) / kList, ec)) {
        message = "the package in " + dir;
        return true;
    }
    return write(dir, message);
}

}  // namespace fullsize
