/*
 * Turns attachment data into texture coordinates and into vertex positions in skeleton space.
 * updateGeometry and updateUVs fill arrays kept in the attachment, so they have to run again after
 * a field or region they read has changed. The computeWorldVertices methods are const: they
 * combine stored vertices with the bones' current world transforms and write to the caller's
 * buffer, so the bones must be up to date first.
 */
#include "platform/skeleton/Attachment.h"

#include <cmath>

#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/Bone.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/Slot.h"

namespace platform::skeleton {

void RegionAttachment::updateGeometry() {
    // The packed image may have lost transparent borders: place it where it
    // sat inside the original image, and size the original to width x height.
    float packedW = width, packedH = height, origW = width, origH = height, offX = 0, offY = 0;
    if (region) {
        packedW = static_cast<float>(region->width);
        packedH = static_cast<float>(region->height);
        origW = static_cast<float>(region->originalWidth);
        origH = static_cast<float>(region->originalHeight);
        offX = region->offsetX;
        offY = region->offsetY;
    }
    // The scale is taken against the original size, so trimming does not resize the image. With
    // width 50, scaleX 2, an original width of 100, a packed width of 80 and offsetX 10, rsx is 1
    // and x runs from -40 to 40. A zero original size gives 0 instead of a division by zero.
    float rsx = origW > 0 ? width / origW * scaleX : 0;
    float rsy = origH > 0 ? height / origH * scaleY : 0;
    float x1 = -width / 2 * scaleX + offX * rsx;
    float y1 = -height / 2 * scaleY + offY * rsy;
    float x2 = x1 + packedW * rsx;
    float y2 = y1 + packedH * rsy;
    float rad = rotation * 3.14159265358979323846f / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    float quarters = rotation / 90.0f;
    if (quarters == std::floor(quarters) && std::fabs(quarters) < 1e6f) {
        // Exact for right angles, so that the corners land on whole pixels.
        static const float kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
        // fmod keeps the sign, so -90 degrees gives -1, which becomes 3: cosine 0, sine -1.
        int q = static_cast<int>(std::fmod(quarters, 4.0f));
        if (q < 0) q += 4;
        cs = kCos[q];
        sn = kSin[q];
    }
    const float corners[8] = {x1, y1, x1, y2, x2, y2, x2, y1};
    for (int i = 0; i < 8; i += 2) {
        // The position is added after the turn, so rotation pivots on the original image's centre.
        offsets[i] = corners[i] * cs - corners[i + 1] * sn + x;
        offsets[i + 1] = corners[i] * sn + corners[i + 1] * cs + y;
    }
    if (region) {
        region->cornerUVs(uvs);
    } else {
        const float whole[8] = {0, 1, 0, 0, 1, 0, 1, 1};
        std::copy(whole, whole + 8, uvs);
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float out[8]) const {
    for (int i = 0; i < 8; i += 2) {
        out[i] = offsets[i] * bone.a + offsets[i + 1] * bone.b + bone.worldX;
        out[i + 1] = offsets[i] * bone.c + offsets[i + 1] * bone.d + bone.worldY;
    }
}

void VertexAttachment::computeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const {
    const std::vector<float>& deform = slot.deform;
    if (!isWeighted()) {
        const Bone& bone = slot.bone();
        // Here a deform of matching size replaces the vertices; for weighted ones below it is
        // added to them.
        const float* v = deform.size() == vertices.size() ? deform.data() : vertices.data();
        for (int i = 0; i < worldVerticesLength; i += 2) {
            float vx = v[i], vy = v[i + 1];
            out[i] = vx * bone.a + vy * bone.b + bone.worldX;
            out[i + 1] = vx * bone.c + vy * bone.d + bone.worldY;
        }
        return;
    }
    // The loader checked that every index is in range and the arrays agree.
    const std::vector<Bone>& skeletonBones = skeleton.bones();
    bool deformed = deform.size() == vertices.size() / 3 * 2;
    // Three cursors move in step: v through counts and bone indices, b by three floats per
    // influence, f by two deform floats.
    size_t v = 0, b = 0, f = 0;
    for (int w = 0; w < worldVerticesLength; w += 2) {
        int n = bones[v++];
        float wx = 0, wy = 0;
        for (int k = 0; k < n; ++k, ++v, b += 3, f += 2) {
            const Bone& bone = skeletonBones[static_cast<size_t>(bones[v])];
            float vx = vertices[b], vy = vertices[b + 1], weight = vertices[b + 2];
            if (deformed) {
                vx += deform[f];
                vy += deform[f + 1];
            }
            // Weights are used as given, without dividing by their sum.
            wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
            wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
        }
        out[w] = wx;
        out[w + 1] = wy;
    }
}

void MeshAttachment::updateUVs() {
    uvs.resize(regionUVs.size());
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        if (region) {
            Vec2 uv = region->mapUV(regionUVs[i], regionUVs[i + 1]);
            uvs[i] = uv.x;
            uvs[i + 1] = uv.y;
        } else {
            uvs[i] = regionUVs[i];
            uvs[i + 1] = regionUVs[i + 1];
        }
    }
}

} // namespace platform::skeleton
