#pragma once
// A node that shows one skeleton instance in a fixed pose: the base of the
// animated skeleton node, and what the game's skeleton cache keeps to hold
// a file's parsed data and atlas for the life of the process.
//
// The node's position, scale (a negative x scale mirrors), rotation,
// visibility and actions work as on any node; its displayed colour and
// opacity multiply every slot's colour. Its content size is zero: the
// skeleton's origin sits at the node's position.
//
// A missing or malformed skeleton or atlas file gives an empty skeleton (no
// bones, slots or animations) after one log line per file; every look-up on
// it answers nothing, and its bounding box and content size stay empty for
// the game's logic. On screen it shows where it stands: a pale box with a
// dark frame and the JSON file's name in the built-in font, centred on the
// node's position and drawn at twice its pixel size (before the node's own
// scale), under the node's colour and opacity; on a mirrored node the name
// still reads left to right. The box's texture is made once per file name
// and kept for the life of the process.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

namespace platform {
class Texture2D;
struct TexturedVertex;
}

namespace platform::skeleton {

class SkeletonRenderer : public Node {
public:
    // Loads both files (through the resource lookup) and owns the result.
    static SkeletonRenderer* createWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
    // A node on existing data; it deletes the data with itself only when
    // told it owns it. Null data gives the empty skeleton.
    static SkeletonRenderer* createWithData(SkeletonData* data, bool ownsData = false);

    SkeletonRenderer();
    ~SkeletonRenderer() override;
    bool initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale);
    virtual bool initWithData(SkeletonData* data, bool ownsData);

    Skeleton* getSkeleton() { return skeleton_.get(); }
    const Skeleton* getSkeleton() const { return skeleton_.get(); }
    SkeletonData* getSkeletonData() const { return data_; }

    // Exact, case-sensitive names; nullptr when missing.
    Slot* findSlot(const std::string& name);
    Bone* findBone(const std::string& name);
    // False (and nothing changed) for an unknown skin.
    bool setSkin(const std::string& name);
    // An empty attachment name clears the slot; false when either is unknown.
    bool setAttachment(const std::string& slot, const std::string& attachment);
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    struct AnimationInfo {
        std::string name;
        double duration;
    };
    // The data's animations in file order.
    std::vector<AnimationInfo> getAnimations() const;

    // The box, in the parent's space, of the attachments shown now.
    Rect getBoundingBox() const override;
    // The texture of the box the empty stand-in of `jsonFile` shows.
    static Texture2D* standInTexture(const std::string& jsonFile);
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    SkeletonData* data_ = nullptr;
    bool ownsData_ = false;
    std::unique_ptr<Skeleton> skeleton_;

private:
    std::vector<float> worldScratch_;
    std::vector<TexturedVertex> vertexScratch_;
};

} // namespace platform::skeleton
