// List views: stacking, selection by tap, and no selection by a drag.
#include <functional>

#include "UiTestSupport.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"

using namespace platform;
using namespace platform::ui;
using namespace uitest;

namespace {

// A palette: 150 x 300 at (800, 100) with ten 120 x 100 items, tags 101 on.
// At the top, item 0 shows at y 300..400, item 1 at 200..300, item 2 at
// 100..200; the rest lie below the view.
struct Palette {
    // The listener that build() installs keeps a reference to this struct, so a Palette must stay
    // where it is and outlive the use of its list. Copying one would leave the copy's events
    // empty.
    Stage stage;
    ListView* list;
    std::vector<std::pair<ListView::EventType, ptrdiff_t>> events;
};

// The margin lies between neighbours and not around the stack: ten items have nine gaps. With 1000
// points of items in a view 300 high, there is plenty to scroll even at margin 0.
void build(Palette& p, float margin = 0) {
    p.stage = makeStage();
    p.list = ListView::create();
    p.list->setContentSize(Size(150, 300));
    p.list->setPosition(Vec2(800, 100));
    p.list->setClippingEnabled(true);
    p.list->setScrollBarEnabled(false);
    p.list->setItemsMargin(margin);
    for (int i = 0; i < 10; ++i) {
        auto* item = Layout::create();
        item->setContentSize(Size(120, 100));
        item->setTouchEnabled(true);
        item->setTag(101 + i);
        p.list->pushBackCustomItem(item);
    }
    p.list->addEventListener([&p](Ref* sender, ListView::EventType type) {
        EXPECT_EQ(sender, p.list);
        // The index is read while the event is being delivered, so each entry records the
        // selection as a listener sees it at that moment.
        p.events.emplace_back(type, p.list->getCurSelectedIndex());
    });
    p.stage.ui->addChild(p.list, 8);
}

using E = ListView::EventType;

class ListViewTest : public ::testing::Test {};

TEST_F(ListViewTest, StacksItsItemsFromTheTopDown) {
    for (float margin : {0.0f, 15.0f}) {
        SCOPED_TRACE(testing::Message() << "margin " << margin);
        UiHarness game;
        Palette p;
        build(p, margin);
        game.runScene(p.stage.scene);
        std::vector<Widget*> items = p.list->getItems();
        ASSERT_EQ(items.size(), 10u);
        // Nine gaps for ten items: at margin 15 the content is 1135 high. The width stays that of
        // the view, although the items are narrower.
        EXPECT_EQ(p.list->getInnerContainerSize(), Size(150, 1000 + 9 * margin));
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(p.list->getItem(static_cast<ptrdiff_t>(i)), items[i]);
            EXPECT_EQ(p.list->getIndex(items[i]), static_cast<ptrdiff_t>(i));
            EXPECT_EQ(items[i]->getTag(), 101 + static_cast<int>(i));
            Rect box = items[i]->getBoundingBox();
            EXPECT_FLOAT_EQ(box.getMinX(), 0);
            // The y axis points up, so the first item's top is the content's top and later ones
            // lie lower. At margin 15, item 1 has its top at 1135 - 115 = 1020.
            EXPECT_FLOAT_EQ(box.getMaxY(), 1000 + 9 * margin - static_cast<float>(i) * (100 + margin));
        }
        // An index outside 0..9 is answered with null, on both sides of the range.
        EXPECT_EQ(p.list->getItem(10), nullptr);
        EXPECT_EQ(p.list->getItem(-1), nullptr);
        EXPECT_FLOAT_EQ(p.list->getScrolledPercentVertical(), 0) << "the list starts at its top";
    }
}

TEST_F(ListViewTest, ATapSelectsTheItemAndADragThatScrollsSelectsNothing) {
    // An empty change means the palette is used as built. A gameTaps of 0 does not mean that an
    // item was selected, just that the list kept the touch from the game.
    struct Case {
        const char* name;
        std::function<void(Palette&)> change;
        std::vector<Vec2> path;
        std::vector<std::pair<E, ptrdiff_t>> events;
        int gameTaps;
    };
    // Items span x 800..920 of a view that ends at 950, so a tap at 940 selects nothing but is
    // still the list's. Item 3 would lie at y 0..100, below the view, so a tap there goes to the
    // game. A drag that has scrolled gives no END, even when it returns to its start. At the
    // bottom, item 9 fills y 100..200.
    const Case cases[] = {
        {"tap on item 1", {}, {Vec2(850, 250)}, {{E::ON_SELECTED_ITEM_START, 1}, {E::ON_SELECTED_ITEM_END, 1}}, 0},
        {"tap on item 0's top edge", {}, {Vec2(850, 400)}, {{E::ON_SELECTED_ITEM_START, 0}, {E::ON_SELECTED_ITEM_END, 0}}, 0},
        {"small wobble", {}, {Vec2(850, 250), Vec2(853, 245)},
         {{E::ON_SELECTED_ITEM_START, 1}, {E::ON_SELECTED_ITEM_END, 1}}, 0},
        {"drag that scrolls", {}, {Vec2(850, 250), Vec2(850, 330)}, {{E::ON_SELECTED_ITEM_START, 1}}, 0},
        {"drag off the item and back", {}, {Vec2(850, 250), Vec2(850, 350), Vec2(850, 250)},
         {{E::ON_SELECTED_ITEM_START, 1}}, 0},
        {"released on another item", {}, {Vec2(850, 250), Vec2(858, 205), Vec2(852, 195)},
         {{E::ON_SELECTED_ITEM_START, 1}}, 0},
        {"beside the items", {}, {Vec2(940, 250)}, {}, 0},
        {"below the view, where item 3 lies", {}, {Vec2(850, 50)}, {}, 1},
        {"disabled list", [](Palette& p) { p.list->setEnabled(false); }, {Vec2(850, 250)}, {}, 1},
        {"hidden list", [](Palette& p) { p.list->setVisible(false); }, {Vec2(850, 250)}, {}, 1},
        {"item without touch", [](Palette& p) { p.list->getItem(1)->setTouchEnabled(false); }, {Vec2(850, 250)}, {}, 0},
        {"after scrolling to the bottom",
         [](Palette& p) { p.list->jumpToBottom(); },
         {Vec2(850, 150)},
         {{E::ON_SELECTED_ITEM_START, 9}, {E::ON_SELECTED_ITEM_END, 9}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness game;
        Palette p;
        build(p);
        game.runScene(p.stage.scene);
        game.step();
        // Rows that give {} hold an empty std::function, and calling one throws.
        if (c.change) c.change(p);
        game.touchDown(c.path.front());
        for (size_t i = 1; i < c.path.size(); ++i) game.touchMove(c.path[i]);
        game.touchUp(c.path.back());
        EXPECT_EQ(p.events, c.events);
        EXPECT_EQ(p.stage.game->taps, c.gameTaps);
    }
}

TEST_F(ListViewTest, AnItemHeldWhenTheTouchIsCancelledIsNotSelected) {
    // Runs once with the finger held still and once after a move too small to scroll, since both
    // leave the item pressed when the touch is lost.
    for (bool wobble : {false, true}) {
        SCOPED_TRACE(wobble);
        Harness game;
        Palette p;
        build(p);
        game.runScene(p.stage.scene);
        game.step();
        game.touchDown(Vec2(850, 250));
        if (wobble) game.touchMove(Vec2(853, 245));
        game.toBackground();  // the host takes the touch away
        game.step();
        // There is a START without an END: a lost touch must not be taken for a release over the
        // item.
        EXPECT_EQ(p.events, (std::vector<std::pair<E, ptrdiff_t>>{{E::ON_SELECTED_ITEM_START, 1}}));
        game.tap(Vec2(850, 150));  // the next touch is a tap of its own
        // Item 2 lies at y 100..200, so index 2 shows two things: the lost touch left no selection
        // of item 1 behind, and the list has not scrolled.
        EXPECT_EQ(p.events.back(), std::make_pair(E::ON_SELECTED_ITEM_END, ptrdiff_t{2}));
    }
}

TEST_F(ListViewTest, ItemsAddedLaterAreStackedAndSelectable) {
    UiHarness game;
    Palette p;
    build(p);
    game.runScene(p.stage.scene);
    game.step();
    // Goes to the bottom before the item is added, so the list has to grow while it is already
    // scrolled to its end.
    p.list->jumpToBottom();
    auto* extra = Layout::create();
    extra->setContentSize(Size(120, 50));
    extra->setTouchEnabled(true);
    p.list->pushBackCustomItem(extra);
    EXPECT_EQ(p.list->getIndex(extra), 10);
    // The new item makes the content 50 points higher, so the end reached by the first jump is no
    // longer the bottom and a second jump is needed.
    p.list->jumpToBottom();
    EXPECT_EQ(extra->getBoundingBox().getMinY(), 0);
    // The view starts at y 100, so the new item covers 100..150 and item 9 has moved up to
    // 150..250. A tap at 120 would have hit item 9 before the addition.
    game.tap(Vec2(850, 120));  // the new last item, 50 high at the view's bottom
    // Stops the test here if nothing was recorded, because back() on an empty vector is undefined.
    ASSERT_FALSE(p.events.empty());
    EXPECT_EQ(p.events.back(), std::make_pair(E::ON_SELECTED_ITEM_END, ptrdiff_t{10}));
}

} // namespace
