#include "platform/gfx/ImageCodec.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "platform/gfx/PlainPng.h"

namespace platform {

namespace {

// The decoders below follow one rule for setjmp: every object that lives
// across the setjmp point sits in a state struct reached through a pointer that
// never changes, so nothing is left indeterminate after a longjmp, and no C++
// object with a destructor is created between setjmp and a possible longjmp.

std::unique_ptr<uint8_t[]> allocatePixels(size_t bytes) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]);
}

// --- PNG ---------------------------------------------------------------------

struct PngRead {
    const uint8_t* data;
    size_t length;
    size_t pos;
    int maxSide;
    ImageCodec::Decoded* out;
    std::unique_ptr<png_bytep[]> rows;
    char error[160];
    // Palette pictures: each index's straight RGBA; past the palette's end
    // opaque black.
    uint8_t palette[256][4];
    int paletteSize;
};

// Palette rows were read as one index a byte at the start of each RGBA row;
// they become RGBA in place. The count of pixels whose index is past the
// palette.
size_t expandPalette(PngRead* s, png_uint_32 w, png_uint_32 h) {
    size_t pastTheEnd = 0;
    for (png_uint_32 y = 0; y < h; ++y)
        pastTheEnd += expandPaletteRow(s->rows[y], s->rows[y], w, s->palette, s->paletteSize);
    return pastTheEnd;
}

void pngReadBytes(png_structp png, png_bytep dest, png_size_t n) {
    auto* s = static_cast<PngRead*>(png_get_io_ptr(png));
    if (n > s->length - s->pos) png_error(png, "truncated file");
    std::memcpy(dest, s->data + s->pos, n);
    s->pos += n;
}

void pngFail(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(s->error, sizeof s->error, "%s", message ? message : "PNG error");
    png_longjmp(png, 1);
}

void pngIgnoreWarning(png_structp, png_const_charp) {}

bool pngDecode(PngRead* s) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s, pngFail, pngIgnoreWarning);
    if (!png) {
        std::snprintf(s->error, sizeof s->error, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(s->error, sizeof s->error, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, s, pngReadBytes);
    png_set_user_limits(png, static_cast<png_uint_32>(s->maxSide), static_cast<png_uint_32>(s->maxSide));
    png_read_info(png, info);

    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    if (w == 0 || h == 0 || w > static_cast<png_uint_32>(s->maxSide) || h > static_cast<png_uint_32>(s->maxSide))
        png_error(png, "picture too large");
    double rawBytes = static_cast<double>(h) * (static_cast<double>(png_get_rowbytes(png, info)) + 1.0);
    if (!rowsFitTheStream(rawBytes, static_cast<double>(s->length))) png_error(png, "truncated file");

    bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    s->out->hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || trns;
    const bool palette = colorType == PNG_COLOR_TYPE_PALETTE;
    if (palette) {
        // Expanded here rather than by the library, which turns an index past
        // the palette's end into black without telling.
        png_colorp colours = nullptr;
        int count = 0;
        if (!png_get_PLTE(png, info, &colours, &count) || count <= 0) png_error(png, "palette missing");
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        if (trns) png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
        s->paletteSize = count;
        for (int i = 0; i < 256; ++i) {
            bool known = i < count;
            s->palette[i][0] = known ? colours[i].red : 0;
            s->palette[i][1] = known ? colours[i].green : 0;
            s->palette[i][2] = known ? colours[i].blue : 0;
            s->palette[i][3] = known && alphas && i < alphaCount ? alphas[i] : 255;
        }
        if (bitDepth < 8) png_set_packing(png);
    } else {
        if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (trns) png_set_tRNS_to_alpha(png);
        if (bitDepth == 16) png_set_scale_16(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        if (!s->out->hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * (palette ? 1 : 4))
        png_error(png, "unsupported pixel layout");

    s->out->rgba = allocatePixels(static_cast<size_t>(w) * h * 4);
    s->rows.reset(new (std::nothrow) png_bytep[h]);
    if (!s->out->rgba || !s->rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < h; ++y) s->rows[y] = s->out->rgba.get() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, s->rows.get());
    png_read_end(png, nullptr);
    if (palette) {
        size_t past = expandPalette(s, w, h);
        if (past > 0) s->out->note = paletteNote(past, s->paletteSize);
    }
    s->out->width = static_cast<int>(w);
    s->out->height = static_cast<int>(h);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct PngWrite {
    std::vector<uint8_t>* out;
    const uint8_t* rgba;
    int width, height;
    bool withAlpha;
    std::unique_ptr<png_const_bytep[]> rows;
    char error[160];
};

void pngWriteBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* s = static_cast<PngWrite*>(png_get_io_ptr(png));
    s->out->insert(s->out->end(), data, data + n);
}

void pngFlush(png_structp) {}

void pngWriteFail(png_structp png, png_const_charp message) {
    auto* s = static_cast<PngWrite*>(png_get_error_ptr(png));
    std::snprintf(s->error, sizeof s->error, "%s", message ? message : "PNG error");
    png_longjmp(png, 1);
}

bool pngEncode(PngWrite* s) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, s, pngWriteFail, pngIgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, s, pngWriteBytes, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s->width), static_cast<png_uint_32>(s->height), 8,
                 s->withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // RGB files are written from the RGBA rows, dropping the fourth byte.
    if (!s->withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    s->rows.reset(new (std::nothrow) png_const_bytep[static_cast<size_t>(s->height)]);
    if (!s->rows) png_error(png, "out of memory");
    for (int y = 0; y < s->height; ++y) s->rows[y] = s->rgba + static_cast<size_t>(y) * s->width * 4;
    png_write_image(png, const_cast<png_bytepp>(s->rows.get()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// --- JPEG --------------------------------------------------------------------

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    int warnings;
    char message[JMSG_LENGTH_MAX];
};

// What the JPEG library may allocate for a picture besides the coefficients
// of a picture of several scans: tables, input and row buffers.
constexpr long kJpegWorkingMemory = 64L * 1024 * 1024;

void jpegFail(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    if (cinfo->err->msg_code == JERR_NO_BACKING_STORE)
        std::snprintf(e->message, sizeof e->message, "needs more than the %ld MB the decoder may use for it",
                      cinfo->mem->max_memory_to_use >> 20);
    else
        (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

void jpegMessage(j_common_ptr cinfo, int level) {
    // Level -1 is a warning about corrupt data (a truncated file among them):
    // such a picture is refused rather than shown half grey.
    if (level < 0) {
        auto* e = reinterpret_cast<JpegError*>(cinfo->err);
        if (e->warnings++ == 0) (*cinfo->err->format_message)(cinfo, e->message);
    }
}

void jpegQuiet(j_common_ptr) {}

struct JpegRead {
    const uint8_t* data;
    size_t length;
    int maxSide;
    ImageCodec::Decoded* out;
    jpeg_decompress_struct cinfo;
    JpegError err;
};

bool jpegDecode(JpegRead* s) {
    std::memset(&s->cinfo, 0, sizeof s->cinfo);
    s->cinfo.err = jpeg_std_error(&s->err.mgr);
    s->err.mgr.error_exit = jpegFail;
    s->err.mgr.emit_message = jpegMessage;
    s->err.mgr.output_message = jpegQuiet;
    s->err.warnings = 0;
    s->err.message[0] = 0;
    if (setjmp(s->err.jump)) {
        jpeg_destroy_decompress(&s->cinfo);
        return false;
    }
    jpeg_create_decompress(&s->cinfo);
    jpeg_mem_src(&s->cinfo, s->data, static_cast<unsigned long>(s->length));
    if (jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK) {
        std::snprintf(s->err.message, sizeof s->err.message, "no picture in the file");
        jpeg_destroy_decompress(&s->cinfo);
        return false;
    }
    JDIMENSION w = s->cinfo.image_width, h = s->cinfo.image_height;
    if (w == 0 || h == 0 || w > static_cast<JDIMENSION>(s->maxSide) || h > static_cast<JDIMENSION>(s->maxSide)) {
        std::snprintf(s->err.message, sizeof s->err.message, "picture too large");
        jpeg_destroy_decompress(&s->cinfo);
        return false;
    }
    // Arithmetic coding can spend far less than a bit on a block, so the
    // check below cannot tell a short file from a truncated one, and its
    // decoder fills a cut scan with zeros without a warning: such files are
    // refused.
    if (s->cinfo.arith_code) {
        std::snprintf(s->err.message, sizeof s->err.message, "arithmetic-coded JPEG not supported");
        jpeg_destroy_decompress(&s->cinfo);
        return false;
    }
    if (s->cinfo.num_components != 1 && s->cinfo.num_components != 3) {
        std::snprintf(s->err.message, sizeof s->err.message, "unsupported colour layout (%d components)",
                      s->cinfo.num_components);
        jpeg_destroy_decompress(&s->cinfo);
        return false;
    }
    // Huffman coding spends at least a bit on every 8 x 8 block of the first
    // scan: a file too short for its blocks is truncated, refused before the
    // pixel memory is allocated.
    double blocks = std::ceil(w / 8.0) * std::ceil(h / 8.0);
    if (blocks > static_cast<double>(s->length) * 8.0) {
        std::snprintf(s->err.message, sizeof s->err.message, "truncated file");
        jpeg_destroy_decompress(&s->cinfo);
        return false;
    }
    // A picture of several scans (every progressive one) keeps all its DCT
    // coefficients until the last scan: 128 bytes a block of each component,
    // at most 6 bytes a pixel (three components at full resolution, 384 MB at
    // 8192 x 8192). The library has no backing store, so its memory cap is
    // what this picture needs plus room for its working rows: every picture
    // inside the size limit decodes, and the size limit is the memory bound.
    long coefficients = 0;
    if (jpeg_has_multiple_scans(&s->cinfo)) {
        for (int c = 0; c < s->cinfo.num_components; ++c) {
            const jpeg_component_info& ci = s->cinfo.comp_info[c];
            long across = (ci.width_in_blocks + ci.h_samp_factor - 1) / ci.h_samp_factor * ci.h_samp_factor;
            long down = (ci.height_in_blocks + ci.v_samp_factor - 1) / ci.v_samp_factor * ci.v_samp_factor;
            coefficients += across * down * static_cast<long>(sizeof(JBLOCK));
        }
    }
    s->cinfo.mem->max_memory_to_use = coefficients + kJpegWorkingMemory;
    s->cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&s->cinfo);
    if (s->cinfo.output_components != 4 || s->cinfo.output_width != w || s->cinfo.output_height != h) {
        std::snprintf(s->err.message, sizeof s->err.message, "unsupported colour layout");
        jpeg_destroy_decompress(&s->cinfo);
        return false;
    }
    s->out->rgba = allocatePixels(static_cast<size_t>(w) * h * 4);
    if (!s->out->rgba) {
        std::snprintf(s->err.message, sizeof s->err.message, "out of memory");
        jpeg_destroy_decompress(&s->cinfo);
        return false;
    }
    while (s->cinfo.output_scanline < h) {
        JSAMPROW row = s->out->rgba.get() + static_cast<size_t>(s->cinfo.output_scanline) * w * 4;
        if (jpeg_read_scanlines(&s->cinfo, &row, 1) != 1) break;
    }
    bool complete = s->cinfo.output_scanline == h;
    if (complete) jpeg_finish_decompress(&s->cinfo);
    jpeg_destroy_decompress(&s->cinfo);
    if (!complete || s->err.warnings > 0) {
        if (!s->err.message[0]) std::snprintf(s->err.message, sizeof s->err.message, "truncated file");
        return false;
    }
    s->out->width = static_cast<int>(w);
    s->out->height = static_cast<int>(h);
    s->out->hasAlpha = false;
    return true;
}

} // namespace

bool ImageCodec::isPng(const uint8_t* data, size_t length) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return data && length >= 8 && std::memcmp(data, sig, 8) == 0;
}

bool ImageCodec::isJpeg(const uint8_t* data, size_t length) {
    return data && length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool ImageCodec::readSize(const uint8_t* data, size_t length, int maxSide, int& width, int& height) {
    auto be16 = [&](size_t at) { return (static_cast<uint32_t>(data[at]) << 8) | data[at + 1]; };
    auto be32 = [&](size_t at) { return (be16(at) << 16) | be16(at + 2); };
    uint32_t w = 0, h = 0;
    if (isPng(data, length)) {
        // The signature, then the IHDR chunk: length, "IHDR", width, height.
        static const uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
        if (length < 24 + sizeof kEnd || std::memcmp(data + 12, "IHDR", 4) != 0 ||
            std::memcmp(data + length - sizeof kEnd, kEnd, sizeof kEnd) != 0)
            return false;
        w = be32(16);
        h = be32(20);
    } else if (isJpeg(data, length)) {
        if (length < 4 || data[length - 2] != 0xFF || data[length - 1] != 0xD9) return false;
        size_t at = 2;
        for (;;) {
            while (at < length && data[at] == 0xFF && at + 1 < length && data[at + 1] == 0xFF) ++at;  // fill bytes
            if (at + 4 > length || data[at] != 0xFF) return false;
            const uint8_t marker = data[at + 1];
            const bool standalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
            if (standalone) {
                at += 2;
                continue;
            }
            const size_t segment = be16(at + 2);
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                // Length, precision, height, width.
                if (segment < 7 || at + 9 > length) return false;
                h = be16(at + 5);
                w = be16(at + 7);
                break;
            }
            if (marker == 0xD9 || marker == 0xDA || segment < 2) return false;  // no frame before the scan
            at += 2 + segment;
        }
    } else {
        return false;
    }
    if (w == 0 || h == 0 || w > static_cast<uint32_t>(maxSide) || h > static_cast<uint32_t>(maxSide)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ImageCodec::decodePng(const uint8_t* data, size_t length, int maxSide, Decoded& out, std::string& error) {
    out = Decoded();
    if (!isPng(data, length)) {
        error = "not a PNG file";
        return false;
    }
    if (decodePlainPng(data, length, maxSide, out)) return true;
    auto s = std::make_unique<PngRead>();
    s->data = data;
    s->length = length;
    s->pos = 0;
    s->maxSide = maxSide;
    s->out = &out;
    s->error[0] = 0;
    s->paletteSize = 0;
    if (!pngDecode(s.get())) {
        error = s->error[0] ? s->error : "PNG error";
        out = Decoded();
        return false;
    }
    return true;
}

bool ImageCodec::decodeJpeg(const uint8_t* data, size_t length, int maxSide, Decoded& out, std::string& error) {
    out = Decoded();
    if (!isJpeg(data, length)) {
        error = "not a JPEG file";
        return false;
    }
    auto s = std::make_unique<JpegRead>();
    s->data = data;
    s->length = length;
    s->maxSide = maxSide;
    s->out = &out;
    if (!jpegDecode(s.get())) {
        error = s->err.message[0] ? s->err.message : "JPEG error";
        out = Decoded();
        return false;
    }
    return true;
}

bool ImageCodec::encodePng(const uint8_t* rgba, int width, int height, bool withAlpha, std::vector<uint8_t>& out,
                           std::string& error) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0) {
        error = "empty picture";
        return false;
    }
    PngWrite s{&out, rgba, width, height, withAlpha, nullptr, {0}};
    if (!pngEncode(&s)) {
        error = s.error[0] ? s.error : "PNG error";
        out.clear();
        return false;
    }
    return true;
}

} // namespace platform
