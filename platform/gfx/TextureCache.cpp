#include "platform/gfx/TextureCache.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/LaunchReset.h"
#include "platform/core/Log.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/PixelFont.h"
#include "platform/gfx/Texture2D.h"

namespace platform {

namespace {
// A new run loads its pictures afresh (a test's picture of a name is not the last test's).
const ResetHook kForgetPictures("texture cache", [] { TextureCache::instance().removeAllTextures(); });
} // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::createPlaceholder(const std::string& name) {
    // The name's hash picks a hue; cells alternate it with a pale tone of it.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    float hue = static_cast<float>(h % 360u) / 60.0f;
    float f = hue - std::floor(hue);
    float rgb[3];
    switch (static_cast<int>(hue) % 6) {
    case 0: rgb[0] = 1; rgb[1] = f; rgb[2] = 0; break;
    case 1: rgb[0] = 1 - f; rgb[1] = 1; rgb[2] = 0; break;
    case 2: rgb[0] = 0; rgb[1] = 1; rgb[2] = f; break;
    case 3: rgb[0] = 0; rgb[1] = 1 - f; rgb[2] = 1; break;
    case 4: rgb[0] = f; rgb[1] = 0; rgb[2] = 1; break;
    default: rgb[0] = 1; rgb[1] = 0; rgb[2] = 1 - f; break;
    }
    const int n = kPlaceholderSize, cell = 8;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            bool dark = ((x / cell) + (y / cell)) % 2 == 0;
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(std::lround((dark ? 0.25f + 0.75f * rgb[k] : 0.8f + 0.2f * rgb[k]) * 255));
            p[3] = 255;
        }
    }
    // The name, line by line on a pale band one pixel wider than the text all
    // round, the block of lines centred in the box.
    constexpr int kMargin = 2, kPitch = PixelFont::kHeight + 2;
    constexpr Color4B kInk(20, 20, 20, 255), kBand(245, 245, 245, 255);
    const std::vector<std::string> lines =
        PixelFont::wrap(name, (n - 2 * kMargin + 1) / PixelFont::kAdvance, (n - kMargin) / kPitch);
    int top = (n - static_cast<int>(lines.size()) * kPitch) / 2;
    for (const std::string& line : lines) {
        int w = PixelFont::width(line);
        int left = (n - w) / 2;
        for (int y = top; y < top + kPitch; ++y)
            for (int x = left - 1; x <= left + w; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
                p[0] = kBand.r;
                p[1] = kBand.g;
                p[2] = kBand.b;
                p[3] = kBand.a;
            }
        PixelFont::draw(px.data(), n, n, left, top + 1, line, kInk);
        top += kPitch;
    }
    auto* t = new Texture2D();
    t->initWithData(px.data(), px.size(), Texture2D::PixelFormat::RGBA8888, n, n,
                    Size(static_cast<float>(n), static_cast<float>(n)));
    t->setAliasTexParameters();  // the name stays crisp on a scaled sprite
    return t;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.texture.get();
    Entry e;
    RefPtr<Image> image(new Image());
    image->release();
    if (!name.empty() && image->initWithImageFile(name)) {
        RefPtr<Texture2D> t(new Texture2D());
        t->release();
        if (t->initWithImage(image.get())) e.texture = t;
    } else if (name.empty()) {
        logOnce("image:", "Image: a picture without a name was asked for");
    }
    if (!e.texture) {
        Texture2D* p = createPlaceholder(name);
        e.texture = p;
        p->release();
        e.placeholder = true;
    }
    Texture2D* result = e.texture.get();
    textures_[name] = std::move(e);
    return result;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.texture.get();
    if (!image || !image->getData()) return nullptr;
    RefPtr<Texture2D> t(new Texture2D());
    t->release();
    if (!t->initWithImage(image)) return nullptr;
    Entry e;
    e.texture = t;
    textures_[key] = std::move(e);
    return t.get();
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

bool TextureCache::isPlaceholder(const Texture2D* texture) const {
    for (const auto& [k, e] : textures_)
        if (e.texture.get() == texture) return e.placeholder;
    return false;
}

std::string TextureCache::keyOf(const Texture2D* texture) const {
    for (const auto& [k, e] : textures_)
        if (e.texture.get() == texture) return k;
    return {};
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.texture.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.texture->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { textures_.clear(); }

} // namespace platform
