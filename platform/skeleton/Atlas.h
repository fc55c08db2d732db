#pragma once
// The text texture atlas that comes with every skeleton: one or more page
// images, each cut into named regions.
//
// Both the older layout (region lines "xy", "size", "orig", "offset") and the
// newer one ("bounds", "offsets", "rotate" in degrees) are read. Page images
// are looked up next to the atlas file; a page name may not leave that folder.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {
class Texture2D;
}

namespace platform::skeleton {

enum class AtlasFormat { Alpha, Intensity, LuminanceAlpha, RGB565, RGBA4444, RGB888, RGBA8888 };
enum class AtlasFilter { Nearest, Linear, MipMap, MipMapNearestNearest, MipMapLinearNearest, MipMapNearestLinear, MipMapLinearLinear };
enum class AtlasWrap { ClampToEdge, Repeat };

struct AtlasPage {
    std::string name;
    int width = 0, height = 0;  // 0 when the file does not say; the texture's size then counts
    AtlasFormat format = AtlasFormat::RGBA8888;
    AtlasFilter minFilter = AtlasFilter::Nearest, magFilter = AtlasFilter::Nearest;
    bool filterGiven = false;  // the file named a filter (else the texture keeps its sampling)
    AtlasWrap uWrap = AtlasWrap::ClampToEdge, vWrap = AtlasWrap::ClampToEdge;
    bool pma = false;
    Texture2D* texture = nullptr;  // held by the atlas once loaded
};

struct AtlasRegion {
    std::string name;
    int page = 0;  // index into Atlas::pages()
    // Where the packed image lies on its page, in page pixels (y down), and
    // its size before rotation.
    int x = 0, y = 0, width = 0, height = 0;
    // Whitespace stripped before packing: the offset of the packed image from
    // the original's bottom-left corner, and the original size.
    float offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
    int index = -1;
    // Stored on the page turned 90 degrees counter-clockwise.
    bool rotate = false;
    std::vector<int> splits, pads;
    // Texture coordinates of the page rectangle (v down), from the page size.
    float u = 0, v = 0, u2 = 0, v2 = 0;

    // Texture coordinates of the unrotated image's corners: bottom-left,
    // top-left, top-right, bottom-right.
    void cornerUVs(float out[8]) const;
    // Maps image-relative coordinates (s right, t down, 0 to 1) to the page.
    Vec2 mapUV(float s, float t) const;
};

class Atlas {
public:
    // Reads atlas text. Returns nullptr and fills `error` for a malformed or
    // unsafe file. No textures are loaded.
    static std::unique_ptr<Atlas> parse(std::string_view text, std::string* error);
    // Reads the atlas file through the file lookup and loads its pages through
    // the texture cache; nullptr (with one log line per file) when it cannot.
    static std::unique_ptr<Atlas> createFromFile(const std::string& file);
    // An atlas of one page and hand-made regions (tests, stand-ins).
    static std::unique_ptr<Atlas> createWithTexture(Texture2D* texture, const std::string& pageName);
    AtlasRegion& addRegion(const std::string& name, int x, int y, int width, int height, bool rotate = false);

    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    const AtlasRegion* findRegion(std::string_view name) const;
    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }

    // Loads every page image from `directory` (may be empty) through the
    // texture cache; a missing page gets the cache's stand-in. Updates the
    // texture coordinates from the loaded sizes where the file gave none.
    void loadTextures(const std::string& directory);
    void setPageTexture(int page, Texture2D* texture);

    static constexpr size_t kMaxTextBytes = 16u << 20;
    static constexpr size_t kMaxPages = 256;
    static constexpr size_t kMaxRegions = 65536;
    static constexpr int kMaxPageSize = 65536;

private:
    Atlas() = default;
    void updateUVs(int page);

    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    std::map<std::string, size_t, std::less<>> regionIndex_;  // first region of each name
};

} // namespace platform::skeleton
