/*
 * Wraps a hidden sprite in a small handle that scenes move about and test against rectangles,
 * nodes or points; the methods that use the sprite check for a missing one first.
 */
#include "Probe.h"

#include "platform/nodes/Sprite.h"

using namespace platform;

Probe Probe::add(Node* parent, const Vec2& at, int z) {
    Sprite* s = Sprite::create(kPicture);
    s->setPosition(at);
    s->setVisible(false);
    if (parent) parent->addChild(s, z);
    return Probe(s);
}

void Probe::follow(const Vec2& finger, const Vec2& offset) const { placeAt(finger + offset); }

void Probe::placeAt(const Vec2& p) const {
    if (sprite_) sprite_->setPosition(p);
}

Vec2 Probe::position() const { return sprite_ ? sprite_->getPosition() : Vec2(); }

bool Probe::touches(const Rect& area) const { return sprite_ && area.intersectsRect(sprite_->getBoundingBox()); }

// Both boxes are compared as returned, with no conversion between the parents' coordinates.
bool Probe::touches(const Node* target) const { return target && touches(target->getBoundingBox()); }

bool Probe::isWithin(const Vec2& point, float distance) const {
    return sprite_ && position().distance(point) <= distance;
}
