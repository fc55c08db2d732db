#pragma once
// PNG and JPEG decoding and PNG encoding on libpng and libjpeg, safe on any
// input: reads stay within the given bytes, library errors come back as a
// message (their longjmp never crosses C++ frames), and pictures larger than
// maxSide pixels a side are refused before any pixel memory is allocated.
// The usual PNG files (8 bits a sample, not interlaced) go by a quicker road
// with the same pixels (PlainPng.h); every other file, and any file that
// road has a doubt about, goes through libpng.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class ImageCodec {
public:
    struct Decoded {
        std::unique_ptr<uint8_t[]> rgba;  // straight RGBA, rows from the top
        int width = 0, height = 0;
        bool hasAlpha = false;
        // A fault in a picture that still decodes (palette indices past the
        // palette's end), for one log line; empty for a sound picture.
        std::string note;
    };

    static bool isPng(const uint8_t* data, size_t length);
    static bool isJpeg(const uint8_t* data, size_t length);

    // The size a PNG or JPEG file says it has, from its header alone (the
    // PNG's IHDR, the JPEG's first frame header); false for anything else, a
    // header cut short, a size of 0 or beyond maxSide, or a file that does
    // not end as a whole one does (a PNG's IEND chunk, a JPEG's end marker),
    // so that a cut-short file is told at once. A picture whose header reads
    // may still fail to decode.
    static bool readSize(const uint8_t* data, size_t length, int maxSide, int& width, int& height);

    // True with `out` filled, or false with `error` set.
    static bool decodePng(const uint8_t* data, size_t length, int maxSide, Decoded& out, std::string& error);
    static bool decodeJpeg(const uint8_t* data, size_t length, int maxSide, Decoded& out, std::string& error);
    // RGBA (withAlpha) or RGB PNG of straight RGBA pixels; false with `error`.
    static bool encodePng(const uint8_t* rgba, int width, int height, bool withAlpha, std::vector<uint8_t>& out,
                          std::string& error);
};

} // namespace platform
