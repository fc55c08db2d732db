#pragma once
// What a slot can show: textured regions and meshes (drawn), and bounding
// boxes, points, paths and clipping polygons (read, not drawn).
//
// Attachments belong to the shared skeleton data and never change after
// loading; each skeleton instance keeps its own deformed vertices on its
// slots.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace platform::skeleton {

struct AtlasRegion;
class Bone;
class Skeleton;
class Slot;

enum class AttachmentType { Region, Mesh, BoundingBox, Path, Point, Clipping };

class Attachment {
public:
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    AttachmentType type() const { return type_; }
    const std::string& name() const { return name_; }

protected:
    Attachment(AttachmentType type, std::string name) : type_(type), name_(std::move(name)) {}

private:
    AttachmentType type_;
    std::string name_;
};

// A rectangle of an atlas region placed in its bone's space.
class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(AttachmentType::Region, std::move(name)) {}

    std::string path;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 32, height = 32;
    Color4F color{1, 1, 1, 1};
    const AtlasRegion* region = nullptr;  // nullptr: nothing to draw

    // Corner positions in bone space and their texture coordinates, in the
    // order bottom-left, top-left, top-right, bottom-right.
    float offsets[8] = {};
    float uvs[8] = {};

    // Computes offsets and uvs from the fields above and the region.
    void updateGeometry();
    void computeWorldVertices(const Bone& bone, float out[8]) const;
};

// Attachments made of vertices: in one bone's space, or weighted over
// several bones.
class VertexAttachment : public Attachment {
public:
    // Unweighted: `bones` is empty and `vertices` holds x, y pairs.
    // Weighted: `bones` holds, per vertex, a count followed by that many bone
    // indices, and `vertices` holds x, y, weight for every bone of every
    // vertex, in that bone's space.
    std::vector<int> bones;
    std::vector<float> vertices;
    int worldVerticesLength = 0;  // two floats per vertex
    // Whose deform keys move this attachment: itself, or for a linked mesh
    // that inherits deforms, its parent mesh.
    const VertexAttachment* deformAttachment = this;

    bool isWeighted() const { return !bones.empty(); }
    int vertexCount() const { return worldVerticesLength / 2; }
    // Writes worldVerticesLength floats: every vertex in skeleton space,
    // taking the slot's deform into account.
    void computeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const;

protected:
    VertexAttachment(AttachmentType type, std::string name) : Attachment(type, std::move(name)) {}
};

class MeshAttachment : public VertexAttachment {
public:
    explicit MeshAttachment(std::string name) : VertexAttachment(AttachmentType::Mesh, std::move(name)) {}

    std::string path;
    const AtlasRegion* region = nullptr;
    std::vector<float> regionUVs;  // 0 to 1 over the region image
    std::vector<float> uvs;        // on the page, computed by updateUVs
    std::vector<uint16_t> triangles;
    std::vector<int> edges;
    int hullLength = 0;
    Color4F color{1, 1, 1, 1};
    float width = 0, height = 0;

    void updateUVs();
};

class BoundingBoxAttachment : public VertexAttachment {
public:
    explicit BoundingBoxAttachment(std::string name) : VertexAttachment(AttachmentType::BoundingBox, std::move(name)) {}
};

class PathAttachment : public VertexAttachment {
public:
    explicit PathAttachment(std::string name) : VertexAttachment(AttachmentType::Path, std::move(name)) {}
    bool closed = false, constantSpeed = true;
    std::vector<float> lengths;
};

class ClippingAttachment : public VertexAttachment {
public:
    explicit ClippingAttachment(std::string name) : VertexAttachment(AttachmentType::Clipping, std::move(name)) {}
    int endSlot = -1;
};

class PointAttachment : public Attachment {
public:
    explicit PointAttachment(std::string name) : Attachment(AttachmentType::Point, std::move(name)) {}
    float x = 0, y = 0, rotation = 0;
};

} // namespace platform::skeleton
