/*
 * Swaps a sprite's texture once, at the start of a short interval action that otherwise only takes
 * up time.
 */
#include "TextureChange.h"

#include "platform/core/Log.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/Sprite.h"

TextureChange* TextureChange::create(const std::string& file) { return platform::createWith<TextureChange>(file); }

bool TextureChange::init(const std::string& file) {
    bool ok = initWithDuration(kDuration);
    if (ok) file_ = file;
    return ok;
}

TextureChange::~TextureChange() = default;

void TextureChange::startWithTarget(platform::Node* target) {
    // Runs before the sprite check, so the action is started as usual even on a target that can't
    // show the picture.
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<platform::Sprite*>(target);
    if (!sprite) {
        platform::log("TextureChange: \"%s\" needs a sprite to show it", file_.c_str());
        return;
    }
    sprite->setTexture(platform::TextureCache::instance().addImage(file_));
}

TextureChange* TextureChange::clone() const { return create(file_); }

// The old picture is not remembered, so the reverse sets the same one.
TextureChange* TextureChange::reverse() const { return clone(); }
