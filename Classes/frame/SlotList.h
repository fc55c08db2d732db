#pragma once
// Slot lists: the slots of a skeleton that a scene hides or shows at once,
// written as names and numbered formats and switched in the order written
// (through mHelper::hideSlot / showSlot, so a name the skeleton lacks is
// ignored).
//
//     SlotList::hide(dino_, "Soap_Dirt_%d", 1, 96);
//     SlotList().add({"Water_Up", "Water_Blank"})
//               .range("Soap_Dirt_%d", 1, 96)
//               .each(1, 8, {"Water_Line_%d", "Shampoo_Dirt_%d"})   // Water_Line_1, Shampoo_Dirt_1, ...
//               .hideOn(dino_);
#include <initializer_list>
#include <string>
#include <vector>

namespace platform::skeleton {
class SkeletonAnimation;
}

class SlotList {
public:
    SlotList& add(const std::string& name);
    SlotList& add(std::initializer_list<const char*> names);
    // The format with each number from `from` to `to`: "Soap_Dirt_%d", 1, 96.
    SlotList& range(const char* format, int from, int to);
    // For each number from `from` to `to`, every format with it, in the order given.
    SlotList& each(int from, int to, std::initializer_list<const char*> formats);
    // A format of two numbers, the first running slowest: "Bandaid_%d_%d", 1..4, 1..9.
    SlotList& grid(const char* format, int from1, int to1, int from2, int to2);

    const std::vector<std::string>& names() const { return names_; }
    size_t size() const { return names_.size(); }

    void hideOn(platform::skeleton::SkeletonAnimation* skeleton) const;
    void showOn(platform::skeleton::SkeletonAnimation* skeleton) const;

    // One format over a range, at once.
    static void hide(platform::skeleton::SkeletonAnimation* skeleton, const char* format, int from, int to);
    static void show(platform::skeleton::SkeletonAnimation* skeleton, const char* format, int from, int to);

    // A slot name from a format of one or two numbers.
    static std::string name(const char* format, int a, int b = 0);

private:
    std::vector<std::string> names_;
};
