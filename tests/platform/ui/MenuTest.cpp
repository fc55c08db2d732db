// Menus: which taps they claim, what they fire, and what their items show.
#include <functional>

#include "UiTestSupport.h"
#include "platform/nodes/Sprite.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemImage.h"

using namespace platform;
using namespace uitest;

namespace {

// The menu sits at the window centre (512, 384); the item 100 up and 50 to
// the right of it, so its 100 x 50 picture covers x 562..662, y 409..459.
constexpr Vec2 kItemAt(100, 50);
// The middle of the item in window coordinates: 512 + 100 and 384 + 50.
constexpr Vec2 kOnItem(612, 434);

// The item's callback counts into this struct by reference, so a MenuStage must not be copied or
// moved once build() has run.
struct MenuStage {
    Stage stage;
    Menu* menu;
    MenuItemImage* item;
    int fired = 0;
};

// The menu's own position is deliberately left alone: the coordinates in these tests rely on a new
// menu placing itself at the window centre. The null in Menu::create ends its list of items.
void build(MenuStage& m) {
    m.stage = makeStage();
    m.item = MenuItemImage::create("item.png", "item_on.png", "item_off.png", [&m](Ref*) { ++m.fired; });
    m.item->setPosition(kItemAt);
    m.menu = Menu::create(m.item, nullptr);
    m.stage.ui->addChild(m.menu);
}

class MenuClaims : public ::testing::Test {};

TEST_F(MenuClaims, OnlyAVisibleEnabledItemOfAVisibleEnabledMenuTakesTheTap) {
    // As the item is the sole one in the menu, fires also tells where the tap goes: the item's
    // callback runs once, or else the game layer counts one tap.
    struct Case {
        const char* name;
        std::function<void(MenuStage&)> change;
        Vec2 tap;
        bool fires;
    };
    // The corner (562, 409) still counts as on the item, while 560 misses it by two points. At
    // scale 2 the item covers x 512..712 and y 384..484, so (520, 410) hits. With the menu at the
    // origin, the item's window position is its own, (100, 50).
    const Case cases[] = {
        {"plain tap on the item", [](MenuStage&) {}, kOnItem, true},
        {"on the item's edge", [](MenuStage&) {}, Vec2(562, 409), true},
        {"just beside the item", [](MenuStage&) {}, Vec2(560, 434), false},
        {"hidden item", [](MenuStage& m) { m.item->setVisible(false); }, kOnItem, false},
        {"disabled item", [](MenuStage& m) { m.item->setEnabled(false); }, kOnItem, false},
        {"item shrunk to nothing", [](MenuStage& m) { m.item->setScale(0); }, Vec2(612, 434), false},
        {"hidden menu", [](MenuStage& m) { m.menu->setVisible(false); }, kOnItem, false},
        {"disabled menu", [](MenuStage& m) { m.menu->setEnabled(false); }, kOnItem, false},
        {"hidden layer above the menu", [](MenuStage& m) { m.stage.ui->setVisible(false); }, kOnItem, false},
        {"menu taken off the scene", [](MenuStage& m) { m.menu->removeFromParentAndCleanup(false); }, kOnItem,
         false},
        {"item scaled up twice", [](MenuStage& m) { m.item->setScale(2); }, Vec2(520, 410), true},
        {"menu moved to the origin", [](MenuStage& m) { m.menu->setPosition(Vec2::ZERO); }, Vec2(100, 50),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness game;
        MenuStage m;
        build(m);
        // One row takes the menu off its parent, which drops the parent's reference. This one
        // keeps the menu, and with it the item, alive to the end of the round. Being declared
        // after the harness, it is let go before the harness is destroyed.
        RefPtr<Menu> keepMenu(m.menu);
        game.runScene(m.stage.scene);
        game.step();
        c.change(m);
        game.tap(c.tap);
        EXPECT_EQ(m.fired, c.fires ? 1 : 0);
        EXPECT_EQ(m.stage.game->taps, c.fires ? 0 : 1) << "a tap the menu does not take reaches the game";
    }
}

TEST_F(MenuClaims, ShowsTheSelectedPictureWhilePressedAndFiresOnlyWhenReleasedOverTheItem) {
    UiHarness game;
    MenuStage m;
    build(m);
    game.runScene(m.stage.scene);
    game.step();
    // Fetched once and watched throughout: pressing and releasing changes which picture is visible
    // and does not replace the nodes.
    Node* normal = m.item->getNormalImage();
    Node* selected = m.item->getSelectedImage();

    game.touchDown(kOnItem);
    EXPECT_TRUE(m.item->isSelected());
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());

    // Leaving the item unselects it at once, before the finger lifts, but the menu keeps following
    // the touch. That is why coming back, as in the second touch below, can select it again.
    game.touchMove(Vec2(300, 300));  // off the item: unselected
    EXPECT_FALSE(m.item->isSelected());
    EXPECT_TRUE(normal->isVisible());
    game.touchUp(Vec2(300, 300));
    EXPECT_EQ(m.fired, 0);
    EXPECT_EQ(m.stage.game->taps, 0) << "the menu claimed the touch, so the game hears nothing of it";

    game.touchDown(kOnItem);  // off and back on: fires
    game.touchMove(Vec2(300, 300));
    // This comes back to x 632, another point of the item than the one first pressed: being over
    // the item is enough.
    game.touchMove(kOnItem + Vec2(20, 0));
    EXPECT_TRUE(m.item->isSelected());
    game.touchUp(kOnItem + Vec2(20, 0));
    EXPECT_EQ(m.fired, 1);
    EXPECT_FALSE(m.item->isSelected());

    m.item->setEnabled(false);
    EXPECT_TRUE(m.item->getDisabledImage()->isVisible());
    EXPECT_FALSE(normal->isVisible());
}

TEST_F(MenuClaims, TheTopmostOfOverlappingItemsWinsAndACancelledTouchFiresNothing) {
    UiHarness game;
    MenuStage m;
    build(m);
    int topFired = 0;
    // Made without a third picture, which is allowed. The tag shows that the callback is handed
    // the item itself and not the menu that holds it.
    auto* top = MenuItemImage::create("item.png", "item_on.png", [&](Ref* sender) {
        ++topFired;
        EXPECT_EQ(static_cast<Node*>(sender)->getTag(), 7);
    });
    top->setTag(7);
    // Shifted 50 points to the right, this item covers x 612..712 and overlaps the first one from
    // 612 to 662. It is added later with the same order, which puts it on top.
    top->setPosition(kItemAt + Vec2(50, 0));
    m.menu->addChild(top);
    game.runScene(m.stage.scene);
    game.step();

    // At x 640 both items are under the finger, yet one tap must run one callback, that of the
    // upper item.
    game.tap(Vec2(640, 434));  // where both items are
    EXPECT_EQ(topFired, 1);
    EXPECT_EQ(m.fired, 0);

    game.touchDown(kOnItem);
    game.toBackground();
    game.toForeground();
    EXPECT_EQ(m.fired, 0);
    EXPECT_FALSE(m.item->isSelected());
}

TEST_F(MenuClaims, ColourAndOpacityReachTheItemsPicture) {
    UiHarness game;
    MenuStage m;
    build(m);
    game.runScene(m.stage.scene);
    // Checks the default placement that the coordinates of the other tests are built on.
    EXPECT_EQ(m.menu->getPosition(), Vec2(512, 384));
    EXPECT_EQ(m.item->getContentSize(), Size(100, 50));

    m.item->setColor(Color3B::GRAY);
    m.item->setOpacity(200);
    Node* normal = m.item->getNormalImage();
    EXPECT_EQ(normal->getDisplayedColor(), Color3B::GRAY);
    EXPECT_EQ(normal->getDisplayedOpacity(), 200);
    EXPECT_EQ(m.item->getOpacity(), 200) << "the item's own opacity reads back exactly";

    // A picture swapped in later takes the item's colour too.
    m.item->setNormalImage(Sprite::create("item_off.png"));
    // Asks the item again, since the pointer fetched earlier belongs to the replaced picture and
    // may be dangling. The colour and opacity were set before this picture existed, so the item
    // has to hand them on when it takes a new one.
    EXPECT_EQ(m.item->getNormalImage()->getDisplayedColor(), Color3B::GRAY);
    EXPECT_EQ(m.item->getNormalImage()->getDisplayedOpacity(), 200);
    // The three are the normal, selected and disabled pictures. A fourth would mean that the swap
    // added a picture without removing the old one.
    EXPECT_EQ(m.item->getChildrenCount(), 3u) << "the old normal picture is gone";
}

} // namespace
