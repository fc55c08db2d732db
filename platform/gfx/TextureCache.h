#pragma once
// Every picture file loaded once and shared: the texture cache keeps one
// texture per name for the life of the process (or until removed).
//
// A missing or unreadable picture is logged once per name and stands in as a
// placeholder: a 64 x 64 checker in a colour derived from the name, with the
// name written across its middle in the built-in font (dark capitals on a
// pale band, wrapped inside the box, at most six lines of ten), so that a
// screenshot shows which picture stands where. The placeholder is made once
// per name, when the name is first asked for, and cached like any texture.
#include <map>
#include <string>

#include "platform/core/Ref.h"

namespace platform {

class Image;
class Texture2D;

class TextureCache {
public:
    static constexpr int kPlaceholderSize = 64;

    static TextureCache& instance();

    // The texture of the picture `name`; never null (the placeholder stands in).
    Texture2D* addImage(const std::string& name);
    // A texture made of `image`, cached under `key`; the cached one if the key
    // is known. Null for an empty image.
    Texture2D* addImage(Image* image, const std::string& key);
    // The cached texture or null; never loads.
    Texture2D* getTextureForKey(const std::string& key) const;
    bool isPlaceholder(const Texture2D* texture) const;
    // The key a cached texture is held under (its picture's name); "" for a
    // texture the cache does not hold.
    std::string keyOf(const Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

    // A new placeholder texture (one reference, the caller's).
    static Texture2D* createPlaceholder(const std::string& name);

private:
    struct Entry {
        RefPtr<Texture2D> texture;
        bool placeholder = false;
    };
    std::map<std::string, Entry> textures_;
};

} // namespace platform
