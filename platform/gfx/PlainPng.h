#pragma once
// The quick road for the PNG files a game package is made of: 8 bits a
// sample, not interlaced, grey, grey and alpha, colour, colour and alpha, or
// a palette of 8-bit indices, with or without a tRNS chunk. The whole zlib
// stream is inflated in one call (libdeflate, about twice zlib's speed) and
// the rows are unfiltered straight into the RGBA pixels, which are the same
// bytes libpng gives for the same file.
//
// It takes only files it can be sure of: every chunk it reads (IHDR, PLTE,
// tRNS, the IDATs, IEND) has a sound CRC, the chunks come in their order,
// there is no critical chunk it does not know, the stream inflates to
// exactly the rows' bytes with nothing left over, and every filter byte is
// known. Anything else (other depths, Adam7, a doubtful file, a broken one)
// is left to libpng, which decodes it or says what is wrong; so a bad file
// gets libpng's error message whichever road it came by.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/ImageCodec.h"

namespace platform {

// True with `out` filled; false with `out` empty when the file is not one of
// the forms above or anything in it is doubtful.
bool decodePlainPng(const uint8_t* data, size_t length, int maxSide, ImageCodec::Decoded& out);

// One row of `bpp` bytes a pixel unfiltered (PNG's filter `filter`, 0 to
// 4) from `src` into `dst` (another buffer with one byte to spare past `n`,
// or the same bytes from a place before `src`), `prior` the row above,
// unfiltered. By the vector loop where the
// processor has one, or by the portable loop if `portable`; they give the
// same bytes.
void unfilterPngRow(int bpp, uint8_t filter, const uint8_t* src, uint8_t* dst, const uint8_t* prior, size_t n,
                    bool portable);

// Whether `rawBytes` of pixel rows can come out of `compressedBytes` of
// deflate stream: deflate expands at most about 1032 to 1, so a file whose
// rows cannot fit in its bytes is cut short, and is refused before anything
// is allocated (both PNG roads ask this).
inline bool rowsFitTheStream(double rawBytes, double compressedBytes) {
    return rawBytes <= compressedBytes * 1100.0 + 4096.0;
}

// A palette picture's row of indices turned into straight RGBA: an index
// past the palette's end shows opaque black (`palette` holds 256 entries,
// those past `paletteSize` opaque black). `rgba` may start where `indices`
// do: the row is turned from its right end. Returns how many indices were
// past the end.
size_t expandPaletteRow(const uint8_t* indices, uint8_t* rgba, size_t width, const uint8_t (*palette)[4],
                        int paletteSize);
// The log line's note for a picture with `past` indices past its palette.
std::string paletteNote(size_t past, int paletteSize);

} // namespace platform
