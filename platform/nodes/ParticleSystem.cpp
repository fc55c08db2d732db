/*
 * Simulates a particle emitter described by a property list and draws it on the CPU into a canvas
 * that the renderer then blends over the scene. Loading resets the system, reads clamped values
 * into one definition, derives the emission rate and finds a texture; a failure on the way leaves
 * an inert emitter without a texture. Each update emits, checks the duration, then ages and moves
 * the particles. Drawing turns the visible ones into pixel boxes with inverse maps and queues the
 * canvas filling ahead of the quad that shows it.
 */
#include "platform/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include <pixman.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <zlib.h>

#include "platform/actions/Action.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/PlistReader.h"
#include "platform/nodes/PlistValue.h"

namespace platform {
namespace {

// Embedded pictures larger than this once inflated are refused.
constexpr size_t kMaxInflated = 32u << 20;

// gzip or zlib data, inflated; false when it is neither or is damaged.
bool inflateBytes(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    // The output is emptied here and again on failure, so a caller never receives half a picture.
    out.clear();
    if (in.empty()) return false;
    z_stream s{};
    if (inflateInit2(&s, 15 + 32) != Z_OK) return false;  // +32: gzip or zlib header
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(std::min<size_t>(in.size(), std::numeric_limits<uInt>::max()));
    uint8_t chunk[16384];
    int rc;
    do {
        s.next_out = chunk;
        s.avail_out = sizeof chunk;
        rc = inflate(&s, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - s.avail_out));
        // Checked after each chunk, so the output can pass the limit by at most one chunk before
        // the loop gives up. Any code but Z_STREAM_END counts as failure below.
        if (out.size() > kMaxInflated) {
            rc = Z_MEM_ERROR;
            break;
        }
        // Input used up with room left in the chunk means the stream stopped early. A full chunk
        // proves nothing, as more output may be waiting, so the loop goes round again.
        if (rc == Z_OK && s.avail_in == 0 && s.avail_out != 0) break;  // truncated
    } while (rc != Z_STREAM_END);
    inflateEnd(&s);
    if (rc != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return true;
}

// Keeps a value inside what the simulation can use; not finite reads as `fallback`.
float sane(float v, float lo, float hi, float fallback = 0) {
    // Must come before the clamp: NaN fails every comparison, so clamping cannot bring it into
    // range. Infinity also reads as the fallback, not as the nearer limit.
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}

constexpr float kBig = 1e6f;

// The cases are OpenGL's blend factor enums; in decimal, 770 is 0x302, SRC_ALPHA. Any other number
// takes the caller's fallback.
BlendFactor factorFromGL(int gl, BlendFactor fallback) {
    switch (gl) {
    case 0: return BlendFactor::ZERO;
    case 1: return BlendFactor::ONE;
    case 0x300: return BlendFactor::SRC_COLOR;
    case 0x301: return BlendFactor::ONE_MINUS_SRC_COLOR;
    case 0x302: return BlendFactor::SRC_ALPHA;
    case 0x303: return BlendFactor::ONE_MINUS_SRC_ALPHA;
    case 0x304: return BlendFactor::DST_ALPHA;
    case 0x305: return BlendFactor::ONE_MINUS_DST_ALPHA;
    case 0x306: return BlendFactor::DST_COLOR;
    case 0x307: return BlendFactor::ONE_MINUS_DST_COLOR;
    default: return fallback;
    }
}

Color4F readColor(const PlistValue& d, const char* prefix) {
    std::string p(prefix);
    // Negative channels are let through because the same reader serves variances; varied() brings
    // the final colour into 0 to 1.
    return Color4F(sane(d[p + "Red"].asFloat(), -1, 1), sane(d[p + "Green"].asFloat(), -1, 1),
                   sane(d[p + "Blue"].asFloat(), -1, 1), sane(d[p + "Alpha"].asFloat(), -1, 1));
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A base of 0.9 with variance 0.2 and a draw of 1 gives 1.1, which is clamped to 1.
Color4F varied(const Color4F& base, const Color4F& var) {
    // One draw per channel, in the order r, g, b, a.
    float r = base.r + var.r * Random::minus1to1();
    float g = base.g + var.g * Random::minus1to1();
    float b = base.b + var.b * Random::minus1to1();
    float a = base.a + var.a * Random::minus1to1();
    return Color4F(clamp01(r), clamp01(g), clamp01(b), clamp01(a));
}

// Adding 0.5 rounds to the nearest byte instead of down: 0.5 becomes 128, not 127.
uint8_t toByte(float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); }

} // namespace

// One particle ready for the layer: its pixel box, the map from pixel
// centres back to texels, and its straight tint and opacity.
struct ParticleSystem::Spark {
    AffineTransform inv;
    // The box is half open, in window pixels: x1 and y1 lie one past the last column and row.
    int x0, y0, x1, y1;
    uint8_t r, g, b, a;
};

namespace {

// One texel (premultiplied ARGB) tinted by factors of 256 and laid on a
// canvas pixel, adding (saturating) or over.
#if defined(__SSE2__)
inline uint32_t blendTexel(uint32_t texel, uint32_t dst, __m128i tint, bool additive) {
    const __m128i zero = _mm_setzero_si128();
    // The four bytes are widened to 16-bit lanes in the order blue, green, red, alpha, the order
    // of the tint. The largest product, 255 * 256 = 65280, still fits a lane, and the shift by 8
    // takes the 256 back out.
    __m128i t = _mm_srli_epi16(
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(texel)), zero), tint), 8);
    __m128i d = _mm_cvtsi32_si128(static_cast<int>(dst));
    if (additive) {
        d = _mm_adds_epu8(d, _mm_packus_epi16(t, zero));
    } else {
        // dst * (255 - alpha) / 255 + src; the alpha is the fourth lane.
        __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(t, 0xFF));
        __m128i o = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep);
        // Divides by 255 with shifts. For 255 * 255 = 65025 it adds 254 and 128, and 65407 >> 8 is
        // 255, so a full channel under an empty texel stays full.
        o = _mm_srli_epi16(_mm_add_epi16(o, _mm_add_epi16(_mm_srli_epi16(o, 8), _mm_set1_epi16(128))), 8);
        d = _mm_packus_epi16(_mm_add_epi16(o, t), zero);
    }
    return static_cast<uint32_t>(_mm_cvtsi128_si32(d));
}
#else
// Does the work of the SSE2 variant with plain integers; the tint is again ordered blue, green,
// red, alpha, so both builds are fed alike by splatSparks.
inline uint32_t blendTexel(uint32_t s, uint32_t o, const uint32_t tint[4], bool additive) {
    const uint32_t sa = ((s >> 24) * tint[3]) >> 8;
    const uint32_t t = sa << 24 | ((((s >> 16) & 0xFF) * tint[2]) >> 8) << 16 |
                       ((((s >> 8) & 0xFF) * tint[1]) >> 8) << 8 | (((s & 0xFF) * tint[0]) >> 8);
    if (additive) {
        // Two channels per word, each saturating at 255.
        uint32_t lo = (o & 0x00FF00FFu) + (t & 0x00FF00FFu);
        uint32_t hi = ((o >> 8) & 0x00FF00FFu) + ((t >> 8) & 0x00FF00FFu);
        // A channel sum over 255 sets bit 8 of its half word. 0x100 less that carry is 0xFF, which
        // fills the channel; without a carry it is 0x100, which the mask removes. So 200 + 100
        // ends as 255, and 100 + 100 stays 200.
        lo = (lo | (0x01000100u - ((lo >> 8) & 0x00010001u))) & 0x00FF00FFu;
        hi = (hi | (0x01000100u - ((hi >> 8) & 0x00010001u))) & 0x00FF00FFu;
        return lo | hi << 8;
    }
    const uint32_t keep = 255 - sa;
    uint32_t lo = (o & 0x00FF00FFu) * keep + 0x00800080u;
    uint32_t hi = ((o >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
    // Division by 255 on two channels at once. Each product plus 128 is at most 65153, so neither
    // half word spills into the other.
    lo = ((lo + ((lo >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    hi = ((hi + ((hi >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    // With premultiplied texels no tinted channel exceeds sa, and no kept channel exceeds 255 -
    // sa, so the plain addition cannot carry between channels.
    return t + (lo | hi << 8);
}
#endif

// Clears the top-left w x h pixels of the canvas (premultiplied ARGB) and
// draws every spark into them, the canvas's pixel (0, 0) standing for window
// pixel (ox, oy); the texture is sampled at the nearest texel. This is the
// hot loop of a busy emitter: a few instructions a pixel.
void splatSparks(Texture2D* canvas, int ox, int oy, int w, int h, Texture2D* texture,
                 const std::vector<ParticleSystem::Spark>& sparks, bool additive) {
    pixman_image_t* dst = canvas->pixmanImage();
    pixman_image_t* src = texture->pixmanImage();
    if (!dst || !src || pixman_image_get_format(dst) != PIXMAN_a8r8g8b8) return;
    const pixman_format_code_t sf = pixman_image_get_format(src);
    if (sf != PIXMAN_a8r8g8b8 && sf != PIXMAN_x8r8g8b8) return;
    // The x8 format leaves its top byte undefined, so opaque alpha is forced into each texel read
    // from it.
    const uint32_t alphaOr = sf == PIXMAN_x8r8g8b8 ? 0xFF000000u : 0u;
    auto* dBits = reinterpret_cast<uint8_t*>(pixman_image_get_data(dst));
    const auto* sBits = reinterpret_cast<const uint8_t*>(pixman_image_get_data(src));
    const int dStride = pixman_image_get_stride(dst), sStride = pixman_image_get_stride(src);
    const int dw = std::min(w, pixman_image_get_width(dst)), dh = std::min(h, pixman_image_get_height(dst));
    const int sw = pixman_image_get_width(src), sh = pixman_image_get_height(src);
    // Texture sides are kept to 32767 so that a side shifted left by 16 still fits a signed 32-bit
    // coordinate.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || sw > 32767 || sh > 32767) return;
    // Rows are cleared one at a time because the canvas may be larger than this frame's box, and
    // only the part about to be shown needs to be empty.
    for (int y = 0; y < dh; ++y) std::memset(dBits + static_cast<ptrdiff_t>(y) * dStride, 0, static_cast<size_t>(dw) * 4);
    // The limits use the same 16.16 scale as the coordinates: a width of 64 texels gives 4194304.
    const uint32_t uLimit = static_cast<uint32_t>(sw) << 16, vLimit = static_cast<uint32_t>(sh) << 16;
    // Texel coordinates in 16.16 fixed point, stepped along rows and columns.
    const auto fixed = [](float f) { return static_cast<int32_t>(std::clamp(f, -32000.0f, 32000.0f) * 65536.0f); };
    for (const ParticleSystem::Spark& sp : sparks) {
        // Tint and opacity as factors of 256 on the premultiplied channels.
        const uint32_t fa = sp.a + (sp.a >> 7);
        // fa stretches opacity from 0..255 to 0..256 so that full opacity multiplies by exactly
        // one: 255 becomes 256, while 127 stays 127. The colours carry the opacity too, since the
        // texels are premultiplied: r = 128 with fa = 129 gives 65.
        const uint32_t fr = (sp.r * fa + 128) >> 8, fg = (sp.g * fa + 128) >> 8, fb = (sp.b * fa + 128) >> 8;
#if defined(__SSE2__)
        // The arguments run from the highest lane down, so blue lands in the lowest lane, matching
        // a widened ARGB texel. The upper four lanes are unused.
        const __m128i tint = _mm_set_epi16(0, 0, 0, 0, static_cast<short>(fa), static_cast<short>(fr),
                                           static_cast<short>(fg), static_cast<short>(fb));
#else
        const uint32_t tint[4] = {fb, fg, fr, fa};
#endif
        // The spark's box on the canvas (window pixels less the origin).
        const int x0 = std::max(sp.x0, ox), x1 = std::min(sp.x1, ox + dw);
        const int y0 = std::max(sp.y0, oy), y1 = std::min(sp.y1, oy + dh);
        if (x1 <= x0 || y1 <= y0) continue;
        // Sampling happens at pixel centres, hence the half; the inverse map turns that point into
        // a texel position.
        const float px = static_cast<float>(x0) + 0.5f, py = static_cast<float>(y0) + 0.5f;
        int32_t uRow = fixed(sp.inv.a * px + sp.inv.c * py + sp.inv.tx);
        int32_t vRow = fixed(sp.inv.b * px + sp.inv.d * py + sp.inv.ty);
        // Steps for one pixel right (du, dv) and one row down (duRow, dvRow). A spark drawn at
        // twice its texture's size has inv.a = 0.5, so du is 32768 and each texel covers two
        // pixels. Stepping replaces a matrix product per pixel.
        const int32_t du = fixed(sp.inv.a), dv = fixed(sp.inv.b), duRow = fixed(sp.inv.c), dvRow = fixed(sp.inv.d);
        for (int y = y0; y < y1; ++y, uRow += duRow, vRow += dvRow) {
            // The pointer is moved back by ox so that the loop can index it with window columns.
            auto* row = reinterpret_cast<uint32_t*>(dBits + static_cast<ptrdiff_t>(y - oy) * dStride) - ox;
            int32_t u = uRow, v = vRow;
            for (int x = x0; x < x1; ++x, u += du, v += dv) {
                // Outside the texture (negative too, as unsigned) is outside the spark.
                if (static_cast<uint32_t>(u) >= uLimit || static_cast<uint32_t>(v) >= vLimit) continue;
                uint32_t texel;
                // The upper 16 bits of each coordinate are the texel's column and row, the lower
                // 16 the fraction that nearest sampling drops.
                std::memcpy(&texel,
                            sBits + static_cast<ptrdiff_t>(static_cast<uint32_t>(v) >> 16) * sStride +
                                (static_cast<uint32_t>(u) >> 16) * 4,
                            4);
                texel |= alphaOr;
                // A premultiplied zero adds nothing in either blend mode, so the transparent
                // corners of a texture cost no blending.
                if (texel == 0) continue;
                row[x] = blendTexel(texel, row[x], tint, additive);
            }
        }
    }
    // The pixels were written straight into the image's memory, so the texture has to be told that
    // they changed.
    canvas->markChanged();
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* ps = new ParticleSystem();
    ps->initWithFile(plistFile);  // a failed file still gives the empty stand-in
    ps->autorelease();
    return ps;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int maxParticles) {
    auto* ps = new ParticleSystem();
    ps->initWithTotalParticles(maxParticles);
    ps->autorelease();
    return ps;
}

ParticleSystem::ParticleSystem() { anchor_ = Vec2::ANCHOR_MIDDLE; }

// Gives back the reference taken in setTexture; the canvas is held by a RefPtr and lets go by
// itself.
ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
}

bool ParticleSystem::init() { return initWithTotalParticles(0); }

// Resets the definition, the particles and the clocks, but keeps the texture and the node's
// position. The emission rate is 0 afterwards, so nothing is emitted until a rate is set or
// computed. The cap is clamped before it sizes the reservation.
bool ParticleSystem::initWithTotalParticles(int maxParticles) {
    def_ = Definition();
    def_.maxParticles = std::clamp(maxParticles, 0, kMaxParticles);
    totalParticles_ = def_.maxParticles;
    particles_.clear();
    particles_.reserve(static_cast<size_t>(totalParticles_));
    emissionRate_ = 0;
    active_ = true;
    standIn_ = false;
    elapsed_ = emitCounter_ = 0;
    return true;
}

void ParticleSystem::makeStandIn(const std::string& why) {
    logOnce("particles:" + file_, "ParticleSystem \"%s\": %s; an empty emitter stands in", file_.c_str(),
            why.c_str());
    // The reset comes first because it clears standIn_ and switches the system on; the flags below
    // have to be set after it. Turning off removal on finish keeps the inert node with its parent.
    initWithTotalParticles(0);
    setTexture(nullptr);
    standIn_ = true;
    active_ = false;
    autoRemoveOnFinish_ = false;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // Stored before anything can fail, as the log message and the cache key for embedded pictures
    // are built from it.
    file_ = plistFile;
    PlistValue dict;
    std::string error;
    if (!PlistReader::readFile(plistFile, dict, error)) {
        makeStandIn(error);
        return false;
    }
    if (!dict.isDict()) {
        makeStandIn("not a dictionary");
        return false;
    }
    // The slash is kept: "fx/fire.plist" gives "fx/", and a path without a slash gives an empty
    // directory.
    size_t slash = plistFile.rfind('/');
    std::string dir = slash == std::string::npos ? "" : plistFile.substr(0, slash + 1);
    return initWithDictionary(dict, dir);
}

bool ParticleSystem::initWithDictionary(const PlistValue& dict, const std::string& directory) {
    if (!dict.isDict()) {
        makeStandIn("not a dictionary");
        return false;
    }
    // The order matters: the reset wipes the definition, reading fills it, and the rate needs both
    // the particle cap and the lifespan. The texture comes last, and when it fails, makeStandIn
    // throws away all that was read.
    initWithTotalParticles(0);
    readDefinition(dict);
    totalParticles_ = def_.maxParticles;
    particles_.reserve(static_cast<size_t>(totalParticles_));
    updateEmissionRate();
    if (!loadTexture(dict, directory)) return false;
    return true;
}

// Numbers from the file pass through a clamp or sane() here, so the simulation need not check them
// again. Keys are matched exactly as spelled, and the spellings are not uniform: the acceleration
// variances use "Accel" where their base values use "Acceleration".
void ParticleSystem::readDefinition(const PlistValue& d) {
    Definition& f = def_;
    f.maxParticles = std::clamp(d["maxParticles"].asInt(), 0, kMaxParticles);
    f.angle = sane(d["angle"].asFloat(), -kBig, kBig);
    f.angleVariance = sane(d["angleVariance"].asFloat(), -kBig, kBig);
    f.duration = sane(d["duration"].asFloat(DURATION_INFINITY), -1, kBig, DURATION_INFINITY);
    // Every negative duration is folded into the one marker, because update() tests for endless
    // emission by equality.
    if (f.duration < 0) f.duration = DURATION_INFINITY;
    // Without usable factors the pair is ONE and ONE_MINUS_SRC_ALPHA, the usual "over" blend for
    // premultiplied pictures.
    f.blendFunc.src = factorFromGL(d["blendFuncSource"].asInt(1), BlendFactor::ONE);
    f.blendFunc.dst = factorFromGL(d["blendFuncDestination"].asInt(0x303), BlendFactor::ONE_MINUS_SRC_ALPHA);
    f.startColor = readColor(d, "startColor");
    f.startColorVariance = readColor(d, "startColorVariance");
    f.finishColor = readColor(d, "finishColor");
    f.finishColorVariance = readColor(d, "finishColorVariance");
    f.startSize = sane(d["startParticleSize"].asFloat(), 0, kBig);
    f.startSizeVariance = sane(d["startParticleSizeVariance"].asFloat(), -kBig, kBig);
    // The lower bound is -1, not 0, to leave room for the marker that addParticle compares with
    // exactly.
    f.finishSize = sane(d["finishParticleSize"].asFloat(START_SIZE_EQUAL_TO_END_SIZE), -1, kBig, -1);
    f.finishSizeVariance = sane(d["finishParticleSizeVariance"].asFloat(), -kBig, kBig);
    // The file's source position is the emitter's place; code usually moves it.
    setPosition(sane(d["sourcePositionx"].asFloat(), -kBig, kBig), sane(d["sourcePositiony"].asFloat(), -kBig, kBig));
    f.sourcePositionVariance = Vec2(sane(d["sourcePositionVariancex"].asFloat(), -kBig, kBig),
                                    sane(d["sourcePositionVariancey"].asFloat(), -kBig, kBig));
    f.rotationStart = sane(d["rotationStart"].asFloat(), -kBig, kBig);
    f.rotationStartVariance = sane(d["rotationStartVariance"].asFloat(), -kBig, kBig);
    f.rotationEnd = sane(d["rotationEnd"].asFloat(), -kBig, kBig);
    f.rotationEndVariance = sane(d["rotationEndVariance"].asFloat(), -kBig, kBig);
    f.lifespan = sane(d["particleLifespan"].asFloat(), 0, kBig);
    f.lifespanVariance = sane(d["particleLifespanVariance"].asFloat(), -kBig, kBig);
    // Any type other than 1 is treated as gravity mode.
    f.mode = d["emitterType"].asInt() == 1 ? Mode::RADIUS : Mode::GRAVITY;
    f.gravity = Vec2(sane(d["gravityx"].asFloat(), -kBig, kBig), sane(d["gravityy"].asFloat(), -kBig, kBig));
    f.speed = sane(d["speed"].asFloat(), -kBig, kBig);
    f.speedVariance = sane(d["speedVariance"].asFloat(), -kBig, kBig);
    f.radialAcceleration = sane(d["radialAcceleration"].asFloat(), -kBig, kBig);
    f.radialAccelerationVariance = sane(d["radialAccelVariance"].asFloat(), -kBig, kBig);
    f.tangentialAcceleration = sane(d["tangentialAcceleration"].asFloat(), -kBig, kBig);
    f.tangentialAccelerationVariance = sane(d["tangentialAccelVariance"].asFloat(), -kBig, kBig);
    f.rotationIsDir = d["rotationIsDir"].asBool();
    f.maxRadius = sane(d["maxRadius"].asFloat(), -kBig, kBig);
    f.maxRadiusVariance = sane(d["maxRadiusVariance"].asFloat(), -kBig, kBig);
    f.minRadius = sane(d["minRadius"].asFloat(), -kBig, kBig);
    f.minRadiusVariance = sane(d["minRadiusVariance"].asFloat(), -kBig, kBig);
    f.rotatePerSecond = sane(d["rotatePerSecond"].asFloat(), -kBig, kBig);
    f.rotatePerSecondVariance = sane(d["rotatePerSecondVariance"].asFloat(), -kBig, kBig);
    // Only exactly -1 flips the vertical axis; other values, 0 included, leave it alone.
    f.yCoordFlipped = d["yCoordFlipped"].asInt(1) == -1 ? -1.0f : 1.0f;
    f.textureFileName = d["textureFileName"].asString();
}

bool ParticleSystem::loadTexture(const PlistValue& d, const std::string& directory) {
    // A reference into def_, which makeStandIn resets, so the name must not be read after that
    // call.
    const std::string& name = def_.textureFileName;
    // Names from the file stay inside the resource folders.
    bool nameUsable = !name.empty() && name[0] != '/' && name.find("..") == std::string::npos;
    if (nameUsable) {
        // The folder of the property list is tried before the bare name. A placeholder from the
        // cache counts as a miss, and the search goes on to the embedded data.
        for (const std::string& candidate : {directory + name, name}) {
            if (candidate.empty()) continue;
            if (Image::isDeclared(candidate) || FileUtils::instance().isFileExist(candidate)) {
                Texture2D* t = TextureCache::instance().addImage(candidate);
                if (t && !TextureCache::instance().isPlaceholder(t)) {
                    setTexture(t);
                    return true;
                }
            }
        }
    }
    std::string data = d["textureImageData"].asString();
    if (!data.empty()) {
        // Systems of one file share the texture it carries.
        std::string key = name.empty() ? "particles:" + file_ : name;
        Texture2D* cached = TextureCache::instance().getTextureForKey(key);
        if (cached && TextureCache::instance().isPlaceholder(cached)) {
            key = "particles:" + file_;  // the name stands for a missing picture: keep apart from it
            cached = TextureCache::instance().getTextureForKey(key);
        }
        // A cache hit skips the decoding, so the base64 and inflate work is done only when neither
        // key holds a usable texture.
        if (cached) {
            setTexture(cached);
            return true;
        }
        std::vector<uint8_t> packed, bytes;
        // The embedded picture is unwrapped in three layers: base64, then gzip or zlib, then the
        // picture format. Each layer reports its own failure.
        if (!PlistReader::decodeBase64(data.data(), data.size(), packed)) {
            makeStandIn("textureImageData is not base64");
            return false;
        }
        if (!inflateBytes(packed, bytes)) {
            makeStandIn("textureImageData does not inflate");
            return false;
        }
        RefPtr<Image> image(new Image());
        // Drops the reference from new, leaving the RefPtr as the owner that frees the image on
        // every return path.
        image->release();
        if (!image->initWithImageData(bytes.data(), bytes.size())) {
            makeStandIn("textureImageData is no picture");
            return false;
        }
        if (Texture2D* t = TextureCache::instance().addImage(image.get(), key)) {
            setTexture(t);
            return true;
        }
        makeStandIn("textureImageData gives no texture");
        return false;
    }
    // The message is put together before the call runs, while the name it quotes still exists.
    makeStandIn(name.empty() ? "no texture" : "missing texture \"" + name + "\"");
    return false;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

// Lowering the cap drops surplus particles from the end of the list at once. The emission rate
// keeps its value until it is set or updateEmissionRate is called.
void ParticleSystem::setTotalParticles(int n) {
    totalParticles_ = std::clamp(n, 0, kMaxParticles);
    if (static_cast<int>(particles_.size()) > totalParticles_) particles_.resize(static_cast<size_t>(totalParticles_));
}

void ParticleSystem::setEmissionRate(float perSecond) {
    emissionRate_ = perSecond > 0 ? perSecond : 0.0f;  // NaN and negatives emit nothing
}

// The rate replaces particles as fast as they expire, so the count settles near the cap: 100
// particles living 2 s need 50 a second.
void ParticleSystem::updateEmissionRate() {
    // A zero life fills the system at once (the particles die in their first step).
    if (def_.lifespan > 0) emissionRate_ = static_cast<float>(totalParticles_) / def_.lifespan;
    else emissionRate_ = totalParticles_ > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::resetSystem() {
    if (standIn_) return;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Ends emission only; particles already alive live out their time in update().
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = def_.duration;
    emitCounter_ = 0;
}

// Fixes everything random about a particle at birth and stores changes per second, so update()
// only adds. The draws come in a set order, and some are made only in certain modes, so moving one
// changes every later value of the same random sequence.
void ParticleSystem::addParticle(const Vec2& worldOrigin) {
    const Definition& f = def_;
    Particle p;
    p.timeToLive = std::max(0.0f, f.lifespan + f.lifespanVariance * Random::minus1to1());
    p.pos = Vec2(f.sourcePositionVariance.x * Random::minus1to1(), f.sourcePositionVariance.y * Random::minus1to1());
    Color4F start = varied(f.startColor, f.startColorVariance);
    Color4F end = varied(f.finishColor, f.finishColorVariance);
    p.color = start;
    // A zero life gives a zero factor instead of a division by zero; all rates of change then
    // vanish.
    float inv = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    // Change per second, timed to reach the end colour as life runs out: red going from 1 to 0
    // over 2 s gets -0.5.
    p.deltaColor = Color4F((end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv,
                           (end.a - start.a) * inv);
    float startSize = std::max(0.0f, f.startSize + f.startSizeVariance * Random::minus1to1());
    p.size = startSize;
    if (f.finishSize == START_SIZE_EQUAL_TO_END_SIZE) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, f.finishSize + f.finishSizeVariance * Random::minus1to1());
        p.deltaSize = (endSize - startSize) * inv;
    }
    float startRot = f.rotationStart + f.rotationStartVariance * Random::minus1to1();
    float endRot = f.rotationEnd + f.rotationEndVariance * Random::minus1to1();
    p.rotation = startRot;
    p.deltaRotation = (endRot - startRot) * inv;
    // Records where the emitter was at birth, in the terms drawPosition expects: a world point for
    // FREE, the node's place in its parent for RELATIVE, nothing for GROUPED.
    switch (positionType_) {
    case PositionType::FREE: p.startPos = worldOrigin; break;
    case PositionType::RELATIVE: p.startPos = position_; break;
    case PositionType::GROUPED: p.startPos = Vec2::ZERO; break;
    }
    float a = degreesToRadians(f.angle + f.angleVariance * Random::minus1to1());
    if (f.mode == Mode::GRAVITY) {
        float speed = f.speed + f.speedVariance * Random::minus1to1();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = f.radialAcceleration + f.radialAccelerationVariance * Random::minus1to1();
        p.tangentialAccel = f.tangentialAcceleration + f.tangentialAccelerationVariance * Random::minus1to1();
        // Particle rotation turns clockwise while getAngle grows anticlockwise, hence the minus: a
        // particle heading straight up gets -90. This replaces the start rotation drawn above, but
        // deltaRotation still applies.
        if (f.rotationIsDir) p.rotation = -radiansToDegrees(p.dir.getAngle());
        p.angle = p.degreesPerSecond = p.radius = p.deltaRadius = 0;
    } else {
        float startRadius = f.maxRadius + f.maxRadiusVariance * Random::minus1to1();
        // An end radius equal to the marker keeps the radius constant and makes no random draw.
        float endRadius = f.minRadius == START_RADIUS_EQUAL_TO_END_RADIUS
                              ? startRadius
                              : f.minRadius + f.minRadiusVariance * Random::minus1to1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) * inv;
        p.angle = a;
        // Holds radians per second despite its name, matching p.angle, which goes straight into
        // cos and sin.
        p.degreesPerSecond = degreesToRadians(f.rotatePerSecond + f.rotatePerSecondVariance * Random::minus1to1());
        p.dir = Vec2::ZERO;
        p.radialAccel = p.tangentialAccel = 0;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(double dt) {
    // Written as a negation so that NaN is caught together with negative steps.
    if (!(dt > 0)) dt = 0;
    if (active_ && emissionRate_ > 0) {
        int room = totalParticles_ - static_cast<int>(particles_.size());
        if (room > 0) {
            emitCounter_ += dt;
            int count;
            if (std::isinf(emissionRate_)) {
                // An infinite rate fills all free places at once and leaves no time owed.
                count = room;
                emitCounter_ = 0;
            } else {
                double interval = 1.0 / emissionRate_;
                // The slack lets a whole number of intervals in a frame emit them all.
                double n = std::floor((emitCounter_ + kTimeEpsilon) / interval);
                // At 50 a second the interval is 0.02 s, so 0.05 s on the clock emits 2 particles
                // and leaves 0.01 s for the next frame. The minimum is taken as a double because a
                // very high rate could give a number too large for int.
                count = static_cast<int>(std::min<double>(n, room));
                // The slack above can count an interval that is not quite over, which would leave
                // the clock slightly below zero.
                emitCounter_ = std::max(0.0, emitCounter_ - count * interval);
            }
            if (count > 0) {
                // Worked out once per frame, so particles born in the same step share one world
                // origin.
                Vec2 origin = positionType_ == PositionType::FREE ? convertToWorldSpace(Vec2::ZERO) : Vec2::ZERO;
                for (int i = 0; i < count; ++i) addParticle(origin);
            }
        } else {
            // While the system is full no time is saved up; otherwise the first free places would
            // be refilled by a burst.
            emitCounter_ = 0;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // Tested after emission, so the frame in which the duration ends still emits its share.
        if (def_.duration != DURATION_INFINITY && elapsed_ >= def_.duration - kTimeEpsilon) stopSystem();
    }

    const float step = static_cast<float>(dt);
    const Definition& f = def_;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= step;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which is cheap but does not keep the order. The
            // index stays put, so the particle moved here gets its own step next.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (f.mode == Mode::GRAVITY) {
            // A particle exactly on the emitter has no outward direction, so both radial and
            // tangential pull are zero there.
            Vec2 radial = (p.pos.x != 0 || p.pos.y != 0) ? p.pos.getNormalized() : Vec2::ZERO;
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + f.gravity;
            // Velocity changes first and the new velocity moves the particle. The flip touches
            // only the movement, leaving the stored direction as it was.
            p.dir += accel * step;
            Vec2 move = p.dir * step;
            move.y *= f.yCoordFlipped;
            p.pos += move;
        } else {
            p.angle += p.degreesPerSecond * step;
            p.radius += p.deltaRadius * step;
            // The position is rebuilt from angle and radius each step, on the side opposite the
            // angle: angle 0 with radius 10 gives (-10, 0).
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius * f.yCoordFlipped);
        }
        p.color.r += p.deltaColor.r * step;
        p.color.g += p.deltaColor.g * step;
        p.color.b += p.deltaColor.b * step;
        p.color.a += p.deltaColor.a * step;
        // Size is floored here, while colours may drift past 0 to 1 and are clamped when drawn.
        p.size = std::max(0.0f, p.size + p.deltaSize * step);
        p.rotation += p.deltaRotation * step;
        ++i;
    }

    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && !standIn_ && parent_) {
        // Unscheduling comes first, while the node is certain to exist still.
        unscheduleUpdate();
        removeFromParent();  // may free this node: nothing after it
    }
}

// Gives the particle's place in the node's own space. FREE maps the birth point back from the
// world, so the particle stays put while the emitter moves. RELATIVE subtracts the emitter's
// movement since birth: an emitter that went 30 to the right shifts its older particles 30 to the
// left.
Vec2 ParticleSystem::drawPosition(const Particle& p, const AffineTransform& worldToNode) const {
    switch (positionType_) {
    case PositionType::FREE: return p.pos + worldToNode.apply(p.startPos);
    case PositionType::RELATIVE: return p.pos - (position_ - p.startPos);
    case PositionType::GROUPED: break;
    }
    return p.pos;
}

std::vector<Vec2> ParticleSystem::getParticlePositions() const {
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    AffineTransform worldToNode = getWorldToNodeTransform();
    for (const Particle& p : particles_) out.push_back(drawPosition(p, worldToNode));
    return out;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform, uint32_t) {
    if (!texture_ || !texture_->pixmanImage() || particles_.empty()) return;
    AffineTransform worldToNode = transform.inverse();
    const Size window = renderer.getWindowSize();
    const AffineTransform toPixels = renderer.windowDesignToPixels() * transform;
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    const int windowW = static_cast<int>(window.width), windowH = static_cast<int>(window.height);
    const float opacity = displayedOpacity_ / 255.0f;

    // Shared ownership, because the queued command reads the list after this method has returned.
    auto sparks = std::make_shared<std::vector<Spark>>();
    sparks->reserve(particles_.size());
    // The common box starts inside out, so the first visible spark sets all four sides.
    int bx0 = windowW, by0 = windowH, bx1 = 0, by1 = 0;
    for (const Particle& p : particles_) {
        if (!(p.size > 0)) continue;
        float alpha = clamp01(p.color.a) * opacity;
        Spark sp;
        sp.a = toByte(alpha);
        // Tested after rounding, so a particle too faint to reach one step of opacity is left out.
        if (sp.a == 0) continue;
        sp.r = toByte(p.color.r);
        sp.g = toByte(p.color.g);
        sp.b = toByte(p.color.b);
        // Texel (u right, v down) to the particle's square in node space,
        // centred on it and turned clockwise by its rotation, then to pixels.
        Vec2 at = drawPosition(p, worldToNode);
        float half = p.size * 0.5f;
        float rad = -degreesToRadians(p.rotation);
        float cr = p.rotation == 0 ? 1.0f : std::cos(rad), sr = p.rotation == 0 ? 0.0f : std::sin(rad);
        // A 32-unit particle with a 64-texel texture gets kx = 0.5 units per texel.
        float kx = p.size / tw, ky = -p.size / th;  // texel to square, v flipped to y up
        AffineTransform local;
        // The columns are the texel axes, scaled by kx and ky and then turned by the angle. The
        // angle was negated because these formulas turn anticlockwise with y up.
        local.a = cr * kx;
        local.b = sr * kx;
        local.c = -sr * ky;
        local.d = cr * ky;
        // The texel origin is the square's top-left corner: (-half, +half) from the centre.
        local.tx = at.x + cr * -half - sr * half;
        local.ty = at.y + sr * -half + cr * half;
        AffineTransform m = toPixels * local;
        Rect box = m.apply(Rect(0, 0, tw, th));
        // Checked before the conversions below, as turning a non-finite float into an int is
        // undefined.
        if (!std::isfinite(box.getMinX()) || !std::isfinite(box.getMinY()) || !std::isfinite(box.getMaxX()) ||
            !std::isfinite(box.getMaxY()))
            continue;
        // The pixels it touches, kept to the window.
        auto px = [](float v, int limit) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(limit))); };
        // Floor and ceiling take in partly covered pixels: edges at 10.3 and 12.1 give columns 10
        // to 12, with x1 = 13. Clamping happens before the cast, so far-off boxes cannot overflow.
        int x0 = px(std::floor(box.getMinX()), windowW), x1 = px(std::ceil(box.getMaxX()), windowW);
        int y0 = px(std::floor(box.getMinY()), windowH), y1 = px(std::ceil(box.getMaxY()), windowH);
        if (x1 <= x0 || y1 <= y0) continue;
        AffineTransform inv = m.inverse();
        // A map without area cannot be walked back from pixels to texels, so the spark is skipped.
        if (inv.determinant() == 0) continue;
        sp.inv = inv;
        sp.x0 = x0;
        sp.y0 = y0;
        sp.x1 = x1;
        sp.y1 = y1;
        bx0 = std::min(bx0, x0);
        by0 = std::min(by0, y0);
        bx1 = std::max(bx1, x1);
        by1 = std::max(by1, y1);
        sparks->push_back(sp);
    }
    if (sparks->empty()) return;

    // All sparks go into a canvas of the system's own in one pass over their
    // pixels; then the canvas is laid over the target with the system's
    // blending (sums of additive sparks and stacks of normal ones come out
    // the same either way).
    const int bw = bx1 - bx0, bh = by1 - by0;
    if (!canvas_ || canvas_->getPixelsWide() < bw || canvas_->getPixelsHigh() < bh) {
        // A new canvas, so that drawing still queued keeps the old one.
        RefPtr<Texture2D> grown(new Texture2D());
        grown->release();
        // Each side only grows: a canvas of 100 x 50 asked to hold 60 x 80 becomes 100 x 80. This
        // saves making a new one whenever the box changes shape.
        int cw = std::max(bw, canvas_ ? canvas_->getPixelsWide() : 0);
        int ch = std::max(bh, canvas_ ? canvas_->getPixelsHigh() : 0);
        if (!grown->initAsRenderTarget(cw, ch, Texture2D::PixelFormat::RGBA8888)) return;
        canvas_ = grown;
    }
    // The destination factor alone decides how sparks combine inside the canvas; the full pair is
    // used when the canvas goes onto the target.
    const bool additive = def_.blendFunc.dst == BlendFactor::ONE;
    RefPtr<Texture2D> canvas = canvas_;
    RefPtr<Texture2D> texture(texture_);
    // Has to be queued before the quad below, which shows the result. The captured references keep
    // canvas, texture and sparks alive until the command runs, even if the node is gone or has
    // changed its texture by then.
    renderer.addOffscreenCommand([canvas, bx0, by0, bw, bh, texture, sparks, additive] {
        splatSparks(canvas.get(), bx0, by0, bw, bh, texture.get(), *sparks, additive);
    });
    TexturedQuad q;
    q.texture = canvas.get();
    // Only the part filled this frame is shown; the rest of a larger canvas may hold pixels from
    // earlier frames.
    q.textureRect = Rect(0, 0, static_cast<float>(bw), static_cast<float>(bh));
    q.size = Size(static_cast<float>(bw), static_cast<float>(bh));
    // Canvas rows run down from the window's top, as the window's do.
    q.transform = AffineTransform::translation(static_cast<float>(bx0), window.height - static_cast<float>(by1));
    q.blend = def_.blendFunc;
    renderer.drawQuad(q);
}

} // namespace platform
