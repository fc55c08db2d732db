#pragma once
// A named set of attachments, keyed by slot and by the name the slot's
// setup and the animations use.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/Attachment.h"

namespace platform::skeleton {

class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // Replaces an attachment of the same slot and name.
    void addAttachment(int slot, const std::string& name, std::unique_ptr<Attachment> attachment);
    Attachment* getAttachment(int slot, std::string_view name) const;
    // Every (name, attachment) of one slot, in name order.
    const std::map<std::string, std::unique_ptr<Attachment>, std::less<>>* attachmentsOf(int slot) const;
    size_t attachmentCount() const { return count_; }

private:
    std::string name_;
    std::vector<std::map<std::string, std::unique_ptr<Attachment>, std::less<>>> slots_;
    size_t count_ = 0;
};

} // namespace platform::skeleton
