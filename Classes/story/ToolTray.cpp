/*
 * Keeps pairs of thumbnail and tool, numbered from 1 in the order added, with held_ naming the one
 * in the hand or 0. pick hides a thumbnail and sets held_; release puts the pair back for another
 * go, while finish returns it greyed and no longer pickable. The thumbnail's opacity is the state
 * that pick tests.
 */
#include "ToolTray.h"

#include "platform/actions/Actions.h"
#include "platform/nodes/Sprite.h"

using namespace platform;

namespace {
constexpr Vec2 kWaiting{-300, -300};
constexpr double kSink = 0.3, kRiseDelay = 0.2;
} // namespace

void ToolTray::add(Node* parent, const Row& row) {
    Sprite* thumb = Sprite::create(row.thumbnail);
    thumb->setPosition(row.x, row.y);
    parent->addChild(thumb, 0);
    Sprite* tool = Sprite::create(row.tool);
    tool->setAnchorPoint(Vec2(row.anchor.x, row.anchor.y));
    tool->setPosition(kWaiting);
    parent->addChild(tool, 10);
    thumbs_.push_back(thumb);
    tools_.push_back(tool);
    // Must follow both push_backs, since size() is then the new pair's number.
    setState(size(), row.state);
}

Sprite* ToolTray::thumbnail(int k) const { return (k >= 1 && k <= size()) ? thumbs_[k - 1] : nullptr; }
Sprite* ToolTray::tool(int k) const { return (k >= 1 && k <= size()) ? tools_[k - 1] : nullptr; }

// The lowest number wins where thumbnails overlap. The tool is not moved here; the caller fetches
// it with tool(k).
int ToolTray::pick(const Vec2& point) {
    for (int k = 1; k <= size(); ++k) {
        Sprite* t = thumbs_[k - 1];
        // A hidden thumbnail is in the hand or on its way back: not there to pick.
        if (t->isVisible() && t->getOpacity() == kUsable && t->getBoundingBox().containsPoint(point)) {
            t->setVisible(false);
            held_ = k;
            return k;
        }
    }
    return 0;
}

int ToolTray::release() {
    const int k = held_;
    if (k == 0) return 0;
    thumbs_[k - 1]->setVisible(true);
    tools_[k - 1]->setPosition(kParkedX, kParkedY);
    held_ = 0;
    return k;
}

void ToolTray::finish(int k, const Vec2& park) {
    if (!thumbnail(k)) return;
    setState(k, kUsed);
    thumbs_[k - 1]->setVisible(true);
    tools_[k - 1]->setPosition(park);
    // Finishing a tool other than the held one leaves the hand as it is.
    if (held_ == k) held_ = 0;
}

void ToolTray::markUsed(int k) { setState(k, kUsed); }
void ToolTray::unlock(int k) { setState(k, kUsable); }

void ToolTray::setState(int k, uint8_t state) {
    Sprite* t = thumbnail(k);
    if (!t) return;
    t->setOpacity(state);
    t->setColor(state == kUsable ? Color3B::WHITE : Color3B::GRAY);
}

// The old row sinks from 0 to 0.3 s and the new one rises from 0.2 to 0.5 s, so they overlap
// briefly. Only y changes, and numbers without a thumbnail are skipped.
void ToolTray::swapRows(int from, int to, int count, float away, float up) {
    for (int i = 0; i < count; ++i) {
        if (Sprite* t = thumbnail(from + i)) t->runAction(MoveTo::create(kSink, Vec2(t->getPositionX(), away)));
        if (Sprite* t = thumbnail(to + i))
            t->runAction(Sequence::create(DelayTime::create(kRiseDelay), MoveTo::create(kSink, Vec2(t->getPositionX(), up))));
    }
}
