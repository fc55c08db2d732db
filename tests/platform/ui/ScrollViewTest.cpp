// Scroll views: percentages, jumps, bounce, the press-versus-drag rule and
// the clip of what they show and what they let be touched.
#include <cmath>
#include <functional>

#include "UiTestSupport.h"
#include "platform/core/Director.h"
#include "platform/gfx/Renderer.h"
#include "platform/nodes/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

using namespace platform;
using namespace platform::ui;
using namespace uitest;

namespace {

// The level list's strip: 1024 x 618 at (0, 80) onto 3000 x 618, so the
// content travels 1976 points from its left end to its right end.
constexpr float kTravel = 3000 - 1024;

// Can be returned by value, unlike a fixture whose callbacks refer back to it: nothing here points
// into the struct. The view is held by the ui layer it was added to.
struct Strip {
    Stage stage;
    ScrollView* view;
};

// The content is as high as the view, so there is nothing to travel vertically unless a test
// enlarges it. The scroll bar is off so that it adds nothing to the pixels a test looks at.
Strip makeStrip(bool bounce = true) {
    Strip s{makeStage(), ScrollView::create()};
    s.view->setTouchEnabled(true);
    s.view->setContentSize(Size(1024, 618));
    s.view->setPosition(Vec2(0, 80));
    s.view->setInnerContainerSize(Size(3000, 618));
    s.view->setScrollBarEnabled(false);
    s.view->setBounceEnabled(bounce);
    s.view->setDirection(ScrollView::Direction::HORIZONTAL);
    s.stage.ui->addChild(s.view, 8);
    return s;
}

class ScrollViewTest : public ::testing::Test {};

TEST_F(ScrollViewTest, ScrollingToAPercentageLandsOnItAtTheEndOfItsTime) {
    struct Case {
        bool attenuated;
        float atHalfTime;  // percent after 30 of the 60 frames
    };
    // The linear scroll is half way at 25. The attenuated one starts fast and slows down: with
    // half the time left, 0.5 cubed or 0.125 of the way remains, which gives 43.75.
    const Case cases[] = {{false, 25.0f}, {true, 50.0f * (1 - 0.125f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attenuated ? "attenuated" : "linear");
        UiHarness game;
        Strip s = makeStrip();
        game.runScene(s.stage.scene);
        game.step();
        EXPECT_FLOAT_EQ(s.view->getScrolledPercentHorizontal(), 0);
        s.view->scrollToPercentHorizontal(50, 1.0, c.attenuated);
        game.step(30);
        EXPECT_NEAR(s.view->getScrolledPercentHorizontal(), c.atHalfTime, 0.01);
        // One second is 60 frames, split here into 30, 29 and 1 so that the last frame before the
        // end can be looked at by itself.
        game.step(29);
        EXPECT_LT(s.view->getScrolledPercentHorizontal(), 50) << "not there one frame early";
        EXPECT_TRUE(s.view->isAutoScrolling());
        game.step();
        EXPECT_FLOAT_EQ(s.view->getScrolledPercentHorizontal(), 50);
        // The content moves left as the percentage grows, so its x is negative: half of 1976 gives
        // -988.
        EXPECT_FLOAT_EQ(s.view->getInnerContainerPosition().x, -kTravel / 2);
        EXPECT_FALSE(s.view->isAutoScrolling());
        game.step(30);
        EXPECT_FLOAT_EQ(s.view->getScrolledPercentHorizontal(), 50) << "and stays";
    }
}

TEST_F(ScrollViewTest, JumpsAndScrollsToTheEnds) {
    // The frames are how long to wait before reading. Zero means that the call must have taken
    // effect at once, without a frame passing.
    struct Case {
        const char* name;
        ScrollView::Direction direction;
        std::function<void(ScrollView*)> go;
        int frames;
        float percent;
    };
    using D = ScrollView::Direction;
    // At 60 frames a second, 0.5 s is 30 frames and 0.2 s is 12. The stopped scroll is watched for
    // its whole 30 frames, so a scroll still running would show. A scroll of 0.01 s is shorter
    // than one frame and must land on 30 in that frame, neither short of it nor past it.
    const Case cases[] = {
        {"jump right", D::HORIZONTAL, [](ScrollView* v) { v->jumpToRight(); }, 0, 100},
        {"jump right then left", D::HORIZONTAL, [](ScrollView* v) { v->jumpToRight(); v->jumpToLeft(); }, 0, 0},
        {"scroll right in 0.5 s", D::HORIZONTAL, [](ScrollView* v) { v->scrollToRight(0.5, false); }, 30, 100},
        {"a jump stops a scroll", D::HORIZONTAL,
         [](ScrollView* v) {
             v->scrollToRight(0.5, true);
             v->jumpToLeft();
         },
         30, 0},
        {"scroll in less than a frame", D::HORIZONTAL, [](ScrollView* v) { v->scrollToPercentHorizontal(30, 0.01, true); },
         1, 30},
        {"starts at the top", D::VERTICAL, [](ScrollView*) {}, 0, 0},
        {"jump to the bottom", D::VERTICAL, [](ScrollView* v) { v->jumpToBottom(); }, 0, 100},
        {"scroll to the top", D::VERTICAL, [](ScrollView* v) { v->jumpToBottom(); v->scrollToTop(0.2, true); },
         12, 0},
        {"vertical percentage", D::VERTICAL, [](ScrollView* v) { v->scrollToPercentVertical(25, 0.2, false); }, 12,
         25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness game;
        Strip s = makeStrip();
        s.view->setDirection(c.direction);
        // makeStrip() gives content as high as the view, which leaves no vertical way to go. 1618
        // against 618 gives 1000 points of travel.
        if (c.direction == D::VERTICAL) s.view->setInnerContainerSize(Size(1024, 1618));
        game.runScene(s.stage.scene);
        game.step();
        c.go(s.view);
        game.step(c.frames);
        float got = c.direction == D::VERTICAL ? s.view->getScrolledPercentVertical()
                                               : s.view->getScrolledPercentHorizontal();
        EXPECT_NEAR(got, c.percent, 1e-3);
    }
}

TEST_F(ScrollViewTest, DraggedPastAnEndItReadsPastTheEndAndSettlesBack) {
    // The same drags are made with bounce on and off. Off, the content stops at the end and the
    // percentage stays within 0 and 100.
    for (bool bounce : {true, false}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        UiHarness game;
        Strip s = makeStrip(bounce);
        game.runScene(s.stage.scene);
        game.step();
        s.view->jumpToRight();
        game.touchDown(Vec2(800, 400));
        game.touchMove(Vec2(700, 400));
        game.touchMove(Vec2(600, 400));
        // 200 points beyond the end at half speed: 100 points past it.
        float past = bounce ? 100 + 100 / kTravel * 100 : 100;
        // With bounce this is about 105.06, since 100 points are 5.06 percent of the 1976 points
        // of travel.
        EXPECT_NEAR(s.view->getScrolledPercentHorizontal(), past, 1e-3);
        game.touchUp(Vec2(600, 400));
        // The release itself moves nothing. Going back takes time, so the reading is still past
        // the end until the clock is advanced.
        EXPECT_NEAR(s.view->getScrolledPercentHorizontal(), past, 1e-3);
        game.advance(ScrollView::kBounceBackSeconds);
        EXPECT_FLOAT_EQ(s.view->getScrolledPercentHorizontal(), 100);

        // At the left end, dragging on to the right reads below 0.
        s.view->jumpToLeft();
        game.touchDown(Vec2(300, 400));
        game.touchMove(Vec2(400, 400));
        if (bounce) {
            // Only the sign is checked here, as the right end already pins down the distance.
            EXPECT_LT(s.view->getScrolledPercentHorizontal(), 0);
        } else {
            EXPECT_FLOAT_EQ(s.view->getScrolledPercentHorizontal(), 0);
        }
        game.touchUp(Vec2(400, 400));
        game.advance(ScrollView::kBounceBackSeconds);
        EXPECT_FLOAT_EQ(s.view->getScrolledPercentHorizontal(), 0);

        // A scroll to a percentage beyond the end goes there, then settles.
        s.view->scrollToPercentHorizontal(110, 0.5, false);
        game.advance(0.5);
        // With bounce the scroll really reaches 110 and then needs the settling time to return to
        // 100. Without it, the target is held at the end.
        EXPECT_NEAR(s.view->getScrolledPercentHorizontal(), bounce ? 110 : 100, 1e-3);
        game.advance(ScrollView::kBounceBackSeconds);
        EXPECT_FLOAT_EQ(s.view->getScrolledPercentHorizontal(), 100);
    }
}

TEST_F(ScrollViewTest, ADragPastTheThresholdCancelsTheButtonsPress) {
    // A press and a scroll exclude each other: either the button gets ENDED and the content stays
    // put, or it gets CANCELED and the content follows the finger.
    struct Case {
        const char* name;
        Vec2 move;
        bool ends;        // the button gets ENDED
        float scrolled;   // how far the content moved in x
    };
    const float t = ScrollView::kDragThreshold;
    // The threshold itself still counts as a tap, and one point more is a drag. The content then
    // moves by the whole distance, threshold included. The drags of 30 and 40 points stay on the
    // button, which is 100 wide, so their cancel comes from the scrolling and not from leaving the
    // button. Movement across the scroll axis does not count, even at 25 points.
    const Case cases[] = {
        {"tap", Vec2(0, 0), true, 0},
        {"wobble", Vec2(-8, 3), true, 0},
        {"exactly the threshold", Vec2(-t, 0), true, 0},
        {"just past it", Vec2(-t - 1, 0), false, -t - 1},
        {"drag left", Vec2(-30, 0), false, -30},
        {"drag right", Vec2(40, 0), false, 40},
        {"across the scroll axis", Vec2(0, 25), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness game;
        Strip s = makeStrip();
        Events events;
        auto* button = Button::create("button.png");
        button->setPosition(Vec2(1168, 300));  // shown at (180, 380) once the strip is half way
        button->addTouchEventListener(events.callback());
        s.view->addChild(button);
        game.runScene(s.stage.scene);
        game.step();
        s.view->jumpToLeft();
        // Half way leaves room to drag in both directions without meeting an end, where the
        // content would follow at half speed and spoil the distances.
        s.view->scrollToPercentHorizontal(50, 0, false);
        game.step();
        float x0 = s.view->getInnerContainerPosition().x;
        // Stops the test if the strip is elsewhere, because the button is at (180, 380) on screen
        // for this offset alone: 1168 - 988 and 300 + 80.
        ASSERT_FLOAT_EQ(x0, -988);

        Vec2 from(180, 380);
        game.drag(from, from + c.move, 0.1);
        EXPECT_EQ(events.count(TouchType::BEGAN), 1);
        EXPECT_EQ(events.count(TouchType::ENDED), c.ends ? 1 : 0);
        EXPECT_EQ(events.count(TouchType::CANCELED), c.ends ? 0 : 1);
        if (!c.ends) {
            // The finger lifts after the scroll has taken over, and the button must not hear of
            // it.
            EXPECT_EQ(events.seen.back(), TouchType::CANCELED) << "nothing after the cancel";
        }
        EXPECT_FLOAT_EQ(s.view->getInnerContainerPosition().x - x0, c.scrolled);
        EXPECT_EQ(s.stage.game->taps, 0);
    }
}

TEST_F(ScrollViewTest, WhatLiesOutsideTheViewOrInAHiddenViewIsNotTouched) {
    // Both flags can be false: the view itself then keeps the touch, and neither the button nor
    // the game hears of it.
    struct Case {
        const char* name;
        std::function<void(ScrollView*)> change;
        Vec2 tap;
        bool button;  // the button takes it
        bool game;    // the game layer takes it
    };
    // The point (500, 75) is on the button but below the view's edge at 80, so the cut-off part
    // gives its tap to the game. Jumping to the right moves the button 1976 points to the left,
    // and the same tap then lands on empty strip, which the view keeps.
    const Case cases[] = {
        {"on the button, inside the view", [](ScrollView*) {}, Vec2(500, 100), true, false},
        {"on the button, below the view", [](ScrollView*) {}, Vec2(500, 75), false, true},
        {"on the view beside the button", [](ScrollView*) {}, Vec2(700, 100), false, false},
        {"hidden view", [](ScrollView* v) { v->setVisible(false); }, Vec2(500, 100), false, true},
        {"disabled view", [](ScrollView* v) { v->setEnabled(false); }, Vec2(500, 100), false, true},
        {"scrolled away", [](ScrollView* v) { v->jumpToRight(); }, Vec2(500, 100), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness game;
        Strip s = makeStrip();
        Events events;
        auto* button = Button::create("button.png");
        button->setPosition(Vec2(500, 20));  // x 450..550, y 70..130 on screen; the view starts at 80
        button->addTouchEventListener(events.callback());
        s.view->addChild(button);
        game.runScene(s.stage.scene);
        game.step();
        c.change(s.view);
        game.tap(c.tap);
        EXPECT_EQ(events.count(TouchType::ENDED), c.button ? 1 : 0);
        EXPECT_EQ(s.stage.game->taps, c.game ? 1 : 0);
    }
}

TEST_F(ScrollViewTest, DrawsItsContentOnlyInsideItsRectangle) {
    UiHarness game;
    Renderer& renderer = Renderer::instance();
    // Connects a real renderer so that the steps below draw and pixels can be read. It is
    // disconnected on the last line. The checks in between are EXPECTs, which carry on after a
    // failure, so that line is still reached.
    Director::getInstance()->setRenderer(&renderer);
    Strip s = makeStrip();
    // Declares a solid green picture under this name, which must happen before the sprite asks for
    // it. At 700 points it is higher than the view, so it sticks out at both ends.
    Image::declareSolid("tall.png", 200, 700, 0, 255, 0, 255);
    auto* tall = Sprite::create("tall.png");
    tall->setPosition(Vec2(300, 300));  // x 200..400, y -50..650 in the strip: 30..730 on screen
    s.view->addChild(tall);
    game.runScene(s.stage.scene);
    game.step();

    const Color4B green(0, 255, 0, 255), black(0, 0, 0, 255);
    // The view covers y 80..698 and the sprite 30..730, so 81 is just inside, while 78 and 720 are
    // on the sprite but outside the view. At x 450 the sprite has ended.
    EXPECT_EQ(renderer.windowPixel(300, 400), green);
    EXPECT_EQ(renderer.windowPixel(300, 81), green);
    EXPECT_EQ(renderer.windowPixel(300, 78), black) << "below the view";
    EXPECT_EQ(renderer.windowPixel(300, 720), black) << "above the view";
    EXPECT_EQ(renderer.windowPixel(450, 400), black);

    // The same pixel is looked at again below with the bar on, so the two readings differ by the
    // bar alone.
    EXPECT_EQ(renderer.windowPixel(100, 81), black) << "no scroll bar";

    s.view->setClippingEnabled(false);
    s.view->setScrollBarEnabled(true);
    s.view->jumpToRight();
    game.step();
    EXPECT_EQ(renderer.windowPixel(300, 400), black) << "scrolled away";
    s.view->jumpToLeft();
    game.step();
    // This pixel was black while clipping was on. Nothing but the clip had kept the sprite from
    // it.
    EXPECT_EQ(renderer.windowPixel(300, 78), green) << "unclipped";
    // The bar: 1024 * 1024 / 3000 long along the view's bottom edge, at the left.
    EXPECT_NE(renderer.windowPixel(100, 81), black);
    // The bar is about 349.5 long, so at the left end it covers x 100 and not 400. The sprite ends
    // at 400 as well, so it does not colour this pixel either.
    EXPECT_EQ(renderer.windowPixel(400, 81), black);
    s.view->jumpToRight();
    game.step();
    EXPECT_EQ(renderer.windowPixel(100, 81), black);
    // At the right end the bar runs from about 674.5 to 1024, which takes in 1000 and leaves 100
    // free.
    EXPECT_NE(renderer.windowPixel(1000, 81), black);
    Director::getInstance()->setRenderer(nullptr);
}

} // namespace
