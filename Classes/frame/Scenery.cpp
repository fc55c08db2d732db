/*
 * Turns one row of scenery data into a node's anchor, position, scale and visibility, using the
 * current window size.
 */
#include "Scenery.h"

#include "SharedState.h"
#include "platform/core/Director.h"
#include "platform/core/Node.h"

using namespace platform;

namespace scenery {

void place(Node* node, const PictureRow& row) {
    if (!node) return;
    const Size win = Director::getInstance()->getWinSize();
    const Size own = node->getContentSize();
    node->setAnchorPoint(Vec2(row.anchor.x, row.anchor.y));
    // With win 1, own 0.5 and add 0, a 200-wide picture in a 1024-wide window gets x = 1024 + 100
    // = 1124.
    node->setPosition(row.x.win * win.width + row.x.own * own.width + row.x.add,
                      row.y.win * win.height + row.y.own * own.height + row.y.add);
    if (row.stretch)
        node->setScale(SCALE_RATIO_X() * row.scale.x, SCALE_RATIO_Y() * row.scale.y);
    else
        node->setScale(row.scale.x, row.scale.y);
    if (row.hidden) node->setVisible(false);
}

} // namespace scenery
