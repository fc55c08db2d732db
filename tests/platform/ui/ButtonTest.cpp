// Buttons: the order of their touch events, the press zoom, and the touches
// they must leave to the game.
#include <functional>

#include "UiTestSupport.h"
#include "platform/nodes/Sprite.h"
#include "platform/ui/Button.h"

using namespace platform;
using namespace platform::ui;
using namespace uitest;

namespace {

// A 100 x 60 button centred on (300, 200): x 250..350, y 170..230.
constexpr Vec2 kCentre(300, 200);

// The fixture for the tests below. The button is a plain pointer that stays valid because the ui
// layer it was added to holds it, so a test that takes it off must hold a reference of its own.
struct ButtonStage {
    Stage stage;
    Button* button;
    Events events;
};

// Fills the caller's struct in place, so the listener comes from the same events object the test
// reads afterwards. Call it before runScene, which needs the stage built here.
void build(ButtonStage& b) {
    b.stage = makeStage();
    b.button = Button::create("button.png");
    b.button->setPosition(kCentre);
    b.button->addTouchEventListener(b.events.callback());
    b.stage.ui->addChild(b.button);
}

class ButtonTouches : public ::testing::Test {};

TEST_F(ButtonTouches, EventsComeInOrderAndOnlyAReleaseOverTheButtonEnds) {
    using T = TouchType;
    // A path of one point is a tap with no move in between. With more points, each one after the
    // first is sent as a move, and the finger lifts where the last move left it.
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // down at the first point, up at the last
        std::vector<T> events;
    };
    // The place of the release decides between ENDED and CANCELED, not what happened on the way:
    // "off and back on" leaves the button and still ends. The corner (250, 170) is the lowest x
    // and y of the button and counts as on it.
    const Case cases[] = {
        {"tap", {kCentre}, {T::BEGAN, T::ENDED}},
        {"wobble on the button", {kCentre, kCentre + Vec2(30, 20)}, {T::BEGAN, T::MOVED, T::ENDED}},
        {"slide off and lift", {kCentre, Vec2(500, 500)}, {T::BEGAN, T::MOVED, T::CANCELED}},
        {"off and back on", {kCentre, Vec2(500, 500), kCentre}, {T::BEGAN, T::MOVED, T::MOVED, T::ENDED}},
        {"on the corner", {Vec2(250, 170)}, {T::BEGAN, T::ENDED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness game;
        ButtonStage b;
        build(b);
        game.runScene(b.stage.scene);
        game.step();
        game.touchDown(c.path.front());
        // Starts at 1 because the first point was already used for the touch down. For "slide off
        // and lift" this sends one move to (500, 500), then the release there, hence a single
        // MOVED.
        for (size_t i = 1; i < c.path.size(); ++i) game.touchMove(c.path[i]);
        game.touchUp(c.path.back());
        EXPECT_EQ(b.events.seen, c.events);
        // Holds for the slide to (500, 500) too: a touch that began on the button stays the
        // button's, even when it is lifted elsewhere.
        EXPECT_EQ(b.stage.game->taps, 0);
    }

    // Kept out of the table because this touch has no release. The listener must still hear
    // CANCELED, or a caller that reacted to BEGAN would wait for an end that does not come.
    UiHarness game;
    ButtonStage b;
    build(b);
    game.runScene(b.stage.scene);
    game.step();
    game.touchDown(kCentre);
    game.toBackground();  // the host takes the touch away
    game.toForeground();
    EXPECT_EQ(b.events.seen, (std::vector<T>{T::BEGAN, T::CANCELED}));
}

TEST_F(ButtonTouches, HiddenDisabledCollapsedOrDetachedButtonsLeaveTheTapToTheGame) {
    // The claimed flag sets both expectations: the tap goes either to the button, as one ENDED, or
    // to the game layer, as one tap, and not to both or neither.
    struct Case {
        const char* name;
        std::function<void(ButtonStage&)> change;
        Vec2 tap;
        bool claimed;
    };
    // The rectangle ends at x 350, so 352 misses by two points. At scale 2 it reaches from 200 to
    // 400, so 380 hits. With scale (-1, 0) the height is zero and even the centre is no longer a
    // hit.
    const Case cases[] = {
        {"plain", [](ButtonStage&) {}, kCentre, true},
        {"outside the content rectangle", [](ButtonStage&) {}, Vec2(352, 200), false},
        {"hidden", [](ButtonStage& b) { b.button->setVisible(false); }, kCentre, false},
        {"hidden parent", [](ButtonStage& b) { b.stage.ui->setVisible(false); }, kCentre, false},
        {"disabled", [](ButtonStage& b) { b.button->setEnabled(false); }, kCentre, false},
        {"touch off", [](ButtonStage& b) { b.button->setTouchEnabled(false); }, kCentre, false},
        {"touch off and on again",
         [](ButtonStage& b) {
             b.button->setTouchEnabled(false);
             b.button->setTouchEnabled(true);
         },
         kCentre, true},
        {"scaled to nothing", [](ButtonStage& b) { b.button->setScale(-1, 0); }, kCentre, false},
        {"scaled up: the area grows", [](ButtonStage& b) { b.button->setScale(2); }, Vec2(380, 200), true},
        {"taken off the scene",
         [](ButtonStage& b) {
             // Removal drops the parent's reference, so one is taken first. The autorelease then
             // hands it back later instead of at once, which keeps the pointer usable right after
             // the removal.
             b.button->retain();
             b.button->removeFromParentAndCleanup(false);
             b.button->autorelease();
         },
         kCentre, false},
        {"taken off and put back with cleanup",
         [](ButtonStage& b) {
             // The order matters: the reference taken here bridges the gap between the parent
             // letting go and addChild taking hold again. Releasing before addChild could destroy
             // the button. The tap is expected to end as usual, so the listener has to survive a
             // removal with cleanup.
             b.button->retain();
             b.button->removeFromParentAndCleanup(true);
             b.stage.ui->addChild(b.button);
             b.button->release();
         },
         kCentre, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiHarness game;
        ButtonStage b;
        build(b);
        game.runScene(b.stage.scene);
        game.step();
        // Applied after the scene has run for a frame, so each change has to take effect on a
        // button already on stage, not just on one being set up.
        c.change(b);
        game.tap(c.tap);
        EXPECT_EQ(b.events.count(TouchType::ENDED), c.claimed ? 1 : 0);
        EXPECT_EQ(b.stage.game->taps, c.claimed ? 0 : 1);
    }
}

TEST_F(ButtonTouches, ThePictureGrowsByTheZoomWhilePressedAndReturnsOnRelease) {
    struct Case {
        bool pressedAction;
        float zoom;
        float pressedScale;
    };
    // With the pressed action on, the picture's scale is one plus the zoom, so 0.25 gives 1.25 and
    // zero leaves it alone. With it off, a zoom of 0.3 has no effect.
    const Case cases[] = {{true, Button::kDefaultZoomScale, 1.1f}, {true, 0.0f, 1.0f}, {false, 0.3f, 1.0f},
                          {true, 0.25f, 1.25f}};
    // Stepped after each touch before the scale is read, so that the checks see the finished zoom
    // and not a value on the way.
    const int zoomFrames = 3;  // kZoomSeconds
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << (c.pressedAction ? " on" : " off"));
        UiHarness game;
        ButtonStage b;
        build(b);
        b.button->setPressedActionEnabled(c.pressedAction);
        // The first row skips the setter, which makes it a check that a new button starts with the
        // default zoom. The exact float comparison works because the row holds that very constant.
        if (c.zoom != Button::kDefaultZoomScale) b.button->setZoomScale(c.zoom);
        game.runScene(b.stage.scene);
        game.step();
        Sprite* picture = b.button->getRendererNormal();
        EXPECT_EQ(b.button->getContentSize(), Size(100, 60));

        game.touchDown(kCentre);
        game.step(zoomFrames);
        EXPECT_FLOAT_EQ(picture->getScaleX(), c.pressedScale);
        EXPECT_FLOAT_EQ(picture->getScaleY(), c.pressedScale);
        EXPECT_FLOAT_EQ(b.button->getScale(), 1.0f) << "the button itself keeps its scale";
        game.touchMove(Vec2(600, 600));  // off the button: back to normal
        game.step(zoomFrames);
        EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
        // The finger was never lifted, so coming back presses the button again. The release that
        // follows is then over the button and counts as one ENDED despite the detour.
        game.touchMove(kCentre);
        game.step(zoomFrames);
        EXPECT_FLOAT_EQ(picture->getScaleX(), c.pressedScale);
        game.touchUp(kCentre);
        game.step(zoomFrames);
        EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
        EXPECT_EQ(b.events.count(TouchType::ENDED), 1);
    }
}

TEST_F(ButtonTouches, ShowsThePressedPictureWhilePressedAndPassesItsOpacityOn) {
    UiHarness game;
    ButtonStage b;
    build(b);
    b.button->loadTexturePressed("button_on.png");
    b.button->setTag(301);
    game.runScene(b.stage.scene);
    game.step();
    game.touchDown(kCentre);
    // Read straight after the touch, without a step: the swap of pictures is immediate, unlike the
    // zoom.
    EXPECT_TRUE(b.button->getRendererClicked()->isVisible());
    EXPECT_FALSE(b.button->getRendererNormal()->isVisible());
    game.touchUp(kCentre);
    EXPECT_TRUE(b.button->getRendererNormal()->isVisible());
    EXPECT_EQ(b.button->getTag(), 301);

    b.button->setOpacity(170);
    EXPECT_EQ(b.button->getRendererNormal()->getDisplayedOpacity(), 170);
    EXPECT_EQ(b.button->getOpacity(), 170);
}

} // namespace
