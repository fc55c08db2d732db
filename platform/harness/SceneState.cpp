/*
 * Writes a scene tree as text and reduces that text, or a recorded list of audio events, to a
 * 64-bit number. A Describer walks down from the root, fills one Line per node and appends it
 * before going into the children, so a parent stands above its children. The scene hash is taken
 * from the finished text, while the audio hash is carried from one event's Line to the next.
 * Labels, their order and the number format all feed the hashes, so changing them changes the
 * results.
 */
#include "platform/harness/SceneState.h"

#include <cstdio>
#include <map>

#include "platform/audio/recording/AudioRecorder.h"
#include "platform/core/Node.h"
#include "platform/gfx/Texture2D.h"
#include "platform/gfx/TextureCache.h"
#include "platform/harness/Harness.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/Sprite.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/Slot.h"

namespace platform {

// Passing an earlier result as the seed continues that hash as if the bytes had been joined: "b"
// seeded with the hash of "a" equals the hash of "ab". With size 0 the pointer is never read and
// the seed comes back unchanged, which gives the callers below their start value.
uint64_t fnv1a(const void* data, size_t size, uint64_t seed) {
    uint64_t h = seed;
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

namespace {

// Every digit of a float or a double: two states that print alike are equal.
class Line {
public:
    Line& add(const char* label, double v) {
        char buf[48];
        // Seventeen significant digits tell any two different finite doubles apart: 0.1 prints as
        // 0.10000000000000001. Zero and negative zero print as 0 and -0, although they compare
        // equal. Longer output than the buffer holds would be cut, so labels must stay short.
        std::snprintf(buf, sizeof buf, " %s=%.17g", label, v);
        text_ += buf;
        return *this;
    }
    Line& add(const char* label, float v) { return add(label, static_cast<double>(v)); }
    Line& add(const char* label, long long v) {
        char buf[48];
        std::snprintf(buf, sizeof buf, " %s=%lld", label, v);
        text_ += buf;
        return *this;
    }
    Line& add(const char* label, int v) { return add(label, static_cast<long long>(v)); }
    Line& add(const char* label, size_t v) { return add(label, static_cast<long long>(v)); }
    // Text has to arrive as std::string: a bare char pointer would convert to bool and land here.
    Line& add(const char* label, bool v) { return add(label, static_cast<long long>(v ? 1 : 0)); }
    Line& add(const char* label, const std::string& v) {
        text_ += ' ';
        text_ += label;
        text_ += "=\"";
        text_ += v;
        text_ += '"';
        return *this;
    }
    // The second number gets an empty label, so the position (1, 2) reads " pos=1 =2".
    Line& add(const char* label, Vec2 v) { return add(label, v.x).add("", v.y); }
    Line& raw(const std::string& s) {
        text_ += s;
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

class Describer {
public:
    // Good for one run per object, since out_ is not cleared. A null root gives empty text.
    std::string run(const Node* root) {
        if (root) visit(root, 0);
        return out_;
    }

private:
    // A cached picture by its name (what the scene asked for, whatever the
    // platform draws for it); any other texture by its pixels.
    std::string pictureOf(const Texture2D* t) {
        if (!t) return "none";
        auto it = pictures_.find(t);
        if (it != pictures_.end()) return it->second;
        std::string id = TextureCache::instance().keyOf(t);
        if (id.empty()) {
            std::vector<uint8_t> px = t->readPixels(false);
            uint64_t h = fnv1a(px.data(), px.size());
            // The size joins the hash because a 2x8 and a 4x4 picture can have the same bytes.
            int size[2] = {t->getPixelsWide(), t->getPixelsHigh()};
            h = fnv1a(size, sizeof size, h);
            char buf[24];
            std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
            id = buf;
        }
        // Sprites that share a texture then cost one lookup or pixel read per run.
        pictures_[t] = id;
        return id;
    }

    static void describeEntry(Line& l, const skeleton::TrackEntry* e) {
        const skeleton::Animation* a = e->getAnimation();
        l.add("anim", a ? a->name() : std::string()).add("loop", e->getLoop()).add("t", e->getTrackTime());
    }

    void visit(const Node* n, int depth) {
        Line l;
        l.raw(std::string(static_cast<size_t>(depth) * 2, ' ') + Harness::className(n));
        l.add("tag", n->getTag()).add("name", n->getName()).add("z", n->getLocalZOrder());
        l.add("pos", n->getPosition()).add("anchor", n->getAnchorPoint());
        l.add("size", n->getContentSize().width).add("", n->getContentSize().height);
        l.add("scale", n->getScaleX()).add("", n->getScaleY());
        l.add("rot", n->getRotationSkewX()).add("", n->getRotationSkewY());
        l.add("skew", n->getSkewX()).add("", n->getSkewY());
        l.add("visible", n->isVisible()).add("opacity", static_cast<int>(n->getOpacity()));
        const Color3B& c = n->getColor();
        l.add("color", static_cast<int>(c.r)).add("", static_cast<int>(c.g)).add("", static_cast<int>(c.b));
        l.add("actions", n->getNumberOfRunningActions());

        // The three type tests are independent, so a node that passes several gets every matching
        // part.
        if (const auto* s = dynamic_cast<const Sprite*>(n)) {
            l.add("picture", pictureOf(s->getTexture()));
            const Rect& r = s->getTextureRect();
            l.add("rect", r.origin.x).add("", r.origin.y).add("", r.size.width).add("", r.size.height);
            l.add("flip", s->isFlippedX()).add("", s->isFlippedY());
        }
        if (const auto* k = dynamic_cast<const skeleton::SkeletonAnimation*>(n)) {
            auto* anim = const_cast<skeleton::SkeletonAnimation*>(k);
            if (skeleton::AnimationState* state = anim->getState()) {
                for (int t = 0; t < state->getTrackCount(); ++t) {
                    const skeleton::TrackEntry* e = state->getCurrent(t);
                    // An empty track adds no text, but the index is printed, so entries on tracks
                    // 0 and 2 differ from the same entries on 0 and 1.
                    if (!e) continue;
                    l.add("track", t);
                    describeEntry(l, e);
                    int queued = 0;
                    // One playing entry with two waiting gives two parts behind bars, then
                    // queued=2.
                    for (const skeleton::TrackEntry* q = e->getNext(); q; q = q->getNext(), ++queued) {
                        l.raw(" |");
                        describeEntry(l, q);
                    }
                    l.add("queued", queued);
                }
            }
            if (const skeleton::Skeleton* sk = k->getSkeleton()) {
                // Chained over the slots in order, so the result depends on which slot has which
                // colour. The raw float bytes are hashed, not printed digits.
                uint64_t slots = fnv1a(nullptr, 0);
                for (const skeleton::Slot& slot : sk->slots()) {
                    float rgba[4] = {slot.color.r, slot.color.g, slot.color.b, slot.color.a};
                    slots = fnv1a(rgba, sizeof rgba, slots);
                }
                l.add("slots", sk->slots().size());
                char buf[24];
                std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(slots));
                l.raw(" slotColours=").raw(buf);
            }
        }
        if (const auto* p = dynamic_cast<const ParticleSystem*>(n)) {
            l.add("active", p->isActive()).add("particles", p->getParticleCount()).add("elapsed", p->getElapsed());
        }
        out_ += l.text();
        out_ += '\n';
        for (const Node* child : n->sortedChildren()) visit(child, depth + 1);
    }

    std::string out_;
    std::map<const Texture2D*, std::string> pictures_;
};

} // namespace

std::string describeSceneState(const Node* root) { return Describer().run(root); }

uint64_t sceneStateHash(const Node* root) { return fnv1a(describeSceneState(root)); }

// Each event's line, closed by a newline, is hashed onto the result so far, which equals hashing
// the whole log as one text. An empty log gives the default seed.
uint64_t audioLogHash(const AudioRecorder& audio) {
    uint64_t h = fnv1a(nullptr, 0);
    for (const AudioEvent& e : audio.events()) {
        Line l;
        l.raw(AudioEvent::kindName(e.kind)).add("file", e.file).add("id", static_cast<long long>(e.id));
        l.add("loop", e.loop).add("volume", e.volume).add("time", e.time);
        h = fnv1a(l.text() + "\n", h);
    }
    return h;
}

} // namespace platform
