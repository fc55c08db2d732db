/*
 * Turns skeleton JSON text into SkeletonData, checking values as they are read and refusing the
 * file at the first fault. A Loader takes the sections in dependency order, and its name maps
 * carry bone and slot indices from one section to the next. Reading steps return false once an
 * error is recorded, which ends the chain in load. Linked meshes are queued while skins are read
 * and filled in afterwards. The file-level functions wrap this reader and give back an empty
 * skeleton, marked with the file's name, when a file cannot be used.
 */
#include "platform/skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/skeleton/JsonDocument.h"
#include "platform/skeleton/SkeletonFiles.h"

namespace platform::skeleton {
namespace {

using Names = std::unordered_map<std::string_view, int>;

// A linked mesh met while reading skins, whose geometry comes from a parent that may be read later
// or sit in another skin. The mesh pointer does not own: the mesh itself moves into its skin, and
// moving its unique_ptr leaves the address unchanged.
struct PendingLink {
    MeshAttachment* mesh;
    std::string skin;
    int slot;
    std::string parent;
    bool inheritDeform;
};

// Holds the state of a single load. The name maps, links and counters are not reset, so each file
// needs a new Loader. The data, error and warnings belong to the caller and must outlive it.
class Loader {
public:
    Loader(SkeletonData& data, const Atlas* atlas, float scale, std::string& error, std::vector<std::string>& warnings)
        : data_(data), atlas_(atlas), scale_(scale), error_(error), warnings_(warnings) {}

    bool load(JsonValue root) {
        if (!root.isObject()) return fail("the file is not a JSON object");
        // Each section relies on the earlier ones: slots need bone indices, skins need slot
        // indices, and event keys need the event definitions. Linking must follow all skins, and
        // must precede the animations because deform timelines take their frame size from the
        // finished mesh vertices.
        return header(root.get("skeleton")) && bones(root.get("bones")) && slots(root.get("slots")) &&
               ik(root.get("ik")) && transformConstraints(root.get("transform")) && pathConstraints(root.get("path")) &&
               skins(root.get("skins")) && linkMeshes() && events(root.get("events")) &&
               animations(root.get("animations")) && notApplied();
    }

private:
    // --- reporting -------------------------------------------------------
    bool fail(const std::string& what) {
        // The first message is kept because it is the most exact. When a draw order offset is not
        // an integer, for instance, the integer read reports the field and the caller's later "bad
        // offset" is discarded.
        if (error_.empty()) error_ = what;
        return false;
    }
    bool wrongType(std::string_view where, const char* key, const char* type) {
        return fail(std::string(where) + ": \"" + key + "\" is not " + type);
    }
    void warnOnce(const std::string& what) {
        // The insert reports whether the text is new, so a region used by many attachments
        // produces one warning.
        if (warned_.insert(what).second) warnings_.push_back(what);
    }
    bool spend(size_t values) {
        // The limit is compared with what is left, since adding first could overflow. The spent
        // total stays within the limit, so the subtraction cannot wrap. With a limit of 100 and 90
        // spent, 10 more pass and 11 are refused.
        if (values > SkeletonJson::kMaxExpandedValues - expanded_) return fail("the file expands beyond the size limit");
        expanded_ += values;
        return true;
    }

    // --- typed reads: a missing member (or null) takes the default, any other
    // type refuses the file ------------------------------------------------
    bool num(JsonValue obj, const char* key, float& out, float def, std::string_view where) {
        JsonValue v = obj.get(key);
        if (!v.exists() || v.isNull()) { out = def; return true; }
        if (!v.isNumber()) return wrongType(where, key, "a number");
        return toFloat(v.asNumber(), out, where, key);
    }
    bool toFloat(double d, float& out, std::string_view where, const char* key) {
        // The range is tested while the value is still a double, because converting one beyond the
        // float range is undefined. The bound lies a little under the largest float, about 3.4e38,
        // so 1e39 is refused.
        if (std::fabs(d) > 3.0e38) return fail(std::string(where) + ": \"" + key + "\" is out of range");
        out = static_cast<float>(d);
        return true;
    }
    bool time(JsonValue obj, double& out, std::string_view where) {
        JsonValue v = obj.get("time");
        if (!v.exists() || v.isNull()) { out = 0; return true; }
        if (!v.isNumber()) return wrongType(where, "time", "a number");
        out = v.asNumber();
        // Times stay doubles and must lie between 0 and 1e7, both included. Whether they ascend is
        // checked in keys, which knows the previous key.
        if (out < 0 || out > 1e7) return fail(std::string(where) + ": key time out of range");
        return true;
    }
    bool integer(JsonValue obj, const char* key, int& out, int def, std::string_view where) {
        JsonValue v = obj.get(key);
        if (!v.exists() || v.isNull()) { out = def; return true; }
        double d = v.asNumber();
        // The type test comes first in the condition, so whatever asNumber gives for another type
        // is not used. 2.0 passes and 2.5 does not, and the bound of 1e9 keeps the cast within a
        // 32-bit int.
        if (!v.isNumber() || d != std::floor(d) || std::fabs(d) > 1e9) return wrongType(where, key, "an integer");
        out = static_cast<int>(d);
        return true;
    }
    bool boolean(JsonValue obj, const char* key, bool& out, bool def, std::string_view where) {
        JsonValue v = obj.get(key);
        if (!v.exists() || v.isNull()) { out = def; return true; }
        if (!v.isBool()) return wrongType(where, key, "true or false");
        out = v.asBool();
        return true;
    }
    bool str(JsonValue obj, const char* key, std::string_view& out, std::string_view def, std::string_view where) {
        JsonValue v = obj.get(key);
        if (!v.exists() || v.isNull()) { out = def; return true; }
        if (!v.isString()) return wrongType(where, key, "a string");
        out = v.asString();
        return true;
    }
    bool requiredName(JsonValue obj, std::string_view& out, std::string_view where) {
        JsonValue v = obj.get("name");
        // Unlike the optional reads, this one takes no default: an absent, null, non-string or
        // empty name refuses the file. Later lookups rely on it, since an empty reference can then
        // match no bone or slot.
        if (!v.isString() || v.asString().empty()) return fail(std::string(where) + ": missing name");
        out = v.asString();
        return true;
    }
    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // "rrggbbaa" (or "rrggbb": opaque).
    bool color(JsonValue obj, const char* key, Color4F& out, Color4F def, std::string_view where) {
        JsonValue v = obj.get(key);
        if (!v.exists() || v.isNull()) { out = def; return true; }
        std::string_view s = v.asString();
        if (!v.isString() || (s.size() != 8 && s.size() != 6)) return wrongType(where, key, "a colour");
        // Starting from opaque white lets a six-digit colour leave alpha at 1. "ff8000" fills
        // three channels with 255, 128 and 0 over 255, which gives about 1, 0.502 and 0.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < s.size() / 2; ++i) {
            int hi = hex(s[i * 2]), lo = hex(s[i * 2 + 1]);
            if (hi < 0 || lo < 0) return wrongType(where, key, "a colour");
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color4F(c[0], c[1], c[2], c[3]);
        return true;
    }
    // Replaces the content of out with the scaled numbers. The product is formed as a double and
    // range-checked after scaling, so a large scale cannot slip an infinity in. An absent member
    // counts as a wrong type here, so callers with optional arrays test for existence first.
    bool floats(JsonValue arr, std::vector<float>& out, float scale, std::string_view where, const char* key) {
        if (!arr.isArray()) return wrongType(where, key, "an array");
        out.clear();
        out.reserve(arr.size());
        for (JsonValue v : arr) {
            if (!v.isNumber()) return wrongType(where, key, "an array of numbers");
            float f;
            if (!toFloat(v.asNumber() * scale, f, where, key)) return false;
            out.push_back(f);
        }
        return true;
    }
    // Runs the callback on each entry of a section that may be absent or null. A false from the
    // callback ends the walk and is passed on without a message, as the callback has already
    // reported its reason.
    template <typename T>
    bool optionalArray(JsonValue v, const char* what, T&& each) {
        if (!v.exists() || v.isNull()) return true;
        if (!v.isArray()) return fail(std::string("\"") + what + "\" is not an array");
        for (JsonValue e : v) {
            if (!e.isObject()) return fail(std::string("an entry of \"") + what + "\" is not an object");
            if (!each(e)) return false;
        }
        return true;
    }

    int lookup(const Names& names, std::string_view name) const {
        auto it = names.find(name);
        return it == names.end() ? -1 : it->second;
    }

    // --- header ----------------------------------------------------------
    bool header(JsonValue h) {
        if (!h.exists() || h.isNull()) return true;
        if (!h.isObject()) return fail("\"skeleton\" is not an object");
        std::string_view s;
        if (!str(h, "hash", s, "", "skeleton")) return false;
        data_.hash = std::string(s);
        if (!str(h, "spine", s, "", "skeleton")) return false;
        data_.version = std::string(s);
        if (!data_.version.empty()) {
            // The text before the first dot must be exactly "3". "3.8.95" passes, "30.1" yields
            // "30" and is refused, and a version without a dot is compared whole. A file that
            // states no version is accepted.
            size_t dot = data_.version.find('.');
            std::string major = data_.version.substr(0, dot);
            if (major != "3") return fail("version " + data_.version + " is not a 3.x export");
        }
        if (!str(h, "images", s, "", "skeleton")) return false;
        data_.images = std::string(s);
        return num(h, "x", data_.x, 0, "skeleton") && num(h, "y", data_.y, 0, "skeleton") &&
               num(h, "width", data_.width, 0, "skeleton") && num(h, "height", data_.height, 0, "skeleton") &&
               num(h, "fps", data_.fps, 30, "skeleton");
    }

    // --- bones and slots -------------------------------------------------
    bool bones(JsonValue list) {
        // The count is checked before any entry is read, so an oversized list is refused without
        // building its bones.
        if (list.exists() && list.size() > SkeletonJson::kMaxBones) return fail("too many bones");
        return optionalArray(list, "bones", [&](JsonValue b) {
            BoneData bd;
            std::string_view name, parent, mode;
            std::string where = "bone";
            if (!requiredName(b, name, where)) return false;
            where = "bone \"" + std::string(name) + "\"";
            if (lookup(boneNames_, name) >= 0) return fail(where + " appears twice");
            if (!str(b, "parent", parent, "", where)) return false;
            if (!parent.empty()) {
                // The map holds only the bones read so far, so a bone naming itself or a later one
                // fails. That rules out cycles and guarantees parents come first, which the
                // Skeleton constructor and its world transform pass depend on.
                bd.parent = lookup(boneNames_, parent);
                if (bd.parent < 0) return fail(where + ": parent \"" + std::string(parent) + "\" is not an earlier bone");
            }
            if (!num(b, "length", bd.length, 0, where) || !num(b, "x", bd.x, 0, where) || !num(b, "y", bd.y, 0, where) ||
                !num(b, "rotation", bd.rotation, 0, where) || !num(b, "scaleX", bd.scaleX, 1, where) ||
                !num(b, "scaleY", bd.scaleY, 1, where) || !num(b, "shearX", bd.shearX, 0, where) ||
                !num(b, "shearY", bd.shearY, 0, where) || !str(b, "transform", mode, "normal", where)) {
                return false;
            }
            // Only distances are scaled. Rotation and shear are angles and scaleX and scaleY are
            // ratios, so they keep the file's values.
            bd.length *= scale_;
            bd.x *= scale_;
            bd.y *= scale_;
            static const std::pair<const char*, TransformMode> kModes[] = {
                {"normal", TransformMode::Normal},
                {"onlyTranslation", TransformMode::OnlyTranslation},
                {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
                {"noScale", TransformMode::NoScale},
                {"noScaleOrReflection", TransformMode::NoScaleOrReflection}};
            bool known = false;
            for (auto& [n, m] : kModes) {
                if (mode == n) { bd.transformMode = m; known = true; }
            }
            if (!known) return fail(where + ": unknown transform \"" + std::string(mode) + "\"");
            // Early 3.x files say which parts are inherited instead.
            bool inheritRotation, inheritScale;
            if (!boolean(b, "inheritRotation", inheritRotation, true, where) ||
                !boolean(b, "inheritScale", inheritScale, true, where)) {
                return false;
            }
            // These flags default to true, and with both true no branch runs and the mode read
            // from "transform" stands. A false flag overrides that mode: rotation alone gives
            // NoRotationOrReflection, scale alone NoScale, and both together OnlyTranslation.
            if (!inheritRotation && !inheritScale) bd.transformMode = TransformMode::OnlyTranslation;
            else if (!inheritRotation) bd.transformMode = TransformMode::NoRotationOrReflection;
            else if (!inheritScale) bd.transformMode = TransformMode::NoScale;
            // The size before the push is the position this bone will take, so the first gets 0.
            // The map and the list must grow together, because later sections use the map's value
            // directly as an index into the list.
            bd.index = static_cast<int>(data_.bones.size());
            bd.name = std::string(name);
            boneNames_.emplace(name, bd.index);
            data_.bones.push_back(std::move(bd));
            return true;
        });
    }

    bool slots(JsonValue list) {
        if (list.exists() && list.size() > SkeletonJson::kMaxSlots) return fail("too many slots");
        return optionalArray(list, "slots", [&](JsonValue s) {
            SlotData sd;
            std::string_view name, bone, attachment, blend;
            std::string where = "slot";
            if (!requiredName(s, name, where)) return false;
            where = "slot \"" + std::string(name) + "\"";
            if (lookup(slotNames_, name) >= 0) return fail(where + " appears twice");
            if (!str(s, "bone", bone, "", where)) return false;
            // An absent "bone" reads as an empty name, which no bone can have, so it is refused by
            // the same test as an unknown one.
            sd.bone = lookup(boneNames_, bone);
            if (sd.bone < 0) return fail(where + ": bone \"" + std::string(bone) + "\" does not exist");
            if (!color(s, "color", sd.color, Color4F(1, 1, 1, 1), where)) return false;
            // Presence is tested separately because the colour read returns its default for an
            // absent member, which would look the same as a slot that really asks for black.
            JsonValue dark = s.get("dark");
            if (dark.exists() && !dark.isNull()) {
                sd.hasDarkColor = true;
                if (!color(s, "dark", sd.darkColor, Color4F(0, 0, 0, 1), where)) return false;
            }
            if (!str(s, "attachment", attachment, "", where) || !str(s, "blend", blend, "normal", where)) return false;
            if (blend == "normal") sd.blendMode = BlendMode::Normal;
            else if (blend == "additive") sd.blendMode = BlendMode::Additive;
            else if (blend == "multiply") sd.blendMode = BlendMode::Multiply;
            else if (blend == "screen") sd.blendMode = BlendMode::Screen;
            else return fail(where + ": unknown blend \"" + std::string(blend) + "\"");
            sd.index = static_cast<int>(data_.slots.size());
            sd.name = std::string(name);
            // The attachment name is stored unchecked because skins are read after slots. A
            // Skeleton resolves it when it takes the setup pose, and shows nothing in the slot if
            // neither its skin nor the default skin has it.
            sd.attachmentName = std::string(attachment);
            slotNames_.emplace(name, sd.index);
            data_.slots.push_back(std::move(sd));
            return true;
        });
    }

    // --- constraints -----------------------------------------------------
    bool boneList(JsonValue obj, std::vector<int>& out, std::string_view where) {
        JsonValue list = obj.get("bones");
        // An absent or empty list is refused, so every constraint that is kept has at least one
        // bone. Indices are appended in file order, which the IK check on parent and child relies
        // on.
        if (!list.isArray() || list.size() == 0) return fail(std::string(where) + ": \"bones\" is not a list of bones");
        if (list.size() > SkeletonJson::kMaxBones) return fail(std::string(where) + ": too many bones");
        for (JsonValue b : list) {
            // An entry that is not a string takes the same path as an unknown name.
            int i = b.isString() ? lookup(boneNames_, b.asString()) : -1;
            if (i < 0) return fail(std::string(where) + ": unknown bone in \"bones\"");
            out.push_back(i);
        }
        return true;
    }

    bool ik(JsonValue list) {
        if (list.exists() && list.size() > SkeletonJson::kMaxConstraints) return fail("too many IK constraints");
        return optionalArray(list, "ik", [&](JsonValue c) {
            IkConstraintData d;
            std::string_view name, target;
            std::string where = "IK constraint";
            if (!requiredName(c, name, where)) return false;
            where = "IK constraint \"" + std::string(name) + "\"";
            if (!integer(c, "order", d.order, 0, where) || !boneList(c, d.bones, where) ||
                !str(c, "target", target, "", where)) {
                return false;
            }
            if (d.bones.size() > 2) return fail(where + ": more than two bones");
            // A two-bone chain must run from parent to direct child. For bones 4 and 5, bone 5
            // must have 4 as its parent; the reverse order or a bone in between is refused.
            if (d.bones.size() == 2 && data_.bones[static_cast<size_t>(d.bones[1])].parent != d.bones[0]) {
                return fail(where + ": the second bone is not a child of the first");
            }
            d.target = lookup(boneNames_, target);
            if (d.target < 0) return fail(where + ": unknown target");
            // A target inside the chain would be moved by the very solve that tries to reach it.
            if (std::find(d.bones.begin(), d.bones.end(), d.target) != d.bones.end()) {
                return fail(where + ": the target is one of its bones");
            }
            if (!num(c, "mix", d.mix, 1, where) || !num(c, "softness", d.softness, 0, where) ||
                !boolean(c, "bendPositive", d.bendPositive, true, where) ||
                !boolean(c, "compress", d.compress, false, where) || !boolean(c, "stretch", d.stretch, false, where) ||
                !boolean(c, "uniform", d.uniform, false, where)) {
                return false;
            }
            // Softness is a distance and scales with the skeleton, while mix is a ratio and does
            // not.
            d.softness *= scale_;
            d.name = std::string(name);
            data_.ikConstraints.push_back(std::move(d));
            return true;
        });
    }

    bool transformConstraints(JsonValue list) {
        if (list.exists() && list.size() > SkeletonJson::kMaxConstraints) return fail("too many transform constraints");
        return optionalArray(list, "transform", [&](JsonValue c) {
            TransformConstraintData d;
            std::string_view name, target;
            std::string where = "transform constraint";
            if (!requiredName(c, name, where)) return false;
            where = "transform constraint \"" + std::string(name) + "\"";
            if (!integer(c, "order", d.order, 0, where) || !boneList(c, d.bones, where) ||
                !str(c, "target", target, "", where)) {
                return false;
            }
            d.target = lookup(boneNames_, target);
            if (d.target < 0) return fail(where + ": unknown target");
            d.name = std::string(name);
            // The constraint is kept although nothing here applies it: animation timelines are
            // checked against its name, and notApplied counts it for the warning.
            data_.transformConstraints.push_back(std::move(d));
            return true;
        });
    }

    bool pathConstraints(JsonValue list) {
        if (list.exists() && list.size() > SkeletonJson::kMaxConstraints) return fail("too many path constraints");
        return optionalArray(list, "path", [&](JsonValue c) {
            PathConstraintData d;
            std::string_view name, target;
            std::string where = "path constraint";
            if (!requiredName(c, name, where)) return false;
            where = "path constraint \"" + std::string(name) + "\"";
            if (!integer(c, "order", d.order, 0, where) || !boneList(c, d.bones, where) ||
                !str(c, "target", target, "", where)) {
                return false;
            }
            // The target of a path constraint is a slot rather than a bone, since a path is an
            // attachment shown in a slot. It is therefore looked up among the slot names.
            d.targetSlot = lookup(slotNames_, target);
            if (d.targetSlot < 0) return fail(where + ": unknown target slot");
            d.name = std::string(name);
            data_.pathConstraints.push_back(std::move(d));
            return true;
        });
    }

    // --- skins and attachments -------------------------------------------
    bool skins(JsonValue v) {
        if (!v.exists() || v.isNull()) return true;
        if (v.size() > SkeletonJson::kMaxSkins) return fail("too many skins");
        if (v.isArray()) {
            // 3.8: a list of {name, attachments}.
            for (JsonValue s : v) {
                std::string_view name;
                if (!s.isObject() || !requiredName(s, name, "skin")) return fail("a skin is not an object with a name");
                // A skin without attachments is still added, so it can be selected and referred to
                // by name. The empty JsonValue makes skin() skip the slot walk.
                JsonValue attachments = s.get("attachments");
                if (!skin(name, attachments.exists() ? attachments : JsonValue())) return false;
            }
            return true;
        }
        if (!v.isObject()) return fail("\"skins\" is neither a list nor an object");
        // Earlier 3.x: skin name -> slots.
        for (JsonValue s : v) {
            // In this layout the member key is the skin's name, so requiredName cannot be used and
            // the empty name is refused here.
            if (s.key().empty()) return fail("a skin has no name");
            if (!skin(s.key(), s)) return false;
        }
        return true;
    }

    bool skin(std::string_view name, JsonValue slotsObj) {
        // A skin enters data_.skins only once it is complete, so this search sees the earlier
        // skins and not the one being read.
        if (data_.findSkin(name)) return fail("skin \"" + std::string(name) + "\" appears twice");
        auto skin = std::make_unique<Skin>(std::string(name));
        if (slotsObj.exists() && !slotsObj.isNull()) {
            if (!slotsObj.isObject()) return fail("skin \"" + std::string(name) + "\": attachments are not an object");
            for (JsonValue slotEntry : slotsObj) {
                int slot = lookup(slotNames_, slotEntry.key());
                std::string where = "skin \"" + std::string(name) + "\"";
                if (slot < 0) return fail(where + ": unknown slot \"" + std::string(slotEntry.key()) + "\"");
                if (!slotEntry.isObject()) return fail(where + ": slot entry is not an object");
                for (JsonValue att : slotEntry) {
                    // The counter runs over all skins of the file rather than per skin or slot.
                    // The 262144th attachment still passes and the next one is refused.
                    if (++attachmentCount_ > 262144) return fail("too many attachments");
                    if (!att.isObject()) return fail(where + ": attachment is not an object");
                    // Names need to be unique only within one slot of one skin. The same key may
                    // appear in another slot or another skin, and skin switching depends on the
                    // latter.
                    if (skin->getAttachment(slot, att.key())) {
                        return fail(where + ": attachment \"" + std::string(att.key()) + "\" appears twice");
                    }
                    std::unique_ptr<Attachment> a;
                    if (!attachment(att, std::string(att.key()), slot, a)) return false;
                    skin->addAttachment(slot, std::string(att.key()), std::move(a));
                }
            }
        }
        // The raw pointer is taken before the move. Ownership then passes to the list while the
        // skin stays at the same address, so defaultSkin remains valid as the list grows.
        if (name == "default") data_.defaultSkin = skin.get();
        data_.skins.push_back(std::move(skin));
        return true;
    }

    // Finds the atlas region for an attachment. Without an atlas it returns null silently; with
    // one, an unknown path adds a warning and also returns null. In both cases loading goes on and
    // the attachment is kept without a region.
    const AtlasRegion* region(std::string_view path) {
        if (!atlas_) return nullptr;
        const AtlasRegion* r = atlas_->findRegion(path);
        if (!r) warnOnce("region \"" + std::string(path) + "\" is not in the atlas");
        return r;
    }

    // Reads "vertices" for `count` vertices: x, y pairs when there are exactly
    // 2 * count numbers, else the weighted form.
    bool vertices(JsonValue obj, size_t count, VertexAttachment& out, const std::string& where) {
        JsonValue arr = obj.get("vertices");
        if (!arr.isArray()) return wrongType(where, "vertices", "an array");
        if (count > SkeletonJson::kMaxMeshVertices) return fail(where + ": too many vertices");
        out.worldVerticesLength = static_cast<int>(count * 2);
        if (arr.size() == count * 2) return floats(arr, out.vertices, scale_, where, "vertices");
        std::vector<float> raw;
        // The weighted form mixes counts, bone indices and weights with coordinates, so it is read
        // at scale 1. The scale is applied below to the x and y values alone.
        if (!floats(arr, raw, 1, where, "vertices")) return false;
        out.bones.reserve(count * 3);
        out.vertices.reserve(raw.size());
        size_t i = 0, n = raw.size(), made = 0;
        const size_t boneCount = data_.bones.size();
        // Each vertex is a count followed by that many groups of bone, x, y and weight. At scale 1
        // the numbers 2, 0, 10, 0, 0.5, 1, -10, 0, 0.5 make one vertex: bones receives 2, 0, 1 and
        // vertices receives 10, 0, 0.5, -10, 0, 0.5.
        while (i < n) {
            float fc = raw[i++];
            if (fc != std::floor(fc) || fc < 1 || fc > static_cast<float>(SkeletonJson::kMaxWeightsPerVertex)) {
                return fail(where + ": bad weight count");
            }
            size_t weights = static_cast<size_t>(fc);
            // This guarantees four numbers for every weight of the vertex, so the inner loop can
            // advance without testing the end again.
            if (n - i < weights * 4) return fail(where + ": weighted vertices end early");
            out.bones.push_back(static_cast<int>(weights));
            float sum = 0;
            for (size_t k = 0; k < weights; ++k) {
                float fb = raw[i++];
                // The index is checked as a float before the cast, so a fraction, a negative value
                // or an index past the last bone cannot reach the bones list.
                if (fb != std::floor(fb) || fb < 0 || fb >= static_cast<float>(boneCount)) {
                    return fail(where + ": weight on a bone that does not exist");
                }
                out.bones.push_back(static_cast<int>(fb));
                out.vertices.push_back(raw[i++] * scale_);
                out.vertices.push_back(raw[i++] * scale_);
                float w = raw[i++];
                if (w < 0 || w > 1.0001f) return fail(where + ": weight out of range");
                out.vertices.push_back(w);
                sum += w;
            }
            // The tolerance allows for rounded exports: three weights of 0.333 sum to 0.999 and
            // pass, while 0.5 and 0.4 sum to 0.9 and are refused.
            if (std::fabs(sum - 1) > 0.01f) return fail(where + ": weights do not add up to one");
            ++made;
        }
        // The vertices found must equal the count the caller derived, since worldVerticesLength
        // was set from that count and sizes the buffers for world positions.
        if (made != count) return fail(where + ": vertex count does not match");
        // The raw numbers were in range, but the multiplication by the scale happened in float and
        // may have produced an infinity, as 3e38 times 2 would.
        for (float v : out.vertices) {
            if (!std::isfinite(v)) return fail(where + ": vertex out of range");
        }
        return true;
    }

    bool vertexCount(JsonValue obj, size_t& out, const std::string& where) {
        int n;
        if (!integer(obj, "vertexCount", n, 0, where)) return false;
        // The count is limited before it is converted, so callers can double it without overflow.
        // An absent count reads as 0, and the vertices array must then be empty.
        if (n < 0 || static_cast<size_t>(n) > SkeletonJson::kMaxMeshVertices) return fail(where + ": bad vertex count");
        out = static_cast<size_t>(n);
        return true;
    }

    bool attachment(JsonValue a, std::string key, int slot, std::unique_ptr<Attachment>& out) {
        std::string where = "attachment \"" + key + "\"";
        std::string_view nameField, type, pathField;
        // The defaults form a chain: the key stands in for an absent name, and the name for an
        // absent path. With key "arm" and name "arm-red", the atlas is searched for "arm-red"
        // while the skin still files the attachment under "arm".
        if (!str(a, "name", nameField, key, where) || !str(a, "type", type, "region", where) ||
            !str(a, "path", pathField, nameField, where)) {
            return false;
        }
        // The views may point into the key parameter or the document, so they are copied into
        // strings that the attachments can keep.
        std::string name(nameField), path(pathField);
        if (type == "region") {
            auto r = std::make_unique<RegionAttachment>(name);
            r->path = path;
            if (!num(a, "x", r->x, 0, where) || !num(a, "y", r->y, 0, where) ||
                !num(a, "scaleX", r->scaleX, 1, where) || !num(a, "scaleY", r->scaleY, 1, where) ||
                !num(a, "rotation", r->rotation, 0, where) || !num(a, "width", r->width, 32, where) ||
                !num(a, "height", r->height, 32, where) || !color(a, "color", r->color, Color4F(1, 1, 1, 1), where)) {
                return false;
            }
            // Defaults are in file units and are scaled as well: an absent width is 32, which
            // becomes 16 at a scale of 0.5.
            r->x *= scale_;
            r->y *= scale_;
            r->width *= scale_;
            r->height *= scale_;
            r->region = region(path);
            // Called once the sizes, position and region have their final values, because the
            // geometry is derived from them.
            r->updateGeometry();
            out = std::move(r);
            return true;
        }
        // The weighted type names need no branch of their own, as vertices() recognises weights by
        // the length of the array.
        if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh" || type == "linkedmesh") {
            auto m = std::make_unique<MeshAttachment>(name);
            m->path = path;
            if (!color(a, "color", m->color, Color4F(1, 1, 1, 1), where) || !num(a, "width", m->width, 0, where) ||
                !num(a, "height", m->height, 0, where)) {
                return false;
            }
            m->width *= scale_;
            m->height *= scale_;
            m->region = region(path);
            if (type == "linkedmesh") {
                std::string_view parent, skin;
                bool inherit, ffd;
                // The value of "ffd" serves as the default for "deform". With only "ffd": false
                // the link does not inherit deforms, and if both are present "deform" decides.
                if (!str(a, "parent", parent, "", where) || !str(a, "skin", skin, "default", where) ||
                    !boolean(a, "ffd", ffd, true, where) || !boolean(a, "deform", inherit, ffd, where)) {
                    return false;
                }
                if (parent.empty()) return fail(where + ": linked mesh without a parent");
                // The slot is recorded because the parent is searched in the same slot of the
                // named skin. This mesh stays without vertices until linkMeshes runs.
                links_.push_back(PendingLink{m.get(), std::string(skin), slot, std::string(parent), inherit});
                out = std::move(m);
                return true;
            }
            if (!floats(a.get("uvs"), m->regionUVs, 1, where, "uvs")) return false;
            if (m->regionUVs.size() % 2 != 0) return fail(where + ": odd number of uvs");
            // The uvs set the vertex count: 8 numbers mean 4 vertices. A vertices array of 8 is
            // then plain pairs, and another length is read as weighted.
            size_t count = m->regionUVs.size() / 2;
            if (!vertices(a, count, *m, where)) return false;
            JsonValue tris = a.get("triangles");
            if (!tris.isArray() || tris.size() % 3 != 0) return fail(where + ": triangles are not a list of index triples");
            if (tris.size() > SkeletonJson::kMaxMeshVertices * 6) return fail(where + ": too many triangles");
            m->triangles.reserve(tris.size());
            for (JsonValue t : tris) {
                double d = t.asNumber(-1);
                // Indices must be whole numbers below the vertex count. That also keeps the cast
                // to uint16_t exact, but only while kMaxMeshVertices is no greater than 65536, so
                // the limit cannot be raised past that without a wider index type.
                if (!t.isNumber() || d != std::floor(d) || d < 0 || d >= static_cast<double>(count)) {
                    return fail(where + ": triangle index out of range");
                }
                m->triangles.push_back(static_cast<uint16_t>(d));
            }
            int hull;
            if (!integer(a, "hull", hull, 0, where)) return false;
            if (hull < 0 || static_cast<size_t>(hull) > count) return fail(where + ": bad hull");
            // The file counts hull vertices, while hullLength counts coordinates: 4 hull vertices
            // are stored as 8.
            m->hullLength = hull * 2;
            JsonValue edges = a.get("edges");
            // Edges are optional, and a value that is not an array is passed over. Their upper
            // bound is twice the vertex count, so they must not be treated as plain vertex indices
            // like those of the triangles.
            if (edges.isArray()) {
                for (JsonValue e : edges) {
                    double d = e.asNumber(-1);
                    if (!e.isNumber() || d != std::floor(d) || d < 0 || d > 2.0 * static_cast<double>(count)) {
                        return fail(where + ": bad edge");
                    }
                    m->edges.push_back(static_cast<int>(d));
                }
            }
            m->updateUVs();
            out = std::move(m);
            return true;
        }
        if (type == "boundingbox" || type == "path" || type == "clipping") {
            size_t count;
            // These types have no uvs to derive a count from, so the file states it.
            if (!vertexCount(a, count, where)) return false;
            // Each branch builds its own type and reads its own members, then hands it over as the
            // common base. The vertices are thus read in one place for all three.
            std::unique_ptr<VertexAttachment> v;
            if (type == "boundingbox") {
                v = std::make_unique<BoundingBoxAttachment>(name);
            } else if (type == "path") {
                auto p = std::make_unique<PathAttachment>(name);
                if (!boolean(a, "closed", p->closed, false, where) ||
                    !boolean(a, "constantSpeed", p->constantSpeed, true, where)) {
                    return false;
                }
                JsonValue lengths = a.get("lengths");
                if (lengths.exists() && !floats(lengths, p->lengths, scale_, where, "lengths")) return false;
                v = std::move(p);
            } else {
                auto c = std::make_unique<ClippingAttachment>(name);
                std::string_view end;
                if (!str(a, "end", end, "", where)) return false;
                if (!end.empty()) {
                    // An end slot that is named must exist. Without a name, endSlot keeps the
                    // value its class gives it.
                    c->endSlot = lookup(slotNames_, end);
                    if (c->endSlot < 0) return fail(where + ": unknown end slot");
                }
                v = std::move(c);
            }
            if (!vertices(a, count, *v, where)) return false;
            out = std::move(v);
            return true;
        }
        if (type == "point") {
            auto p = std::make_unique<PointAttachment>(name);
            if (!num(a, "x", p->x, 0, where) || !num(a, "y", p->y, 0, where) ||
                !num(a, "rotation", p->rotation, 0, where)) {
                return false;
            }
            p->x *= scale_;
            p->y *= scale_;
            out = std::move(p);
            return true;
        }
        // An unrecognised type refuses the whole file instead of dropping the attachment.
        return fail(where + ": unknown type \"" + std::string(type) + "\"");
    }

    bool linkMeshes() {
        // Links are resolved in the order they were read. Each one copies finished geometry from
        // its parent, after which it may serve as a parent itself.
        for (const PendingLink& link : links_) {
            const Skin* skin = data_.findSkin(link.skin);
            if (!skin) return fail("linked mesh \"" + link.mesh->name() + "\": unknown skin \"" + link.skin + "\"");
            const Attachment* parent = skin->getAttachment(link.slot, link.parent);
            // The type must be tested before the static_cast below. A parent still waiting for its
            // own geometry is refused too: if A links to B and B to a plain mesh, B has to be read
            // before A. This also stops a mesh linked to itself and links in a circle.
            if (!parent || parent->type() != AttachmentType::Mesh || pendingLink(parent)) {
                return fail("linked mesh \"" + link.mesh->name() + "\": parent \"" + link.parent + "\" is not a mesh");
            }
            const auto* p = static_cast<const MeshAttachment*>(parent);
            MeshAttachment* m = link.mesh;
            // The cost is charged before copying, because a short link entry can duplicate a large
            // mesh and many such entries would multiply it.
            if (!spend(p->vertices.size() + p->bones.size() + p->regionUVs.size() + p->triangles.size())) return false;
            m->bones = p->bones;
            m->vertices = p->vertices;
            m->worldVerticesLength = p->worldVerticesLength;
            m->regionUVs = p->regionUVs;
            m->triangles = p->triangles;
            m->hullLength = p->hullLength;
            m->edges = p->edges;
            // The parent's size is taken only if the link gave neither dimension. One nonzero
            // value keeps both of the link's own.
            if (m->width == 0 && m->height == 0) {
                m->width = p->width;
                m->height = p->height;
            }
            // Inheriting copies the parent's own deformAttachment rather than the parent's
            // address, so a link to a link refers to the same mesh as the link in between.
            // Otherwise the mesh answers only to its own deforms.
            m->deformAttachment = link.inheritDeform ? p->deformAttachment : m;
            // The uvs are recomputed here because the copied regionUVs have to be mapped through
            // this mesh's own region, which may differ from the parent's.
            m->updateUVs();
            // Marking the mesh only after all fields are filled lets later links use it as a
            // parent.
            resolved_.insert(m);
        }
        return true;
    }
    bool pendingLink(const Attachment* a) const {
        for (const PendingLink& l : links_) {
            // A mesh that is not linked appears nowhere in links_ and so is not pending.
            if (l.mesh == a && !resolved_.count(l.mesh)) return true;
        }
        return false;
    }

    // --- events ----------------------------------------------------------
    bool events(JsonValue v) {
        if (!v.exists() || v.isNull()) return true;
        if (!v.isObject()) return fail("\"events\" is not an object");
        if (v.size() > SkeletonJson::kMaxEvents) return fail("too many events");
        for (JsonValue e : v) {
            std::string where = "event \"" + std::string(e.key()) + "\"";
            if (!e.isObject()) return fail(where + " is not an object");
            auto d = std::make_unique<EventData>();
            d->name = std::string(e.key());
            std::string_view s, audio;
            // These values are the event's defaults. An event key in an animation that leaves one
            // out takes it from here.
            if (!integer(e, "int", d->intValue, 0, where) || !num(e, "float", d->floatValue, 0, where) ||
                !str(e, "string", s, "", where) || !str(e, "audio", audio, "", where) ||
                !num(e, "volume", d->volume, 1, where) || !num(e, "balance", d->balance, 0, where)) {
                return false;
            }
            d->stringValue = std::string(s);
            d->audioPath = std::string(audio);
            // Events are held by pointer, so the EventData addresses stored in event timelines
            // stay valid whatever happens to the list.
            data_.events.push_back(std::move(d));
        }
        return true;
    }

    // --- animations ------------------------------------------------------
    bool curve(JsonValue key, Curve& out, const std::string& where) {
        JsonValue c = key.get("curve");
        // Resetting first means an absent curve and the word "linear" both end with the default
        // Curve, whatever out held before.
        out = Curve();
        if (!c.exists() || c.isNull()) return true;
        if (c.isString()) {
            if (c.asString() == "stepped") out.kind = Curve::Kind::Stepped;
            else if (c.asString() != "linear") return fail(where + ": unknown curve");
            return true;
        }
        float v[4];
        if (c.isArray()) {
            // Before 3.8: [cx1, cy1, cx2, cy2].
            if (c.size() != 4) return fail(where + ": a curve needs four numbers");
            int i = 0;
            for (JsonValue n : c) {
                // The size check above guarantees exactly four numbers, so the index stays within
                // v.
                if (!n.isNumber() || !toFloat(n.asNumber(), v[i++], where, "curve")) return wrongType(where, "curve", "numbers");
            }
        } else if (c.isNumber()) {
            // 3.8: curve = cx1, then c2, c3, c4.
            if (!toFloat(c.asNumber(), v[0], where, "curve") || !num(key, "c2", v[1], 0, where) ||
                !num(key, "c3", v[2], 1, where) || !num(key, "c4", v[3], 1, where)) {
                return false;
            }
        } else {
            return wrongType(where, "curve", "a curve");
        }
        out.kind = Curve::Kind::Bezier;
        // Only the x values are clamped. They run along time, and keeping them between 0 and 1
        // stops the curve from turning back, so each moment has one value. The y values may leave
        // that range, which lets a movement overshoot its key: 1.5 stays 1.5.
        out.cx1 = std::clamp(v[0], 0.0f, 1.0f);
        out.cy1 = v[1];
        out.cx2 = std::clamp(v[2], 0.0f, 1.0f);
        out.cy2 = v[3];
        return true;
    }

    // Walks the keys of one timeline: checks each is an object with a time
    // not before the previous key's, and hands it on.
    template <typename F>
    bool keys(JsonValue list, Timeline& t, const std::string& where, F&& each) {
        if (!list.isArray()) return fail(where + " is not a list of keys");
        t.times.reserve(list.size());
        double last = 0;
        for (JsonValue k : list) {
            if (!k.isObject()) return fail(where + ": a key is not an object");
            double tm;
            if (!time(k, tm, where)) return false;
            // Equal times are allowed, so two keys may share a moment; only a step back is
            // refused.
            if (!t.times.empty() && tm < last) return fail(where + ": keys out of time order");
            last = tm;
            // The time is stored before the callback runs, since the event reader takes its
            // event's time from the end of this list.
            t.times.push_back(tm);
            if (!each(k)) return false;
        }
        return true;
    }

    template <typename T, typename F>
    bool curveKeys(JsonValue list, T& t, const std::string& where, F&& each) {
        t.curves.reserve(list.size());
        return keys(list, t, where, [&](JsonValue k) {
            // A curve is added for every key, including linear ones, so that times, curves and the
            // values stored by the callback share one key index.
            t.curves.emplace_back();
            return curve(k, t.curves.back(), where) && each(k);
        });
    }

    bool animations(JsonValue v) {
        if (!v.exists() || v.isNull()) return true;
        if (!v.isObject()) return fail("\"animations\" is not an object");
        if (v.size() > SkeletonJson::kMaxAnimations) return fail("too many animations");
        for (JsonValue anim : v) {
            std::string name(anim.key());
            if (!anim.isObject()) return fail("animation \"" + name + "\" is not an object");
            std::vector<std::unique_ptr<Timeline>> timelines;
            std::string where = "animation \"" + name + "\"";
            // Older files spell two sections "ffd" and "draworder", and these are read only when
            // the newer member is absent. The calls also fix the order of the timelines in the
            // animation: bones, slots, IK, deform, draw order, events.
            if (!boneTimelines(anim.get("bones"), timelines, where) ||
                !slotTimelines(anim.get("slots"), timelines, where) ||
                !ikTimelines(anim.get("ik"), timelines, where) ||
                !ignoredTimelines(anim.get("transform"), where, "transform") ||
                !ignoredTimelines(anim.get("path"), where, "path") ||
                !deformTimelines(anim.get("deform").exists() ? anim.get("deform") : anim.get("ffd"), timelines, where) ||
                !drawOrderTimeline(anim.get("drawOrder").exists() ? anim.get("drawOrder") : anim.get("draworder"),
                                   timelines, where) ||
                !eventTimeline(anim.get("events"), timelines, where)) {
                return false;
            }
            // A timeline without keys poses nothing (and has no key to hold).
            timelines.erase(std::remove_if(timelines.begin(), timelines.end(),
                                           [](const std::unique_ptr<Timeline>& t) { return t->times.empty(); }),
                            timelines.end());
            data_.animations.push_back(std::make_unique<Animation>(name, std::move(timelines)));
        }
        return true;
    }

    bool boneTimelines(JsonValue v, std::vector<std::unique_ptr<Timeline>>& out, const std::string& anim) {
        if (!v.exists() || v.isNull()) return true;
        if (!v.isObject()) return fail(anim + ": \"bones\" is not an object");
        for (JsonValue boneEntry : v) {
            int bone = lookup(boneNames_, boneEntry.key());
            std::string where = anim + ", bone \"" + std::string(boneEntry.key()) + "\"";
            if (bone < 0) return fail(where + ": no such bone");
            if (!boneEntry.isObject()) return fail(where + " is not an object");
            for (JsonValue tl : boneEntry) {
                std::string_view kind = tl.key();
                std::string w = where + ", " + std::string(kind);
                if (kind == "rotate") {
                    // Rotation stores one number per key, the other kinds two. Key 3 is therefore
                    // values[3] here, but values[6] and values[7] in the timelines built below.
                    auto t = std::make_unique<BoneTimeline>(BoneTimeline::Kind::Rotate, bone);
                    t->values.reserve(tl.size());
                    if (!curveKeys(tl, *t, w, [&](JsonValue k) {
                            float angle;
                            if (!num(k, "angle", angle, 0, w)) return false;
                            t->values.push_back(angle);
                            return true;
                        })) {
                        return false;
                    }
                    out.push_back(std::move(t));
                    continue;
                }
                BoneTimeline::Kind k;
                float def = 0, scale = 1;
                // Translations are distances and follow the skeleton's scale. A scale key that
                // omits an axis means 1, since 0 would collapse the bone, while translate and
                // shear omit to 0.
                if (kind == "translate") { k = BoneTimeline::Kind::Translate; scale = scale_; }
                else if (kind == "scale") { k = BoneTimeline::Kind::Scale; def = 1; }
                else if (kind == "shear") k = BoneTimeline::Kind::Shear;
                else return fail(w + ": unknown bone timeline");
                auto t = std::make_unique<BoneTimeline>(k, bone);
                t->values.reserve(tl.size() * 2);
                if (!curveKeys(tl, *t, w, [&](JsonValue key) {
                        float x, y;
                        if (!num(key, "x", x, def, w) || !num(key, "y", y, def, w)) return false;
                        t->values.push_back(x * scale);
                        t->values.push_back(y * scale);
                        return true;
                    })) {
                    return false;
                }
                out.push_back(std::move(t));
            }
        }
        return true;
    }

    bool slotTimelines(JsonValue v, std::vector<std::unique_ptr<Timeline>>& out, const std::string& anim) {
        if (!v.exists() || v.isNull()) return true;
        if (!v.isObject()) return fail(anim + ": \"slots\" is not an object");
        for (JsonValue slotEntry : v) {
            int slot = lookup(slotNames_, slotEntry.key());
            std::string where = anim + ", slot \"" + std::string(slotEntry.key()) + "\"";
            if (slot < 0) return fail(where + ": no such slot");
            if (!slotEntry.isObject()) return fail(where + " is not an object");
            for (JsonValue tl : slotEntry) {
                std::string_view kind = tl.key();
                std::string w = where + ", " + std::string(kind);
                if (kind == "attachment") {
                    auto t = std::make_unique<AttachmentTimeline>(slot);
                    if (!keys(tl, *t, w, [&](JsonValue k) {
                            JsonValue n = k.get("name");
                            // A null or absent name is valid and is recorded as having no name;
                            // only another type is refused.
                            if (n.exists() && !n.isNull() && !n.isString()) return wrongType(w, "name", "a string");
                            t->hasName.push_back(n.isString());
                            // A name is stored even when there is none, which keeps names, hasName
                            // and times the same length.
                            t->names.emplace_back(n.asString());
                            return true;
                        })) {
                        return false;
                    }
                    out.push_back(std::move(t));
                } else if (kind == "color" || kind == "twoColor") {
                    // The two kinds differ in the member that carries the main colour, and both
                    // end up in a ColorTimeline.
                    const char* field = kind == "color" ? "color" : "light";
                    auto t = std::make_unique<ColorTimeline>(slot);
                    if (!curveKeys(tl, *t, w, [&](JsonValue k) {
                            Color4F c;
                            if (!color(k, field, c, Color4F(1, 1, 1, 1), w)) return false;
                            t->colors.push_back(c);
                            return true;
                        })) {
                        return false;
                    }
                    out.push_back(std::move(t));
                } else {
                    return fail(w + ": unknown slot timeline");
                }
            }
        }
        return true;
    }

    bool ikTimelines(JsonValue v, std::vector<std::unique_ptr<Timeline>>& out, const std::string& anim) {
        if (!v.exists() || v.isNull()) return true;
        if (!v.isObject()) return fail(anim + ": \"ik\" is not an object");
        for (JsonValue entry : v) {
            // The entry's value is directly its list of keys, with no level for a timeline kind as
            // bones and slots have. The index is the constraint's position in the file, not its
            // rank by order.
            int index = data_.findIkConstraint(entry.key());
            std::string w = anim + ", IK \"" + std::string(entry.key()) + "\"";
            if (index < 0) return fail(w + ": no such constraint");
            auto t = std::make_unique<IkConstraintTimeline>(index);
            if (!curveKeys(entry, *t, w, [&](JsonValue k) {
                    float mix;
                    bool bend;
                    if (!num(k, "mix", mix, 1, w) || !boolean(k, "bendPositive", bend, true, w)) return false;
                    t->mixes.push_back(mix);
                    t->bendPositive.push_back(bend);
                    return true;
                })) {
                return false;
            }
            out.push_back(std::move(t));
        }
        return true;
    }

    // Transform and path constraint timelines: checked and counted, not kept.
    bool ignoredTimelines(JsonValue v, const std::string& anim, const char* kind) {
        if (!v.exists() || v.isNull()) return true;
        if (!v.isObject()) return fail(anim + ": \"" + kind + "\" is not an object");
        for (JsonValue entry : v) {
            bool known = false;
            std::string_view n = entry.key();
            // Comparing through a string_view compares the text; two const char pointers would
            // compare addresses.
            if (std::string_view(kind) == "transform") {
                for (const auto& c : data_.transformConstraints) known = known || c.name == n;
            } else {
                for (const auto& c : data_.pathConstraints) known = known || c.name == n;
            }
            // The constraint must exist even though its timeline is dropped. Only its name is
            // checked, and its keys are not walked.
            if (!known) return fail(anim + ": " + kind + " constraint \"" + std::string(n) + "\" does not exist");
            ++ignoredTimelines_;
        }
        return true;
    }

    bool deformTimelines(JsonValue v, std::vector<std::unique_ptr<Timeline>>& out, const std::string& anim) {
        if (!v.exists() || v.isNull()) return true;
        if (!v.isObject()) return fail(anim + ": \"deform\" is not an object");
        for (JsonValue skinEntry : v) {
            const Skin* skin = data_.findSkin(skinEntry.key());
            std::string where = anim + ", deform skin \"" + std::string(skinEntry.key()) + "\"";
            if (!skin) return fail(where + ": no such skin");
            if (!skinEntry.isObject()) return fail(where + " is not an object");
            for (JsonValue slotEntry : skinEntry) {
                int slot = lookup(slotNames_, slotEntry.key());
                if (slot < 0) return fail(where + ": no such slot \"" + std::string(slotEntry.key()) + "\"");
                if (!slotEntry.isObject()) return fail(where + ": slot entry is not an object");
                for (JsonValue attEntry : slotEntry) {
                    std::string w = where + ", attachment \"" + std::string(attEntry.key()) + "\"";
                    // The attachment is looked up in the named skin alone, with no fallback to the
                    // default skin, so the deform belongs to exactly that skin's geometry.
                    const Attachment* a = skin->getAttachment(slot, attEntry.key());
                    // Region and point attachments have no vertex list. Ruling them out is what
                    // makes the cast below valid, so a new attachment type without vertices has to
                    // be added to this test.
                    if (!a || a->type() == AttachmentType::Region || a->type() == AttachmentType::Point) {
                        return fail(w + ": not a mesh of that skin and slot");
                    }
                    const auto* va = static_cast<const VertexAttachment*>(a);
                    bool weighted = va->isWeighted();
                    // Weighted vertices hold x, y and weight for each influence, and a deform
                    // moves x and y only. Six stored floats are two influences and give a frame of
                    // 4 values; plain vertices map one to one.
                    size_t length = weighted ? va->vertices.size() / 3 * 2 : va->vertices.size();
                    auto t = std::make_unique<DeformTimeline>(slot, va);
                    if (!curveKeys(attEntry, *t, w, [&](JsonValue k) {
                            // Every key stores a full frame however few numbers it lists, so it is
                            // charged at full length.
                            if (!spend(length)) return false;
                            std::vector<float> frame;
                            // Weighted frames hold offsets and start at zero, while plain frames
                            // hold finished positions and start from the setup vertices. For plain
                            // vertices 10, 20, an offset of 1 and the single delta 5, the frame
                            // becomes 10, 25. A key without deltas keeps the starting frame.
                            if (weighted) frame.assign(length, 0.0f);
                            else frame.assign(va->vertices.begin(), va->vertices.end());
                            JsonValue deltas = k.get("vertices");
                            if (deltas.exists() && !deltas.isNull()) {
                                int offset;
                                std::vector<float> d;
                                if (!integer(k, "offset", offset, 0, w) || !floats(deltas, d, scale_, w, "vertices")) {
                                    return false;
                                }
                                // The offset is compared with the length first, so the subtraction
                                // after it cannot wrap. With a length of 8 and an offset of 6, at
                                // most two numbers fit.
                                if (offset < 0 || static_cast<size_t>(offset) > length || d.size() > length - static_cast<size_t>(offset)) {
                                    return fail(w + ": deform outside the mesh");
                                }
                                for (size_t i = 0; i < d.size(); ++i) frame[static_cast<size_t>(offset) + i] += d[i];
                            }
                            t->frames.push_back(std::move(frame));
                            return true;
                        })) {
                        return false;
                    }
                    out.push_back(std::move(t));
                }
            }
        }
        return true;
    }

    bool drawOrderTimeline(JsonValue v, std::vector<std::unique_ptr<Timeline>>& out, const std::string& anim) {
        if (!v.exists() || v.isNull()) return true;
        std::string w = anim + ", draw order";
        auto t = std::make_unique<DrawOrderTimeline>();
        const size_t n = data_.slots.size();
        if (!keys(v, *t, w, [&](JsonValue k) {
                JsonValue offsets = k.get("offsets");
                if (!offsets.exists() || offsets.isNull()) {
                    t->orders.emplace_back();  // the setup order
                    return true;
                }
                if (!offsets.isArray()) return wrongType(w, "offsets", "an array");
                // Covers the two index lists built for this key, each of at most n entries.
                if (!spend(n * 2)) return false;
                // Moved slots land at their index plus offset; the others keep
                // their relative order in the remaining places.
                std::vector<int> order(n, -1), unchanged;
                unchanged.reserve(n);
                size_t original = 0;
                // With four slots and slot 1 moved by +2, slot 0 goes to unchanged and slot 1 to
                // place 3. Slots 2 and 3 follow into unchanged, and the final fill gives the order
                // 0, 2, 3, 1.
                for (JsonValue o : offsets) {
                    std::string_view slotName;
                    int offset;
                    if (!o.isObject() || !str(o, "slot", slotName, "", w) || !integer(o, "offset", offset, 0, w)) {
                        return fail(w + ": bad offset");
                    }
                    int slot = lookup(slotNames_, slotName);
                    if (slot < 0) return fail(w + ": no such slot \"" + std::string(slotName) + "\"");
                    // After each entry, original is one past the slot just placed. A slot listed
                    // twice is therefore refused together with one listed out of order.
                    if (static_cast<size_t>(slot) < original) return fail(w + ": offsets out of slot order");
                    while (original != static_cast<size_t>(slot)) unchanged.push_back(static_cast<int>(original++));
                    // The sum is signed because offsets may be negative, and in size_t a move
                    // before the first place would wrap to a huge number.
                    long long target = static_cast<long long>(original) + offset;
                    // Two slots may not claim the same place; -1 marks one that is still free.
                    if (target < 0 || target >= static_cast<long long>(n) || order[static_cast<size_t>(target)] != -1) {
                        return fail(w + ": offset moves a slot out of place");
                    }
                    order[static_cast<size_t>(target)] = static_cast<int>(original++);
                }
                while (original < n) unchanged.push_back(static_cast<int>(original++));
                // Places are filled from the back while unchanged is also taken from the back,
                // which preserves the relative order of the slots that were not moved. The
                // decrement inside the condition lets the unsigned index reach 0 and stop.
                for (size_t i = n; i-- > 0;) {
                    if (order[i] == -1) {
                        if (unchanged.empty()) return fail(w + ": offsets do not fit");
                        order[i] = unchanged.back();
                        unchanged.pop_back();
                    }
                }
                t->orders.push_back(std::move(order));
                return true;
            })) {
            return false;
        }
        out.push_back(std::move(t));
        return true;
    }

    bool eventTimeline(JsonValue v, std::vector<std::unique_ptr<Timeline>>& out, const std::string& anim) {
        if (!v.exists() || v.isNull()) return true;
        std::string w = anim + ", events";
        auto t = std::make_unique<EventTimeline>();
        if (!keys(v, *t, w, [&](JsonValue k) {
                std::string_view name, s;
                if (!str(k, "name", name, "", w)) return false;
                const EventData* d = data_.findEvent(name);
                if (!d) return fail(w + ": no such event \"" + std::string(name) + "\"");
                Event e;
                e.data = d;
                // keys() has just appended this key's time, so the last entry is the event's own.
                e.time = t->times.back();
                // Each value left out of the key falls back to the event's definition, which is
                // why events are read before animations.
                if (!integer(k, "int", e.intValue, d->intValue, w) || !num(k, "float", e.floatValue, d->floatValue, w) ||
                    !str(k, "string", s, d->stringValue, w) || !num(k, "volume", e.volume, d->volume, w) ||
                    !num(k, "balance", e.balance, d->balance, w)) {
                    return false;
                }
                e.stringValue = std::string(s);
                t->events.push_back(std::move(e));
                return true;
            })) {
            return false;
        }
        out.push_back(std::move(t));
        return true;
    }

    bool notApplied() {
        // Runs last in load and cannot fail: it only adds a warning, so users can learn that part
        // of the file has no effect. The counts cover both constraint kinds and the timelines that
        // were dropped.
        size_t transforms = data_.transformConstraints.size(), paths = data_.pathConstraints.size();
        if (transforms || paths || ignoredTimelines_) {
            warnings_.push_back(std::to_string(transforms) + " transform and " + std::to_string(paths) +
                                " path constraints (" + std::to_string(ignoredTimelines_) +
                                " timelines) are read and not applied");
        }
        return true;
    }

    SkeletonData& data_;
    const Atlas* atlas_;
    float scale_;
    std::string& error_;
    std::vector<std::string>& warnings_;
    std::set<std::string> warned_;
    // The keys are views from the parsed document, not copies, so the maps are valid only while
    // that document is alive. readSkeletonData keeps it in scope for the whole load.
    Names boneNames_, slotNames_;
    std::vector<PendingLink> links_;
    // Linked meshes that already have their geometry; pendingLink treats the other queued ones as
    // not ready.
    std::set<const MeshAttachment*> resolved_;
    size_t expanded_ = 0;
    size_t attachmentCount_ = 0;
    size_t ignoredTimelines_ = 0;
};

} // namespace

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(std::string_view json) {
    // Clearing both results lets one reader be used for several files without mixing their
    // messages.
    error_.clear();
    warnings_.clear();
    // The size is checked before parsing, so an oversized text costs no parsing work.
    if (json.size() > kMaxFileBytes) {
        error_ = "file too large";
        return nullptr;
    }
    JsonDocument doc;
    if (!doc.parse(json)) {
        error_ = "malformed JSON: " + doc.error();
        return nullptr;
    }
    auto data = std::make_unique<SkeletonData>();
    // The data shares ownership of the atlas because attachments keep plain pointers to its
    // regions.
    data->atlas = atlas_;
    Loader loader(*data, atlas_.get(), scale_, error_, warnings_);
    // The Loader fills the data as it goes, so after a failure it may be half built. Returning
    // null here destroys it, and no caller sees a partial skeleton.
    if (!loader.load(doc.root())) return nullptr;
    // Indexing comes after all lists are final, since the indexes hold views of names inside them.
    // Until then the finders used during loading scan.
    data->buildIndex();
    return data;
}

namespace {
// Gives callers a valid object instead of null. It has no bones, slots or animations, and
// standInFor holds the file name so that it can be told from data that loaded.
std::unique_ptr<SkeletonData> standIn(const std::string& jsonFile) {
    auto data = std::make_unique<SkeletonData>();
    data->standInFor = jsonFile;
    return data;
}
} // namespace

std::unique_ptr<SkeletonData> SkeletonJson::loadFile(const std::string& jsonFile, std::shared_ptr<const Atlas> atlas,
                                                     float scale) {
    std::string text;
    if (!readResourceFile(jsonFile, text)) {
        logOnce("skeleton:" + jsonFile, "Skeleton \"%s\": file not found; an empty skeleton stands in", jsonFile.c_str());
        return standIn(jsonFile);
    }
    SkeletonJson reader(std::move(atlas));
    reader.setScale(scale);
    auto data = reader.readSkeletonData(text);
    // Warnings are logged before the result is tested, so those gathered ahead of a refusal are
    // reported too. The text is part of the key, which keeps different warnings about one file
    // apart.
    for (const std::string& w : reader.warnings()) {
        logOnce("skeleton:" + jsonFile + ":" + w, "Skeleton \"%s\": %s", jsonFile.c_str(), w.c_str());
    }
    if (!data) {
        logOnce("skeleton:" + jsonFile, "Skeleton \"%s\": refused (%s); an empty skeleton stands in", jsonFile.c_str(),
                reader.error().c_str());
        return standIn(jsonFile);
    }
    return data;
}

std::unique_ptr<SkeletonData> SkeletonJson::loadFiles(const std::string& jsonFile, const std::string& atlasFile,
                                                      float scale) {
    // Without its atlas a skeleton could show nothing: the empty stand-in.
    std::shared_ptr<const Atlas> atlas = Atlas::createFromFile(atlasFile);
    // The skeleton file is not opened in this case, so the result names it without saying whether
    // it was readable.
    if (!atlas) return standIn(jsonFile);
    return loadFile(jsonFile, std::move(atlas), scale);
}

} // namespace platform::skeleton
