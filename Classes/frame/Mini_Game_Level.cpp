/*
 * Builds the scrolling menu from the rows of kButtons and starts the picked game. A released
 * button passes through buttonPressed, which takes the lock, stores the tag and the scroll
 * position and sets a timer, and then goto_play, which fills the shared MiniGameNo and ImageNo
 * before it makes the scene. Min_Scroll, isMinigame and isBgChange are shared state that outlives
 * the scene, so a later visit can restore the strip and leave the music running.
 */
#include "Mini_Game_Level.h"

#include <algorithm>

#include "GameRoutes.h"
#include "Level_Screen.h"
#include "Level_Screen2.h"
#include "MiniGameTables.h"
#include "SharedState.h"
#include "mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/transitions/TransitionScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

using namespace platform;
using platform::ui::Button;
using platform::ui::ScrollView;
using platform::ui::Widget;

namespace {
constexpr scenery::PictureRow kBackground = scenery::fullScreen("Mini_Game_Levelbg.png");
constexpr scenery::PictureRow kBackButton = {
    .file = "Previous_View.png", .x = scenery::at(50), .y = {1, 0, -50}, .stretch = true};  // (50, winH − 50)
} // namespace

Scene* Mini_Game_Level::createScene() { return createSceneWith<Mini_Game_Level>(); }

bool Mini_Game_Level::setUpScene() {
    using namespace minigame_menu;
    // No game is picked yet; goto_play stores 1 to 10 here, and Loading_Screen takes anything
    // below 1 to mean that the game was not started from this menu.
    MiniGameNo = 0;
    HintSet = 1;
    // The music restarts only on request, and clearing the flag keeps the next visit from
    // restarting it.
    if (isBgChange) {
        audio().stopBackgroundMusic();
        audio().playBackgroundMusic("Main_BG.mp3", true);
        isBgChange = 0;
    }
    if (isMusicOnOff) audio().setBackgroundMusicVolume(0);

    background_ = addPicture(kBackground);
    // Needs the finished sprite, so it comes after the background is added.
    lock_ = BusyLock(background_);
    backButton_ = addPicture(kBackButton);

    scroll_ = ScrollView::create();
    scroll_->setTouchEnabled(true);
    // The strip is 1800 wide behind a 1024 view, which leaves 776 of travel: 50 percent is an
    // offset of 388.
    scroll_->setInnerContainerSize(Size(kInnerWidth, kHeight));
    scroll_->setContentSize(Size(kViewWidth, kHeight));
    scroll_->setPosition(0, kStripY);
    scroll_->setScrollBarEnabled(false);
    scroll_->setBounceEnabled(true);
    scroll_->setDirection(ScrollView::Direction::HORIZONTAL);
    addChild(scroll_, 8);

    for (const ButtonRow& row : kButtons) {
        Button* b = Button::create(row.file);
        b->setTag(row.tag);
        b->setPosition(row.x, row.y);
        b->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { buttonPressed(sender, type); });
        scroll_->addChild(b);
        // Turns off the button's own zoom on press; the feedback is the fade in buttonPressed.
        b->setZoomScale(0);
        int k = row.tag - 300;
        log(k % 2 == 1 ? "lbl Out %d" : "lbl %d", k);
    }

    // The jump to the right end takes 0.1 s and Scr_Efect follows at 0.2 s, so the second scroll
    // starts from a strip at rest.
    scroll_->scrollToRight(0.1, true);
    scheduleOnce([this](double) { Scr_Efect(); }, 0.2, "Scr_Efect");
    return true;
}

void Mini_Game_Level::Scr_Efect() {
    log("Scr_Efect Min_Scroll %f", Min_Scroll);
    if (isMinigame) {
        // A position stored while the strip bounced past an end lies outside
        // 0..100; the strip comes back to the nearest end.
        scroll_->scrollToPercentHorizontal(std::clamp(Min_Scroll, 0.0f, 100.0f), 0.1, true);
    } else {
        isMinigame = 1;
        scroll_->scrollToLeft(0.5, false);
    }
}

void Mini_Game_Level::buttonPressed(Ref* sender, Widget::TouchEventType type) {
    // Only a release on the button counts; a press that turns into a drag of the strip ends as
    // cancelled.
    if (type != Widget::TouchEventType::ENDED) return;
    if (lock_.isBusy()) return;  // a game is already on its way
    auto* button = static_cast<Button*>(sender);
    audio().playEffect("Memmory_Right.mp3");
    button->runAction(Sequence::create(FadeTo::create(0.15, 170), FadeTo::create(0.15, 255)));
    // The hold of 0.3 s outlasts the 0.2 s timer below, so no second pick or way home gets in
    // before goto_play runs.
    lock_.hold(0.3);
    pickedTag_ = button->getTag();
    // Raises a bounce past the left end, such as -3, to 0. One past the right end, such as 104, is
    // stored as it is and cut to 100 in Scr_Efect.
    Min_Scroll = std::max(scroll_->getScrolledPercentHorizontal(), 0.0f);
    log("Mini_Game_Level Min_Scroll %f", Min_Scroll);
    scheduleOnce([this](double) { goto_play(); }, 0.2, "goto_play");
}

void Mini_Game_Level::goto_play() {
    mHelper::showFullScreenAd();
    log("ACount %d", pickedTag_);
    // The shared numbers are set before make() so that the new scene can read them while it is
    // built. Tag 306 gives MiniGameNo 6, an ImageNo from 1 to 6 and Pop_It_Puzzle.
    MiniGameNo = pickedTag_ - 300;
    for (const minigame_menu::ButtonRow& row : minigame_menu::kButtons) {
        if (row.tag != pickedTag_) continue;
        if (row.drawsImage) ImageNo = Random::random1to(6);
        if (SceneFactory make = gameScene(row.scene)) Director::getInstance()->replaceScene(make());
        return;
    }
}

bool Mini_Game_Level::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    return true;
}

void Mini_Game_Level::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

void Mini_Game_Level::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint_.x, touchPoint_.y);
    if (touchCancelled() || lock_.isBusy()) return;
    if (!backButton_->getBoundingBox().containsPoint(touchPoint_)) return;
    audio().playEffect("Tap.mp3");
    // Jumps to 0.8 and grows back in 0.15 s, well inside the 0.8 s fade of goHome.
    backButton_->setScale(0.8f);
    backButton_->runAction(ScaleTo::create(0.15, 1.0f));
    goHome();
}

void Mini_Game_Level::onBack() {
    if (lock_.isBusy()) return;  // a picked game is on its way
    audio().stopAllEffects();
    audio().playEffect("Tap.mp3");
    goHome();
}

void Mini_Game_Level::goHome() {
    // Play on the title screen stores 2, which leads to Level_Screen2; only 1 leads to
    // Level_Screen.
    Scene* home = LevelScreenNo == 1 ? Level_Screen::createScene() : Level_Screen2::createScene();
    Director::getInstance()->replaceScene(TransitionFade::create(0.8, home, Color3B::WHITE));
}
