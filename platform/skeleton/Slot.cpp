/*
 * Switches a slot's attachment and decides whether its deformed vertices still apply.
 */
#include "platform/skeleton/Slot.h"

#include "platform/skeleton/Attachment.h"

namespace platform::skeleton {

void Slot::setAttachment(const Attachment* attachment) {
    if (attachment == attachment_) return;
    // Linked meshes that share their parent's deform keep the deform.
    auto deformOf = [](const Attachment* a) -> const VertexAttachment* {
        if (!a || a->type() != AttachmentType::Mesh) return nullptr;
        return static_cast<const MeshAttachment*>(a)->deformAttachment;
    };
    const VertexAttachment* before = deformOf(attachment_);
    // Null counts as no match, so two attachments without a deform source, such as two regions,
    // also clear the vertices.
    if (!before || before != deformOf(attachment)) deform.clear();
    attachment_ = attachment;
}

} // namespace platform::skeleton
