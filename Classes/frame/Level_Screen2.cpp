/*
 * Shows eighteen pictures in a sideways scrolling list and starts the game behind the one pressed.
 * setUpScene resets shared state and puts up the background, and Create_Scroll builds the list
 * shortly after from kEntries. A press goes from buttonPressed, which stores tappedTag and the
 * scroll place, to gotoPlay, which looks the tag up, sets Selectrd_Level and ImageNo and replaces
 * the scene. The lock tied to the background keeps presses, Home and the back key from starting a
 * second change meanwhile.
 */
#include "Level_Screen2.h"

#include "GameRoutes.h"
#include "MainScreen.h"
#include "SharedState.h"
#include "mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/KeyValueStore.h"
#include "platform/transitions/TransitionScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

using namespace platform;
using platform::ui::Button;
using platform::ui::ScrollView;
using platform::ui::Widget;

// Columns lie 327 apart from x = 180: odd tags in the top row, even tags below.
const Level_Screen2::Entry Level_Screen2::kEntries[18] = {
    {301, 1, 180, 447, 5, 5, "Egg_Crack_View", true},
    {302, 2, 180, 140, 3, 3, "Egg_Crack_View", true},
    {303, 3, 507, 450, 1, 1, "Egg_Crack_View", true},
    {304, 4, 507, 140, 4, 4, "Egg_Crack_View", true},
    {305, 5, 834, 450, 6, 6, "Egg_Crack_View", true},
    {306, 6, 834, 140, 2, 2, "Egg_Crack_View", true},
    {307, 7, 1161, 450, 7, 8, "Skeleton_Puzzel", true},
    {308, 8, 1161, 140, 8, 9, "Fish_Cleaning", true},
    {309, 1, 1488, 450, 9, kUnchanged, "Fire_Camp_Party", false},
    {310, 2, 1488, 140, 10, kUnchanged, "Water_Jump", false},
    {311, 3, 1815, 450, 11, kUnchanged, "Dance_View", false},
    {312, 4, 1815, 140, 12, kUnchanged, "Hole_Game_View", false},
    {313, 5, 2142, 450, 13, kUnchanged, "ABCD_Shadow", false},
    {314, 6, 2142, 140, 14, kDrawn, "Pop_It_Puzzle", false},
    {315, 7, 2469, 450, 15, kUnchanged, "MachingPuzzel_View1", false},
    {316, 8, 2469, 140, 16, kDrawn, "Maze_View", false},
    {317, 9, 2796, 450, 17, kUnchanged, "Memory_View", false},
    {318, 10, 2796, 140, 18, kUnchanged, "Color_Book", false},
};

// Searches by tag and gives null for one that is not in the table, which gotoPlay checks. Tags
// must be unique, since the first match is returned.
const Level_Screen2::Entry* Level_Screen2::entryFor(int tag) {
    for (const Entry& e : kEntries)
        if (e.tag == tag) return &e;
    return nullptr;
}

Scene* Level_Screen2::createScene() { return createSceneWith<Level_Screen2>(); }

namespace {
// The background is the list's busy lock.
constexpr scenery::PictureRow kBackground = {
    .file = "Mini_Game_Levelbg.png", .x = {0, 0.5f, 0}, .y = scenery::mid(), .stretch = true};  // (w/2, winH/2)
constexpr scenery::PictureRow kHome = {
    .file = "Home.png", .x = scenery::at(50), .y = {1, 0, -50}, .stretch = true};  // (50, winH − 50)
} // namespace

bool Level_Screen2::setUpScene() {
    // Rows marked kUnchanged do not set ImageNo on the way to their game, so this 0 is what they
    // pass on.
    ImageNo = 0;
    MiniGameNo = 0;
    TryCount = 0;
    KeyValueStore::instance().setBoolForKey(kKeyDiamond, false);
    KeyValueStore::instance().flush();
    Min_Scroll = 0;
    HintSet = 0;
    isMinigame = 0;

    // The music is restarted only on request; otherwise the track already playing runs on without
    // a break.
    if (isBgChange) {
        audio().stopBackgroundMusic();
        audio().playBackgroundMusic("Main_BG.mp3", true);
        isBgChange = 0;
    }

    background_ = addPicture(kBackground);
    lock_ = BusyLock(background_);
    home_ = addPicture(kHome);

    // scroll_ stays null until this runs. The methods that use it are reached only through the
    // timer and listeners that Create_Scroll sets up, and that order must be kept.
    scheduleOnce([this](double) { Create_Scroll(); }, 0.25, "Create_Scroll");
    return true;
}

void Level_Screen2::Create_Scroll() {
    scroll_ = ScrollView::create();
    scroll_->setTouchEnabled(true);
    scroll_->setContentSize(Size(1024, 618));
    scroll_->setPosition(0, 80);
    // The 1024 wide view slides over 3000 points, which leaves room for the last column, centred
    // at 180 + 8 × 327 = 2796.
    scroll_->setInnerContainerSize(Size(3000, 618));
    scroll_->setScrollBarEnabled(false);
    scroll_->setBounceEnabled(true);
    scroll_->setDirection(ScrollView::Direction::HORIZONTAL);
    addChild(scroll_, 8);

    Button* buttons[18] = {};
    for (int i = 0; i < 18; ++i) {
        const Entry& e = kEntries[i];
        char file[48];
        // The picture numbers start again at 1 after tag 308, so the tag picks the file series:
        // 301 shows Level2_Thumb1.png and 309 shows Mini_Game_Level1.png.
        if (e.tag <= 308) std::snprintf(file, sizeof file, "Level2_Thumb%d.png", e.picture);
        else std::snprintf(file, sizeof file, "Mini_Game_Level%d.png", e.picture);
        Button* b = Button::create(file);
        b->setTag(e.tag);
        b->setPosition(e.x, e.y);
        b->addTouchEventListener([this](Ref* sender, Widget::TouchEventType type) { buttonPressed(sender, type); });
        if (e.tag <= 308) b->setZoomScale(0);
        scroll_->addChild(b);
        log(i % 2 == 0 ? "lbl Out %d" : "lbl %d", e.picture);
        buttons[i] = b;
    }

    if (isMainScreen) {
        audio().playEffect("Level.mp3");
        isMainScreen = 0;
        scroll_->jumpToRight();
        // Pair by pair from the right end: 318 and 317 at once, 0.15 s more per pair.
        for (int i = 17; i >= 0; --i) {
            // The integer division gives both buttons of a column the same delay: i = 17 and 16
            // give 0, 15 and 14 give 1, or 0.15 s. The last pair, i = 1 and 0, gives 8 and starts
            // after 1.2 s.
            double d = 0.15 * ((17 - i) / 2);
            // The first step takes no time and squashes the button to zero height, so it stays out
            // of sight during its delay and then springs open.
            buttons[i]->runAction(Sequence::create(ScaleTo::create(0, -1.0f, 0.0f), DelayTime::create(d),
                                                   EaseBackOut::create(ScaleTo::create(0.15, 1.0f))));
        }
        // The list was put at its right end above, so this glide to the left shows the child all
        // the games as they open.
        scheduleOnce([this](double) { set_level(); }, 0.12, "set_level");
    } else {
        // Level_Scroll is a percentage here, as buttonPressed saved it, and not a position in
        // points.
        scroll_->scrollToPercentHorizontal(Level_Scroll, 0.01, true);
    }
}

void Level_Screen2::set_level() { scroll_->scrollToLeft(3.0, true); }

void Level_Screen2::buttonPressed(Ref* sender, Widget::TouchEventType type) {
    // Only a finger lifted on the picture counts, so a press that turns into a scroll starts
    // nothing.
    if (type != Widget::TouchEventType::ENDED) return;
    if (lock_.isBusy()) return;
    auto* button = static_cast<Button*>(sender);
    audio().playEffect("Memmory_Right.mp3");
    button->runAction(Sequence::create(FadeTo::create(0.15, 170), FadeTo::create(0.15, 255)));
    // The hold must outlast the 0.2 s wait for gotoPlay. If it were shorter, a second press could
    // replace tappedTag before it is read.
    lock_.hold(0.3);
    tappedTag = button->getTag();
    Level_Scroll = scroll_->getScrolledPercentHorizontal();
    log("Mini_Game_Level Min_Scroll %f", Level_Scroll);
    scheduleOnce([this](double) { gotoPlay(); }, 0.2, "gotoPlay");
}

void Level_Screen2::gotoPlay() {
    mHelper::showFullScreenAd();
    log("Count...Level%d", tappedTag);
    const Entry* e = entryFor(tappedTag);
    if (!e) return;
    Selectrd_Level = e->level;
    // kDrawn picks a picture from 1 to 6 and kUnchanged leaves ImageNo alone. Tag 307, for
    // example, sets Selectrd_Level to 7 and ImageNo to 8. Both are set before make() so that the
    // new scene can read them.
    if (e->imageNo == kDrawn) ImageNo = Random::random1to(6);
    else if (e->imageNo != kUnchanged) ImageNo = e->imageNo;
    SceneFactory make = gameScene(e->scene);
    // A name without a factory leaves the list on screen, ready for another press when the lock
    // ends.
    if (!make) return;
    Scene* next = make();
    if (e->fade) Director::getInstance()->replaceScene(TransitionFade::create(0.8, next, Color3B::WHITE));
    else Director::getInstance()->replaceScene(next);
}

// Home acts as soon as the finger comes down, unlike on the world map, where it waits for the
// finger to lift.
bool Level_Screen2::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (lock_.isBusy()) return false;
    if (home_->getBoundingBox().containsPoint(touchPoint_)) {
        audio().playEffect("Tap.mp3");
        home_->runAction(Sequence::create(ScaleTo::create(0, 0.8f), ScaleTo::create(0.15, 1.0f)));
        Director::getInstance()->replaceScene(TransitionFade::create(0.5, MainScreen::createScene(), Color3B::WHITE));
    }
    return true;
}

// Moves and lifts only record the point; dragging the list is left to the scroll view, which
// handles its own touches.
void Level_Screen2::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }
void Level_Screen2::onTouchEnded(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

void Level_Screen2::onBack() {
    // A pressed picture's game is on its way: the title must not start too.
    if (lock_.isBusy()) return;
    // Stopping the effects has to come first, or it would silence the tap as well.
    audio().stopAllEffects();
    audio().playEffect("Tap.mp3");
    Director::getInstance()->replaceScene(TransitionFade::create(0.8, MainScreen::createScene(), Color3B::WHITE));
}
