/*
 * Plays the celebration after a level: balloons rise past a banner, then a panel with stars and
 * two buttons springs up and leads to the next scene. setUpScene() builds the panel in its hidden
 * state and starts GeneratBallon(), which calls itself again through actions on lock_ until ten
 * balloons are out and then schedules GotoPlay(). The opacity of lock_, the background picture, is
 * the phase marker that both the balloon chain and the touch handler check. A button press ends in
 * back(), which picks the scene from Selectrd_Level.
 */
#include "LevelComplete.h"

#include "GameRoutes.h"
#include "Level_Screen2.h"
#include "SharedState.h"
#include "mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;

// back() falls back to index 18 by number, so the level 19 row has to stay last, and a new level
// needs the array size and that index changed together.
const LevelComplete::Replay LevelComplete::kReplays[19] = {
    {1, "Egg_Crack_View", false, true},       {2, "Egg_Crack_View", false, true},
    {3, "Egg_Crack_View", false, true},       {4, "Egg_Crack_View", false, true},
    {5, "Egg_Crack_View", false, true},       {6, "Egg_Crack_View", false, true},
    {7, "Skeleton_Puzzel", false, true},      {8, "Fish_Cleaning", false, true},
    {9, "Fire_Camp_Party", false, false},     {10, "Water_Jump", false, false},
    {11, "Dance_View", false, false},         {12, "Hole_Game_View", false, false},
    {13, "ABCD_Shadow", false, false},        {14, "Pop_It_Puzzle", true, false},
    {15, "MachingPuzzel_View1", false, false}, {16, "Maze_View", true, false},
    {17, "Memory_View", false, false},        {18, "Color_Book", false, false},
    {19, "Level_Screen2", false, true},
};

namespace {
// Opacities serve as state. The first three belong to lock_; 240 marks a popped balloon and lies
// outside the 250 to 254 that encode a balloon's colour.
constexpr uint8_t kRising = 255, kBalloonsDone = 254, kLeaving = 253, kPopped = 240;
// r / 4294967295 in double precision.
double unitDraw() { return static_cast<double>(Random::next()) / 4294967295.0; }
// r / 2^32 in single precision (where a balloon starts).
float unitSingle() { return static_cast<float>(Random::next()) / 4294967296.0f; }
} // namespace

Scene* LevelComplete::createScene() { return createSceneWith<LevelComplete>(); }

bool LevelComplete::setUpScene() {
    Size win = Director::getInstance()->getWinSize();
    float W = win.width, H = win.height;

    TryCount = 0;
    log("1");
    audio().playEffect("effect_clap.mp3");
    colours_ = {Color3B(221, 0, 21), Color3B(255, 51, 226), Color3B(0, 254, 86), Color3B(241, 157, 44),
                Color3B(146, 114, 249)};

    // Besides being the background, this sprite runs the delays between balloons and holds the
    // phase; a fresh sprite's opacity of 255 is kRising.
    lock_ = addFullScreenSprite("Mini_Game_Levelbg.png", 0);

    banner_ = addPicture({.file = "Congratulations.png", .x = scenery::mid(), .y = {1, 0, -120}, .stretch = true});
    banner_->setScale(0);
    banner_->runAction(ScaleTo::create(0.2, 1.0f));
    log("Loading_Txt..... 1");

    // Starts at scale 0 and 800 below its place; GotoPlay() brings it to (0, 0) at full size.
    // Everything added by put() is its child and travels with it.
    popup_ = Layer::create();
    popup_->setScale(0);
    popup_->setPosition(0, -800);
    addChild(popup_, 10);
    auto put = [this](const char* file, float x, float y) { return addSprite(file, {x, y}, 0, popup_); };
    put("Fish_popup_bg.png", W / 2, H / 2);
    Sprite* rays = put("Fish_rays.png", W / 2, H / 2);
    rays->runAction(Repeat::create(RotateBy::create(5, 360), kRepeatForever));
    put("Fish_panel.png", W / 2, H / 2 - 60);
    log("Loading_Txt.....5");
    Sprite* leafL = put("Fish_leaf_left.png", 412.5f, 403.5f);
    leafL->setAnchorPoint(Vec2(0.7f, 0.2f));
    leafL->runAction(RepeatForever::create(Sequence::create(SkewTo::create(0.5, 5, 2), SkewTo::create(0.5, 0, 0))));
    Sprite* leafR = put("Fish_leaf_right.png", 627, 370);
    leafR->setAnchorPoint(Vec2(0.3f, 0.1f));
    leafR->runAction(RepeatForever::create(Sequence::create(SkewTo::create(0.5, -5, 2), SkewTo::create(0.5, 0, 0))));
    put("Fish_round_panel.png", W / 2, H / 2 - 60);
    log("Loading_Txt.....4");
    body_ = put("Pop_body.png", W / 2, 365);
    body_->setAnchorPoint(Vec2(0.5f, 0.02f));
    ribbon_ = put("Fish_ribbon.png", W / 2, H / 2 - 60);

    Size bs = body_->getContentSize();
    // Closed eyes laid over the body: each 1.7 s round shows them for 0.2 s, which reads as a
    // blink.
    Sprite* eyes = addSprite("Pop_Eyeclose.png", {bs.width / 2, bs.height / 2}, 0, body_);
    eyes->setVisible(false);
    eyes->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5), Show::create(), DelayTime::create(0.2),
                                                           Hide::create(), DelayTime::create(1))));
    body_->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(1.3, 1.0f, 0.9f), ScaleTo::create(1.3, 1.0f, 1.0f))));
    log("Loading_Txt..... 5");

    Size rs = ribbon_->getContentSize();
    addSprite("Fish_LEVEL_COMPLETED.png", {rs.width / 2, rs.height / 2 + 10}, 0, ribbon_);

    // The buttons belong to the layer itself, not the panel, so their boxes are in the same space
    // as the touch point. Scale 0 leaves next to nothing to press until GotoPlay() grows them.
    reload_ = addSprite("Fish_Reload.png", {W / 2 - 110, H / 2 - 210}, 15);
    reload_->setScale(0);
    done_ = addSprite("Fish_Done.png", {W / 2 + 110, H / 2 - 210}, 15);
    done_->setScale(0);
    log("Loading_Txt..... 6");

    const Vec2 starAt[3] = {{378.5f, 609.5f}, {512, 671.5f}, {650.5f, 616.5f}};
    for (int i = 0; i < 3; ++i) {
        char file[40];
        std::snprintf(file, sizeof file, "Fish_StarBack_%d.png", i + 1);
        starBack_[i] = put(file, starAt[i].x, starAt[i].y);
        starBack_[i]->setScale(1.2f);
        starBack_[i]->setVisible(false);
        std::snprintf(file, sizeof file, "Fish_StarTop_%d.png", i + 1);
        starTop_[i] = put(file, starAt[i].x, starAt[i].y);
        starTop_[i]->setScale(0);
        starTop_[i]->setOpacity(100);
    }
    log("Loading_Txt..... 7");

    balloonCount_ = 101;
    GeneratBallon();
    log("8");  // the base registers the touch and key listeners after this
    log("9");
    return true;
}

// Each call makes one balloon and arms the next. With the count starting at 101, ten calls use
// tags 101 to 110, and the eleventh sees 111 and ends the show; with 0.4 to 0.9 s between calls
// that is about 4 to 9 s after the start.
void LevelComplete::GeneratBallon() {
    Size win = Director::getInstance()->getWinSize();
    if (balloonCount_ > 110 && lock_->getOpacity() == kRising) {
        log("SetPop...cal.1");
        // Leaving kRising first keeps this branch from running twice, and stopping the actions on
        // lock_ breaks the chain.
        lock_->setOpacity(kBalloonsDone);
        lock_->stopAllActions();
        lock_->unscheduleAllCallbacks();
        log("SetPop...cal.2");
        for (int tag = static_cast<int>(balloonCount_); tag >= 100; --tag) {
            Node* balloon = getChildByTag(tag);
            if (!balloon) continue;  // already risen away
            balloon->runAction(Sequence::create(ScaleTo::create(0.1, 0.0f), Hide::create()));
        }
        log("SetPop...cal.4");
        scheduleOnce([this](double) { GotoPlay(); }, 0.2, "GotoPlay");
        return;
    }
    uint32_t a = Random::next() % 20;
    char file[24];
    std::snprintf(file, sizeof file, "No_%u.png", a + 1);
    Sprite* balloon = Sprite::create(file);
    float u1 = unitSingle();
    float u2 = unitSingle();
    balloon->setPosition(100 + (win.width - 200) * u1, -200 - 20 * u2);
    balloon->setScale(1.5f);
    balloon->setTag(static_cast<int>(balloonCount_));
    // The opacity carries the colour number to the touch handler: a = 7 gives No_8.png and opacity
    // 252, read back as 255 - 252 = 3.
    balloon->setOpacity(static_cast<uint8_t>(254 - (a % 5)));
    balloon->setAnchorPoint(Vec2(0.5f, 0.1f));
    addChild(balloon, 0);
    balloon->runAction(Repeat::create(Sequence::create(RotateBy::create(0.25, -6), RotateBy::create(0.25, 6),
                                                       RotateBy::create(0.25, 6), RotateBy::create(0.25, -6)),
                                      kRepeatForever));
    // Rises straight up in 4.7 to 6.0 s and then removes itself, which is why a lookup by tag may
    // find nothing.
    balloon->runAction(Sequence::create(MoveTo::create(4.7 + 1.3 * unitDraw(), Vec2(balloon->getPositionX(), 1250)),
                                        RemoveSelf::create()));
    ++balloonCount_;
    lock_->runAction(Sequence::create(DelayTime::create(0.4 + 0.5 * unitDraw()),
                                      CallFunc::create([this] { GeneratBallon(); })));
}

void LevelComplete::GotoPlay() {
    banner_->runAction(Sequence::create(
        DelayTime::create(0.1),
        Spawn::create(EaseBackOut::create(ScaleTo::create(0.3, 0.0f)), JumpTo::create(0.3, Vec2(0, 0), 140, 1))));
    popup_->runAction(Sequence::create(
        DelayTime::create(0.1), Show::create(),
        Spawn::create(EaseBackOut::create(ScaleTo::create(0.3, 1.0f)), JumpTo::create(0.3, Vec2(0, 0), 140, 1))));
    // 0.4 s is the panel's 0.1 s delay plus its 0.3 s jump, so the buttons appear once it has
    // landed.
    for (Sprite* b : {done_, reload_})
        b->runAction(Sequence::create(DelayTime::create(0.4), Show::create(),
                                      EaseBackOut::create(ScaleTo::create(0.2, 1.0f))));
    log("SetPop....4");
    for (int i = 0; i < 3; ++i) {
        // Back stars start at 0.4, 0.55 and 0.7 s; each top star follows 0.2 s later, when its
        // back star has finished growing. Its spin runs beside the growth as a second action.
        double c = 0.4 + 0.15 * i;
        starBack_[i]->runAction(Sequence::create(DelayTime::create(c), Show::create(),
                                                 EaseBackOut::create(ScaleTo::create(0.2, 1.0f))));
        starTop_[i]->runAction(Sequence::create(DelayTime::create(c + 0.2), RotateBy::create(0.5, 360)));
        starTop_[i]->runAction(Sequence::create(
            DelayTime::create(c + 0.2),
            Spawn::create(EaseBackOut::create(ScaleTo::create(0.2, 1.15f)), FadeTo::create(0.2, 255)),
            ScaleTo::create(0.2, 1.0f)));
    }
    audio().playEffect("effect_pop_1.mp3");
}

// Leaves for the scene whose row matches Selectrd_Level. Level 19, a level without a row and a
// game without a factory all lead to the list, so there is a next scene in each case.
void LevelComplete::back() {
    log("Temp Log 1");
    Director* d = Director::getInstance();
    const Replay* r = nullptr;
    for (const Replay& x : kReplays)
        if (x.level == Selectrd_Level) r = &x;
    // An unknown level would strand the child here: the list is the way out.
    if (!r) r = &kReplays[18];
    Scene* next = nullptr;
    bool toList = r->level == 19;
    if (toList) {
        next = Level_Screen2::createScene();
    } else {
        // Drawn before the factory runs, because createScene() builds the scene at once.
        if (r->drawImage) ImageNo = Random::random1to(6);
        SceneFactory make = gameScene(r->scene);
        toList = make == nullptr;
        next = toList ? Level_Screen2::createScene() : make();
    }
    // The list always comes through its 0.8 s white fade.
    if (r->fade || toList) d->replaceScene(TransitionFade::create(0.8, next, Color3B::WHITE));
    else d->replaceScene(next);
}

void LevelComplete::Scroll_Action() { log("10 Scroll Action"); }
void LevelComplete::morelink() { mHelper::MoreApps(); }

void LevelComplete::setTouchOn() {
    log("Temp Log 3");
    GameLayer::setTouchOn();
}

void LevelComplete::setTouchOff() {
    log("Temp Log 4");
    GameLayer::setTouchOff();
}

bool LevelComplete::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Temp Log 7");
    return true;
}

void LevelComplete::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Temp Log 8");
}

void LevelComplete::onTouchEnded(Touch* touch, Event*) {
    log("Temp Log 9");
    Vec2 p = convertTouchToNodeSpace(touch);
    touchPoint_ = p;
    if (touchCancelled()) return;  // the buttons and the balloons are taps
    // back() runs only after the 0.24 s bounce; kLeaving, set before it, blocks a second press
    // meanwhile.
    auto press = [this](Sprite* button) {
        button->runAction(Sequence::create(ScaleTo::create(0.12, 0.8f), ScaleTo::create(0.12, 1.0f),
                                           CallFunc::create([this] { back(); })));
    };
    if (done_->getBoundingBox().containsPoint(p) && lock_->getOpacity() != kLeaving) {
        lock_->setOpacity(kLeaving);
        // Level 19 is the list's row, so this button leads there, while the reload button leaves
        // Selectrd_Level alone and replays the level.
        Selectrd_Level = 19;
        audio().playEffect("Tap.mp3");
        press(done_);
        return;
    }
    if (reload_->getBoundingBox().containsPoint(p) && lock_->getOpacity() != kLeaving) {
        audio().playEffect("Tap.mp3");
        lock_->setOpacity(kLeaving);
        mHelper::showFullScreenAd();
        press(reload_);
        return;
    }
    // Goes from the newest tag down and stops at the first hit, so one tap pops at most one
    // balloon.
    for (int tag = static_cast<int>(balloonCount_); tag >= 100; --tag) {
        Node* balloon = getChildByTag(tag);
        if (!balloon || !balloon->getBoundingBox().containsPoint(p) || balloon->getOpacity() == kPopped) continue;
        log("Ballon.........%d", balloon->getOpacity());
        audio().playEffect("Ballon.mp3");
        // Also cancels the rise and its RemoveSelf, so the popped balloon stays as a child; the
        // kPopped mark is what makes later taps skip it.
        balloon->stopAllActions();
        ParticleSystem* blast = ParticleSystem::create("Balloon_blast.plist");
        blast->setAutoRemoveOnFinish(true);
        blast->setPosition(balloon->getPositionX() + 2, balloon->getPositionY());
        addChild(blast);
        blast->runAction(JumpBy::create(0.12, Vec2(0, 0), 50, 1));
        // Has to be read before the opacity is overwritten with kPopped below.
        int colour = 255 - balloon->getOpacity();
        log("Balloon_Color...%d", colour);
        // Colour numbers run 1 to 5; the list is counted from 0.
        if (colour >= 1 && colour <= 5) {
            Color4F c(colours_[static_cast<size_t>(colour - 1)], 1.0f);
            blast->setStartColor(c);
            blast->setEndColor(c);
        }
        balloon->setOpacity(kPopped);
        balloon->runAction(ScaleTo::create(0.1, 0.0f));
        break;
    }
}

// Replaces the default back-key exit: the key only silences the effects and plays a tap, and the
// child stays on this screen.
void LevelComplete::onBack() {
    audio().stopAllEffects();
    audio().playEffect("Tap_Sound.mp3");
    log("Temp Log 6");
}
