/*
 * Turns atlas text into pages and named regions, attaches a texture to each page and keeps the
 * regions' texture coordinates in step with the page sizes. Loading from a file reads the text,
 * runs the line reader over it, indexes the regions by name and then fetches the page pictures.
 * Coordinates are worked out once after parsing, for pages whose size the text gives, and again
 * whenever a page gets a texture, which may supply a missing size. Malformed text gives no atlas
 * at all, while textures are held by reference count until the atlas is destroyed.
 */
#include "platform/skeleton/Atlas.h"

#include <charconv>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/skeleton/SkeletonFiles.h"

namespace platform::skeleton {
namespace {

// Also drops '\r', so text with CRLF line ends parses like text with LF alone.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Splits "a, b, c" into at most `max` trimmed fields.
size_t splitValues(std::string_view s, std::string_view* out, size_t max) {
    size_t n = 0;
    while (n < max) {
        size_t comma = s.find(',');
        out[n++] = trim(s.substr(0, comma));
        if (comma == std::string_view::npos) return n;
        s = s.substr(comma + 1);
    }
    // The rest is empty only after a trailing comma, which is tolerated: with max 2, "1,2," gives
    // 2, while "1,2,3" gives 3 and so fails the caller's count check.
    return s.empty() ? n : max + 1;  // too many values
}

bool toInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars takes a minus sign but no plus, so a leading plus is skipped by hand.
    if (*b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    // The whole field has to be consumed, so "12px" fails, and a number too big for int fails
    // through ec.
    return r.ec == std::errc() && r.ptr == e;
}

bool toFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    // from_chars also reads "inf" and "nan"; isfinite keeps them out of the region offsets.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// A page image name must stay inside the atlas's folder.
bool safePageName(std::string_view name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
    // A backslash is a separator and a colon marks a drive on Windows, so both are refused
    // anywhere in the name, on every platform.
    if (name.find('\\') != std::string_view::npos || name.find(':') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Compares whole path parts, so "a/../b.png" is refused while "hero..2.png" and the
        // subfolder name "a/b.png" pass.
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

// Exact, case-sensitive match; on a miss `out` keeps its value and the caller reports the error.
template <typename E, size_t N>
bool lookup(std::string_view s, const std::pair<const char*, E> (&table)[N], E& out) {
    for (auto& [name, value] : table) {
        if (s == name) { out = value; return true; }
    }
    return false;
}

const std::pair<const char*, AtlasFormat> kFormats[] = {
    {"Alpha", AtlasFormat::Alpha}, {"Intensity", AtlasFormat::Intensity},
    {"LuminanceAlpha", AtlasFormat::LuminanceAlpha}, {"RGB565", AtlasFormat::RGB565},
    {"RGBA4444", AtlasFormat::RGBA4444}, {"RGB888", AtlasFormat::RGB888}, {"RGBA8888", AtlasFormat::RGBA8888}};
const std::pair<const char*, AtlasFilter> kFilters[] = {
    {"Nearest", AtlasFilter::Nearest}, {"Linear", AtlasFilter::Linear}, {"MipMap", AtlasFilter::MipMap},
    {"MipMapNearestNearest", AtlasFilter::MipMapNearestNearest}, {"MipMapLinearNearest", AtlasFilter::MipMapLinearNearest},
    {"MipMapNearestLinear", AtlasFilter::MipMapNearestLinear}, {"MipMapLinearLinear", AtlasFilter::MipMapLinearLinear}};

// Line-by-line reader that appends to the vectors it is given. The text's only structure is blank
// lines and colons: a blank line ends a page, the first line after it names the next one, a line
// without a colon opens a region, and a "key: value" line belongs to whichever was opened last.
// After a failure the vectors hold partial data and have to be discarded.
class AtlasReader {
public:
    AtlasReader(std::vector<AtlasPage>& pages, std::vector<AtlasRegion>& regions, std::string* error)
        : pages_(pages), regions_(regions), error_(error) {}

    bool read(std::string_view text) {
        if (text.size() > Atlas::kMaxTextBytes) return fail("file too large");
        bool expectPage = true;
        size_t pos = 0;
        while (pos <= text.size()) {
            size_t nl = text.find('\n', pos);
            std::string_view line = trim(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
            ++lineNo_;
            // Moving past size() ends the loop after the last line, which therefore needs no
            // newline of its own.
            pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
            if (line.empty()) {
                if (!finishRegion()) return false;
                expectPage = true;
                continue;
            }
            size_t colon = line.find(':');
            if (expectPage) {
                // The first line after a blank one is taken as a page name even if it looks like a
                // field; "size: 64,64" here is refused for its colon.
                if (!safePageName(line)) return fail("unsafe or empty page name");
                if (pages_.size() >= Atlas::kMaxPages) return fail("too many pages");
                pages_.push_back(AtlasPage{});
                pages_.back().name = std::string(line);
                inRegion_ = false;
                expectPage = false;
                continue;
            }
            if (colon == std::string_view::npos) {
                // The previous region has to be checked before the push_back, because finishRegion
                // looks at regions_.back().
                if (!finishRegion()) return false;
                if (regions_.size() >= Atlas::kMaxRegions) return fail("too many regions");
                regions_.push_back(AtlasRegion{});
                regions_.back().name = std::string(line);
                regions_.back().page = static_cast<int>(pages_.size() - 1);
                inRegion_ = true;
                hasSize_ = hasOrig_ = false;
                continue;
            }
            std::string_view key = trim(line.substr(0, colon));
            std::string_view value = trim(line.substr(colon + 1));
            // pages_.back() and regions_.back() exist here: expectPage starts out true, so a page
            // is always pushed before a field can be reached.
            if (!(inRegion_ ? regionField(key, value) : pageField(key, value))) return false;
        }
        // Checks a region that the text's last line left open.
        return finishRegion();
    }

private:
    bool fail(const char* what) {
        // lineNo_ is the line being read when the problem shows. A fault found by finishRegion is
        // thus reported at the line that closed the region, not at the field that caused it.
        if (error_) *error_ = std::string(what) + " (line " + std::to_string(lineNo_) + ")";
        return false;
    }

    // Reads exactly `count` integers, at most 4. On failure `out` may be partly filled, so callers
    // copy from it only after a true result.
    bool ints(std::string_view value, int* out, size_t count) {
        std::string_view parts[4];
        if (splitValues(value, parts, count) != count) return fail("wrong number of values");
        for (size_t i = 0; i < count; ++i) {
            if (!toInt(parts[i], out[i])) return fail("not an integer");
        }
        return true;
    }

    bool pageField(std::string_view key, std::string_view value) {
        AtlasPage& page = pages_.back();
        if (key == "size") {
            int wh[2];
            if (!ints(value, wh, 2)) return false;
            // Zero is accepted and means the size is unknown; setPageTexture then fills it in from
            // the picture.
            if (wh[0] < 0 || wh[1] < 0 || wh[0] > Atlas::kMaxPageSize || wh[1] > Atlas::kMaxPageSize) return fail("bad page size");
            page.width = wh[0];
            page.height = wh[1];
        } else if (key == "format") {
            if (!lookup(value, kFormats, page.format)) return fail("unknown page format");
        } else if (key == "filter") {
            std::string_view parts[2];
            if (splitValues(value, parts, 2) != 2) return fail("wrong number of values");
            if (!lookup(parts[0], kFilters, page.minFilter) || !lookup(parts[1], kFilters, page.magFilter)) {
                return fail("unknown filter");
            }
            page.filterGiven = true;
        } else if (key == "repeat") {
            page.uWrap = value == "x" || value == "xy" ? AtlasWrap::Repeat : AtlasWrap::ClampToEdge;
            page.vWrap = value == "y" || value == "xy" ? AtlasWrap::Repeat : AtlasWrap::ClampToEdge;
            if (value != "x" && value != "y" && value != "xy" && value != "none") return fail("unknown repeat");
        } else if (key == "pma") {
            // Any value other than "true" counts as false rather than as an error.
            page.pma = value == "true";
        }
        // Other page keys carry nothing the runtime needs.
        return true;
    }

    bool regionField(std::string_view key, std::string_view value) {
        AtlasRegion& r = regions_.back();
        if (key == "rotate") {
            int degrees = 0;
            if (value == "true") degrees = 90;
            else if (value == "false") degrees = 0;
            else if (!toInt(value, degrees)) return fail("bad rotate");
            // Only a quarter turn can be expressed by the `rotate` flag and its swapped footprint,
            // so 180 and 270 are refused.
            if (degrees != 0 && degrees != 90) return fail("unsupported rotation");
            r.rotate = degrees == 90;
        } else if (key == "xy") {
            int v[2];
            if (!ints(value, v, 2)) return false;
            r.x = v[0];
            r.y = v[1];
        } else if (key == "size") {
            int v[2];
            if (!ints(value, v, 2)) return false;
            r.width = v[0];
            r.height = v[1];
            // "size" and "bounds" both set this flag; finishRegion refuses a region that had
            // neither.
            hasSize_ = true;
        } else if (key == "bounds") {
            int v[4];
            if (!ints(value, v, 4)) return false;
            r.x = v[0];
            r.y = v[1];
            r.width = v[2];
            r.height = v[3];
            hasSize_ = true;
        } else if (key == "orig") {
            int v[2];
            if (!ints(value, v, 2)) return false;
            r.originalWidth = v[0];
            r.originalHeight = v[1];
            hasOrig_ = true;
        } else if (key == "offset") {
            std::string_view parts[2];
            if (splitValues(value, parts, 2) != 2 || !toFloat(parts[0], r.offsetX) || !toFloat(parts[1], r.offsetY)) {
                return fail("bad offset");
            }
        } else if (key == "offsets") {
            int v[4];
            if (!ints(value, v, 4)) return false;
            // "offsets" carries the offset and the original size in one line, so it stands in for
            // both "offset" and "orig".
            r.offsetX = static_cast<float>(v[0]);
            r.offsetY = static_cast<float>(v[1]);
            r.originalWidth = v[2];
            r.originalHeight = v[3];
            hasOrig_ = true;
        } else if (key == "index") {
            if (!toInt(value, r.index)) return fail("bad index");
        } else if (key == "split" || key == "pad") {
            int v[4];
            if (!ints(value, v, 4)) return false;
            (key == "split" ? r.splits : r.pads).assign(v, v + 4);
        }
        // Unknown region keys land here too and are ignored.
        return true;
    }

    // Validates the open region and fills in its defaults. Clearing inRegion_ first makes a second
    // call harmless, as when a blank line is followed by the end of the text.
    bool finishRegion() {
        if (!inRegion_) return true;
        inRegion_ = false;
        AtlasRegion& r = regions_.back();
        if (!hasSize_) return fail("region without size");
        const int kMax = Atlas::kMaxPageSize;
        // Capping each value at 65536 also keeps the sums x + footW and y + footH below well
        // within int range.
        if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x > kMax || r.y > kMax || r.width > kMax ||
            r.height > kMax) {
            return fail("region outside the page");
        }
        // Without an original size nothing was stripped, so the packed size is the original size.
        if (!hasOrig_) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        if (r.originalWidth < 0 || r.originalHeight < 0 || r.originalWidth > kMax || r.originalHeight > kMax) {
            return fail("bad original size");
        }
        const AtlasPage& page = pages_[static_cast<size_t>(r.page)];
        // Width and height describe the image before rotation: a rotated 30 by 50 region covers 50
        // by 30 pixels of the page.
        int footW = r.rotate ? r.height : r.width;
        int footH = r.rotate ? r.width : r.height;
        // The page's own fields come before its regions, so a size given in the text is known by
        // now. With no size there is nothing to compare against.
        if (page.width > 0 && page.height > 0 && (r.x + footW > page.width || r.y + footH > page.height)) {
            return fail("region outside the page");
        }
        return true;
    }

    std::vector<AtlasPage>& pages_;
    std::vector<AtlasRegion>& regions_;
    std::string* error_;
    size_t lineNo_ = 0;
    bool inRegion_ = false;
    bool hasSize_ = false, hasOrig_ = false;
};

} // namespace

void AtlasRegion::cornerUVs(float out[8]) const {
    if (rotate) {
        // Same corner order as below, for an image lying on its side: its top edge runs up the
        // left side of the page rectangle, so top-left is (u, v2) and top-right is (u, v). Has to
        // agree with mapUV at s and t of 0 and 1.
        const float uv[8] = {u2, v2, u, v2, u, v, u2, v};
        std::copy(uv, uv + 8, out);
    } else {
        const float uv[8] = {u, v2, u, v, u2, v, u2, v2};
        std::copy(uv, uv + 8, out);
    }
}

Vec2 AtlasRegion::mapUV(float s, float t) const {
    // Going right in the image goes up the page, and going down goes right. With u 0.25, u2 0.5, v
    // 0 and v2 0.5, the point s = 1, t = 0.5 maps to (0.375, 0).
    if (rotate) return {u + t * (u2 - u), v2 - s * (v2 - v)};
    return {u + s * (u2 - u), v + t * (v2 - v)};
}

std::unique_ptr<Atlas> Atlas::parse(std::string_view text, std::string* error) {
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<Atlas> atlas(new Atlas());
    AtlasReader reader(atlas->pages_, atlas->regions_, error);
    if (!reader.read(text)) return nullptr;
    if (atlas->pages_.empty()) {
        if (error) *error = "no pages";
        return nullptr;
    }
    for (size_t i = 0; i < atlas->pages_.size(); ++i) atlas->updateUVs(static_cast<int>(i));
    // emplace leaves an existing key alone, so the first region of a repeated name is the one
    // found; later ones are reachable only through regions().
    for (size_t i = 0; i < atlas->regions_.size(); ++i) atlas->regionIndex_.emplace(atlas->regions_[i].name, i);
    return atlas;
}

// Recomputes the coordinates of one page's regions. On a 256 by 128 page, a rotated region at (64,
// 32) of width 32 and height 64 covers 64 by 32 pixels, giving u 0.25, u2 0.5, v 0.25 and v2 0.5.
void Atlas::updateUVs(int page) {
    const AtlasPage& p = pages_[static_cast<size_t>(page)];
    // Avoids dividing by zero; the coordinates stay as they were until a texture supplies the
    // size.
    if (p.width <= 0 || p.height <= 0) return;
    float pw = static_cast<float>(p.width), ph = static_cast<float>(p.height);
    for (AtlasRegion& r : regions_) {
        if (r.page != page) continue;
        int footW = r.rotate ? r.height : r.width;
        int footH = r.rotate ? r.width : r.height;
        r.u = static_cast<float>(r.x) / pw;
        r.v = static_cast<float>(r.y) / ph;
        r.u2 = static_cast<float>(r.x + footW) / pw;
        r.v2 = static_cast<float>(r.y + footH) / ph;
    }
}

// The result points into regions_, so a later addRegion may invalidate it. The index stores
// positions instead of pointers and survives that growth.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    auto it = regionIndex_.find(name);
    return it == regionIndex_.end() ? nullptr : &regions_[it->second];
}

// Puts the region on page 0, which has to exist already. The returned reference holds only until
// the next addRegion, and a repeated name still finds the earlier region.
AtlasRegion& Atlas::addRegion(const std::string& name, int x, int y, int width, int height, bool rotate) {
    AtlasRegion r;
    r.name = name;
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    r.originalWidth = width;
    r.originalHeight = height;
    r.rotate = rotate;
    // Has to run before the push_back, while size() is still the new region's position.
    regionIndex_.emplace(name, regions_.size());
    regions_.push_back(std::move(r));
    updateUVs(0);
    return regions_.back();
}

} // namespace platform::skeleton

namespace platform::skeleton {

// Gives back the one reference per page that setPageTexture took.
Atlas::~Atlas() {
    for (AtlasPage& p : pages_) {
        if (p.texture) p.texture->release();
    }
}

std::unique_ptr<Atlas> Atlas::createFromFile(const std::string& file) {
    std::string text;
    if (!readResourceFile(file, text)) {
        logOnce("atlas:" + file, "Atlas \"%s\": file not found", file.c_str());
        return nullptr;
    }
    std::string error;
    auto atlas = parse(text, &error);
    if (!atlas) {
        // Shares its key with the not-found message above, so both failures of a file count as the
        // same log entry.
        logOnce("atlas:" + file, "Atlas \"%s\": refused (%s)", file.c_str(), error.c_str());
        return nullptr;
    }
    // Textures come last because parsing creates the pages they attach to. A missing picture does
    // not make the load fail.
    atlas->loadTextures(resourceDirectory(file));
    return atlas;
}

std::unique_ptr<Atlas> Atlas::createWithTexture(Texture2D* texture, const std::string& pageName) {
    std::unique_ptr<Atlas> atlas(new Atlas());
    atlas->pages_.push_back(AtlasPage{});
    atlas->pages_.back().name = pageName;
    // The page has no size yet, so it takes the texture's, which the regions added later are
    // measured against. No filter is marked as given, so the texture's sampling stays untouched.
    atlas->setPageTexture(0, texture);
    return atlas;
}

void Atlas::loadTextures(const std::string& directory) {
    for (size_t i = 0; i < pages_.size(); ++i) {
        // The cache logs a missing picture once and hands out its placeholder.
        setPageTexture(static_cast<int>(i), TextureCache::instance().addImage(directory + pages_[i].name));
    }
}

void Atlas::setPageTexture(int page, Texture2D* texture) {
    if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return;
    AtlasPage& p = pages_[static_cast<size_t>(page)];
    // Retaining before releasing matters when the same texture is set again: the other order could
    // drop its last reference before it is taken back.
    if (texture) texture->retain();
    if (p.texture) p.texture->release();
    p.texture = texture;
    if (texture && p.filterGiven) {
        // The magnification filter alone decides; minFilter is not consulted here.
        if (p.magFilter == AtlasFilter::Nearest) texture->setAliasTexParameters();
        else texture->setAntiAliasTexParameters();
    }
    // A page whose size the file leaves out takes its picture's size.
    if (texture && (p.width <= 0 || p.height <= 0)) {
        // A size that is already known stays, even if the texture measures differently.
        // Coordinates are fractions of the page, so a picture at half scale still lines up with
        // its regions.
        p.width = texture->getPixelsWide();
        p.height = texture->getPixelsHigh();
    }
    updateUVs(page);
}

} // namespace platform::skeleton
