/*
 * Keeps a skin's attachments in one name-ordered map per slot index, with a vector that grows to
 * the highest slot filled.
 */
#include "platform/skeleton/Skin.h"

namespace platform::skeleton {

void Skin::addAttachment(int slot, const std::string& name, std::unique_ptr<Attachment> attachment) {
    if (slot < 0) return;
    // Adding to slot 5 of an empty skin makes six maps, five of them empty.
    if (static_cast<size_t>(slot) >= slots_.size()) slots_.resize(static_cast<size_t>(slot) + 1);
    auto& map = slots_[static_cast<size_t>(slot)];
    auto [it, inserted] = map.try_emplace(name);
    // Only a new name counts; a replacement destroys the old attachment.
    if (inserted) ++count_;
    it->second = std::move(attachment);
}

Attachment* Skin::getAttachment(int slot, std::string_view name) const {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
    const auto& map = slots_[static_cast<size_t>(slot)];
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.get();
}

// The result points into slots_ and holds only until addAttachment grows it.
const std::map<std::string, std::unique_ptr<Attachment>, std::less<>>* Skin::attachmentsOf(int slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
    return &slots_[static_cast<size_t>(slot)];
}

} // namespace platform::skeleton
