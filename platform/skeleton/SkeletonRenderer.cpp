/*
 * Builds a skeleton instance on loaded data and draws it as textured quads and triangles. Creation
 * from files goes through the JSON loader and then initWithData, which also serves data the caller
 * already has; the look-ups and pose calls pass to that instance and answer nothing before it
 * exists. On each draw the node's colour and opacity are combined with the skeleton's, then either
 * the named box is drawn for data that stands in for a file, or the slots are walked in draw
 * order. Poses are only read while drawing, so bone changes need updateWorldTransform first.
 */
#include "platform/skeleton/SkeletonRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/gfx/PixelFont.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/Texture2D.h"
#include "platform/skeleton/Attachment.h"
#include "platform/skeleton/SkeletonJson.h"

namespace platform::skeleton {
namespace {

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

BlendFunc blendOf(BlendMode mode) {
    // Textures hold premultiplied colour. The renderer draws normal and
    // additive; it reports the other two once and draws them as normal.
    switch (mode) {
    case BlendMode::Additive: return {BlendFactor::ONE, BlendFactor::ONE};
    case BlendMode::Multiply: return {BlendFactor::DST_COLOR, BlendFactor::ONE_MINUS_SRC_ALPHA};
    case BlendMode::Screen: return {BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_COLOR};
    case BlendMode::Normal: break;
    }
    return BlendFunc::ALPHA_PREMULTIPLIED;
}

// Null means there is nothing to draw: no region, no atlas, a page index outside the atlas, or a
// page without a texture. The draw loop skips the attachment in each case.
Texture2D* pageTexture(const SkeletonData& data, const AtlasRegion* region) {
    if (!region || !data.atlas) return nullptr;
    const auto& pages = data.atlas->pages();
    if (region->page < 0 || static_cast<size_t>(region->page) >= pages.size()) return nullptr;
    return pages[static_cast<size_t>(region->page)].texture;
}

// The stand-in's box: lines of at most kBoxChars characters.
constexpr int kBoxChars = 24, kBoxLines = 3, kBoxPad = 3, kBoxScale = 2;

} // namespace

Texture2D* SkeletonRenderer::standInTexture(const std::string& jsonFile) {
    // The map's references keep every box alive, so the raw pointer handed out stays valid and a
    // second call for the same name does no drawing.
    static std::map<std::string, RefPtr<Texture2D>> boxes;
    auto it = boxes.find(jsonFile);
    if (it != boxes.end()) return it->second.get();
    constexpr Color4B kFrame(40, 40, 40, 255), kFill(255, 250, 220, 255), kInk(20, 20, 20, 255);
    constexpr int kPitch = PixelFont::kHeight + 2;
    std::vector<std::string> lines = PixelFont::wrap(jsonFile, kBoxChars, kBoxLines);
    if (lines.empty()) lines.emplace_back("?");
    int textW = 0;
    for (const std::string& l : lines) textW = std::max(textW, PixelFont::width(l));
    // The 2 added is the one-pixel frame on both sides, and the 2 subtracted is the gap below the
    // last line. Two lines, the widest 40 pixels, give w = 40 + 6 + 2 = 48 and h = 2 * kPitch + 6.
    const int w = textW + 2 * kBoxPad + 2, h = static_cast<int>(lines.size()) * kPitch - 2 + 2 * kBoxPad + 2;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const Color4B& c = frame ? kFrame : kFill;
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    int y = 1 + kBoxPad;
    for (const std::string& l : lines) {
        // Centres each line by its own width: in a box 48 wide, a 40-pixel line starts at x = 4,
        // just inside the frame and padding.
        PixelFont::draw(px.data(), w, h, (w - PixelFont::width(l)) / 2, y, l, kInk);
        y += kPitch;
    }
    RefPtr<Texture2D> t(new Texture2D());
    // Gives up the reference that came with new, leaving the RefPtr to keep the texture alive.
    t->release();
    t->initWithData(px.data(), px.size(), Texture2D::PixelFormat::RGBA8888, w, h,
                    Size(static_cast<float>(w), static_cast<float>(h)));
    // Nearest-pixel sampling keeps the small letters sharp when the box is drawn enlarged.
    t->setAliasTexParameters();
    boxes[jsonFile] = t;
    return t.get();
}

SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto* node = new SkeletonRenderer();
    node->initWithJsonFile(jsonFile, atlasFile, scale);
    // The caller must retain the node or add it to a parent, or the autorelease pool frees it.
    node->autorelease();
    return node;
}

SkeletonRenderer* SkeletonRenderer::createWithData(SkeletonData* data, bool ownsData) {
    auto* node = new SkeletonRenderer();
    node->initWithData(data, ownsData);
    node->autorelease();
    return node;
}

SkeletonRenderer::SkeletonRenderer() = default;

SkeletonRenderer::~SkeletonRenderer() {
    // The instance is built on *data_, so it has to go before the data. Left to the member's own
    // destruction, it would outlive the delete below.
    skeleton_.reset();
    if (ownsData_) delete data_;
}

bool SkeletonRenderer::initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    // Ownership leaves the unique_ptr here and passes to the node through the true flag. The call
    // is virtual, so an override of initWithData also sees skeletons loaded from files.
    return initWithData(SkeletonJson::loadFiles(jsonFile, atlasFile, scale).release(), true);
}

bool SkeletonRenderer::initWithData(SkeletonData* data, bool ownsData) {
    if (!Node::init()) return false;
    if (!data) {
        data = new SkeletonData();
        // Nobody else knows of this replacement, so the node must delete it whatever the caller
        // passed.
        ownsData = true;
    }
    data_ = data;
    ownsData_ = ownsData;
    skeleton_ = std::make_unique<Skeleton>(*data_);
    return true;
}

Slot* SkeletonRenderer::findSlot(const std::string& name) { return skeleton_ ? skeleton_->findSlot(name) : nullptr; }
Bone* SkeletonRenderer::findBone(const std::string& name) { return skeleton_ ? skeleton_->findBone(name) : nullptr; }
bool SkeletonRenderer::setSkin(const std::string& name) { return skeleton_ && skeleton_->setSkin(name); }

bool SkeletonRenderer::setAttachment(const std::string& slot, const std::string& attachment) {
    return skeleton_ && skeleton_->setAttachment(slot, attachment);
}

void SkeletonRenderer::setToSetupPose() { if (skeleton_) skeleton_->setToSetupPose(); }
void SkeletonRenderer::setBonesToSetupPose() { if (skeleton_) skeleton_->setBonesToSetupPose(); }
void SkeletonRenderer::setSlotsToSetupPose() { if (skeleton_) skeleton_->setSlotsToSetupPose(); }
void SkeletonRenderer::updateWorldTransform() { if (skeleton_) skeleton_->updateWorldTransform(); }

std::vector<SkeletonRenderer::AnimationInfo> SkeletonRenderer::getAnimations() const {
    std::vector<AnimationInfo> out;
    if (!data_) return out;
    out.reserve(data_->animations.size());
    for (const auto& a : data_->animations) out.push_back({a->name(), a->duration()});
    return out;
}

Rect SkeletonRenderer::getBoundingBox() const {
    Rect local = skeleton_ ? skeleton_->getBounds() : Rect::ZERO;
    return getNodeToParentTransform().apply(local);
}

void SkeletonRenderer::draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) {
    (void)flags;
    if (!skeleton_) return;
    const Color3B& nodeColor = getDisplayedColor();
    const Color4F& sk = skeleton_->color;
    // The products stay floats until toByte, so rounding happens once, after the slot and
    // attachment colours are multiplied in.
    const float nr = nodeColor.r / 255.0f * sk.r, ng = nodeColor.g / 255.0f * sk.g, nb = nodeColor.b / 255.0f * sk.b;
    const float na = getDisplayedOpacity() / 255.0f * sk.a;
    if (na <= 0) return;

    if (data_ && !data_->standInFor.empty()) {
        TexturedQuad q;
        q.texture = standInTexture(data_->standInFor);
        const Size& s = q.texture->getContentSize();
        q.textureRect = Rect(0, 0, s.width, s.height);
        q.size = s;
        AffineTransform centred;
        // Scales about the corner, then shifts by half the drawn size: a box 48 wide covers 96
        // units, from -48 to 48.
        centred.a = centred.d = static_cast<float>(kBoxScale);
        centred.tx = -s.width * kBoxScale / 2;
        centred.ty = -s.height * kBoxScale / 2;
        // The sign of the determinant tells mirroring apart from rotation. A node scaled -1 by 1
        // gives 2 * -2 = -4 and is flipped; with both scales negative it is 4, a plain half turn,
        // and stays unflipped.
        q.transform = transform * centred;
        // A mirrored node (a negative x scale) still shows a name that reads.
        q.flipX = q.transform.a * q.transform.d - q.transform.b * q.transform.c < 0;
        q.color = Color3B(toByte(nr), toByte(ng), toByte(nb));
        q.opacity = toByte(na);
        renderer.drawQuad(q);
        return;
    }

    for (const Slot* slot : skeleton_->drawOrder()) {
        const Attachment* a = slot->attachment();
        if (!a) continue;
        const Color4F& sc = slot->color;
        if (sc.a <= 0) continue;
        BlendFunc blend = blendOf(slot->data().blendMode);

        if (a->type() == AttachmentType::Region) {
            const auto* region = static_cast<const RegionAttachment*>(a);
            Texture2D* texture = pageTexture(*data_, region->region);
            if (!texture) continue;
            const AtlasRegion& r = *region->region;
            float v[8];
            // Fills four x, y pairs in the skeleton's own space; the node's transform is applied
            // later.
            region->computeWorldVertices(slot->bone(), v);
            // The quad is the region's rectangle on its page, in texels; its
            // corners go to the attachment's corners. A region stored turned
            // a quarter counter-clockwise has the image's top-left corner at
            // the page rectangle's bottom-left.
            float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
            TexturedQuad q;
            q.texture = texture;
            q.textureRect = Rect(r.u * tw, r.v * th, (r.u2 - r.u) * tw, (r.v2 - r.v) * th);
            // Rounding removes the float error of the u and v products, so 63.9999 becomes 64
            // texels. Empty sizes are skipped because both are divisors below.
            float fw = std::round(q.textureRect.size.width), fh = std::round(q.textureRect.size.height);
            if (fw <= 0 || fh <= 0) continue;
            q.size = Size(fw, fh);
            // Corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
            int origin = r.rotate ? 1 : 0, alongX = r.rotate ? 0 : 3, alongY = r.rotate ? 2 : 1;
            // Three corners settle the affine map: (0, 0) goes to origin, (fw, 0) to alongX and
            // (0, fh) to alongY. With fw = 64, an origin at x = 10 and alongX at x = 42, a is 32 /
            // 64 = 0.5, and texel 64 lands on 42 again. For a turned region the quad's x axis runs
            // down the image's left side, from corner 1 to corner 0.
            AffineTransform local;
            local.tx = v[origin * 2];
            local.ty = v[origin * 2 + 1];
            local.a = (v[alongX * 2] - local.tx) / fw;
            local.b = (v[alongX * 2 + 1] - local.ty) / fw;
            local.c = (v[alongY * 2] - local.tx) / fh;
            local.d = (v[alongY * 2 + 1] - local.ty) / fh;
            q.transform = transform * local;
            const Color4F& ac = region->color;
            q.color = Color3B(toByte(nr * sc.r * ac.r), toByte(ng * sc.g * ac.g), toByte(nb * sc.b * ac.b));
            q.opacity = toByte(na * sc.a * ac.a);
            q.blend = blend;
            renderer.drawQuad(q);
        } else if (a->type() == AttachmentType::Mesh) {
            const auto* mesh = static_cast<const MeshAttachment*>(a);
            Texture2D* texture = pageTexture(*data_, mesh->region);
            if (!texture || mesh->triangles.empty()) continue;
            size_t n = static_cast<size_t>(mesh->vertexCount());
            // The scratch vectors are members so that their memory is reused from mesh to mesh and
            // frame to frame. They must be sized first, since computeWorldVertices writes through
            // a bare pointer.
            worldScratch_.resize(n * 2);
            mesh->computeWorldVertices(*skeleton_, *slot, worldScratch_.data());
            const Color4F& mc = mesh->color;
            Color4B color(toByte(nr * sc.r * mc.r), toByte(ng * sc.g * mc.g), toByte(nb * sc.b * mc.b),
                          toByte(na * sc.a * mc.a));
            vertexScratch_.resize(n);
            for (size_t i = 0; i < n; ++i) {
                vertexScratch_[i].position = Vec2(worldScratch_[i * 2], worldScratch_[i * 2 + 1]);
                vertexScratch_[i].texCoord = Vec2(mesh->uvs[i * 2], mesh->uvs[i * 2 + 1]);
                // Unlike a quad, a mesh carries its colour and opacity in every vertex.
                vertexScratch_[i].color = color;
            }
            TexturedTriangles t;
            t.texture = texture;
            // Points into scratch memory that the next mesh overwrites, so the renderer must be
            // finished with it when drawTriangles returns.
            t.vertices = vertexScratch_.data();
            t.vertexCount = n;
            t.indices = mesh->triangles.data();
            t.indexCount = mesh->triangles.size();
            // The vertices are already placed in skeleton space, so the node's transform is enough
            // here.
            t.transform = transform;
            t.blend = blend;
            renderer.drawTriangles(t);
        }
    }
}

} // namespace platform::skeleton
