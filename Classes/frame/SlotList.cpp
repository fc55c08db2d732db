/*
 * Collects slot names in order, from plain names or numbered formats, and then hides or shows them
 * on a skeleton one by one. The building methods return the list itself, so calls can be chained.
 */
#include "SlotList.h"

#include <cstdio>

#include "mHelper.h"

using platform::skeleton::SkeletonAnimation;

// A format with one number ignores b. Names are cut at 63 characters.
std::string SlotList::name(const char* format, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

SlotList& SlotList::add(const std::string& slot) {
    names_.push_back(slot);
    return *this;
}

SlotList& SlotList::add(std::initializer_list<const char*> slots) {
    for (const char* s : slots) names_.emplace_back(s);
    return *this;
}

SlotList& SlotList::range(const char* format, int from, int to) {
    // Both ends are included; a from greater than to adds nothing.
    for (int i = from; i <= to; ++i) names_.push_back(name(format, i));
    return *this;
}

SlotList& SlotList::each(int from, int to, std::initializer_list<const char*> formats) {
    for (int i = from; i <= to; ++i)
        for (const char* f : formats) names_.push_back(name(f, i));
    return *this;
}

SlotList& SlotList::grid(const char* format, int from1, int to1, int from2, int to2) {
    // Ranges 1..2 and 1..3 give 1_1, 1_2, 1_3, then 2_1 and so on, six names in all.
    for (int i = from1; i <= to1; ++i)
        for (int j = from2; j <= to2; ++j) names_.push_back(name(format, i, j));
    return *this;
}

// The list is left unchanged, so the same one can later go to showOn.
void SlotList::hideOn(SkeletonAnimation* skeleton) const {
    if (!skeleton) return;
    for (const std::string& s : names_) mHelper::hideSlot(skeleton, s.c_str());
}

void SlotList::showOn(SkeletonAnimation* skeleton) const {
    if (!skeleton) return;
    for (const std::string& s : names_) mHelper::showSlot(skeleton, s.c_str());
}

void SlotList::hide(SkeletonAnimation* skeleton, const char* format, int from, int to) {
    SlotList().range(format, from, to).hideOn(skeleton);
}

void SlotList::show(SkeletonAnimation* skeleton, const char* format, int from, int to) {
    SlotList().range(format, from, to).showOn(skeleton);
}
