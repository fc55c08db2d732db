/*
 * Builds the title scene and turns taps into actions. setUpScene adds the pictures and skeletons,
 * then applies the shared isSoundOnOff and isMusicOnOff to volumes and icons, so that a return
 * visit shows what onTouchEnded last stored. New touches are gated by the opacity of lock_, and
 * the actions running on a switch or on the title serve as its cool-down. Play stores
 * LevelScreenNo before it replaces the scene, because later screens read it to choose the home
 * menu.
 */
#include "MainScreen.h"

#include "HostBridge.h"
#include "IdleQueue.h"
#include "Level_Screen2.h"
#include "SharedState.h"
#include "SoundAction.h"
#include "mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nodes/Animate.h"
#include "platform/nodes/Animation.h"
#include "platform/nodes/SpriteFrame.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

using scenery::at;
using scenery::fullScreen;
using scenery::PictureRow;

// The landscape behind the title dinosaur, back to front.
constexpr PictureRow kLandscape[] = {
    fullScreen("Mini_Game_Levelbg.png"),
    fullScreen("MainScreen_Sky.png"),
    fullScreen("MainScreen_Valcano.png"),
    fullScreen("MainScreen_Mountain.png"),
    fullScreen("MainScreen_Grass.png"),
    {.file = "MainScreen_Main_Stone.png", .x = at(507), .y = at(526.5f)},
};
// The input lock: opacity 255 open, 254 once Play is pressed.
constexpr PictureRow kLock = fullScreen("MainScreen_bg_up.png");
constexpr PictureRow kEgg = {.file = "MainScreen_Egg.png", .x = at(455.5f), .y = at(403), .stretch = true};
constexpr PictureRow kPlay = {.file = "MainScreen_Play_button.png", .x = at(552), .y = at(328), .stretch = true};
constexpr PictureRow kSound = {.file = "sound.png", .x = at(444.5f), .y = at(201), .scale = {1.13f, 1.13f}};
constexpr PictureRow kMusic = {.file = "musicon.png", .x = at(662), .y = at(201), .scale = {1.13f, 1.13f}};
// In front of the landscape, behind the dinosaurs; the more-apps picture is
// never seen and never touched.
constexpr PictureRow kForeground[] = {
    {.file = "More_apps.png", .x = at(1573), .y = at(1138.5f), .scale = {0, 0}},
    {.file = "MainScreen_Leaf.png", .x = {1, -0.5f, 0}, .y = {0, 1, 170}},  // (winW − w/2, h + 170)
    {.file = "MainScreen_Back.png", .x = at(870.5f), .y = at(132.5f)},
    {.file = "Main_Purple.png", .x = at(821.5f), .y = at(287)},
};
constexpr PictureRow kBlueDino = {.file = "Main_blue_dino.png", .x = at(162), .y = at(93)};
constexpr PictureRow kFront = {.file = "MainScreen_Front.png", .x = at(870.5f), .y = at(132.5f)};
// Each position triple is a share of the window, a share of the picture and an offset. Here that
// gives (w/2 − 20, h/2 − 70), so the centred picture hangs 20 past the left edge and 70 below the
// bottom, whatever its size.
constexpr PictureRow kFrontLeaf = {.file = "MainScreen_Front_Leaf.png", .x = {0, 0.5f, -20}, .y = {0, 0.5f, -70}};
// At scale 0.4 the 500 by 500 frames cover 200 by 200, from (800, 530) to (1000, 730). The tap
// area follows the bounding box, so it shrinks to 150 by 150 at the low point of the pulse.
constexpr PictureRow kPromo = {.file = "QuilloryIconAd1.png", .x = at(900), .y = at(630), .scale = {0.4f, 0.4f}};

// The five decorative dinosaurs, in the order they are added.
struct DecorDino {
    const char* json;
    const char* atlas;
    // Where the skeleton's own origin goes, not the centre of a picture; the fish's lies 15 below
    // the window's bottom edge.
    Vec2 position;
};
constexpr DecorDino kDecor[5] = {
    {"Dino_Fly.json", "Dino_Fly.atlas", {211.5f, 554.5f}},
    {"Dino_Water.json", "Dino_Water.atlas", {125, 233.5f}},
    {"Dino_Purple.json", "Dino_Purple.atlas", {843, 269}},
    {"Dino_Blue.json", "Dino_Blue.atlas", {169, 28.5f}},
    {"Dino_Fish.json", "Dino_Fish.atlas", {947, -15}},
};
// These index both kDecor and dinos_, so they must keep the order of the rows above.
enum { kFly, kWater, kPurple, kBlue, kFish };

} // namespace

Scene* MainScreen::createScene() { return createSceneWith<MainScreen>(); }

// Builds a new action on every call, since a running action belongs to one node. Its 0.4 s in
// total is also how long a sound or music switch ignores further taps.
Action* MainScreen::buttonPulse() { return Sequence::create(ScaleTo::create(0.2, 0.8f), ScaleTo::create(0.2, 1.0f)); }

bool MainScreen::setUpScene() {
    isMainScreen = 1;
    addPictures(kLandscape);
    lock_ = addPicture(kLock);

    title_ = mHelper::createAnimation("Dino_Title.json", "Dino_Title.atlas", 1);
    title_->setPosition(516.5f, 425.5f);
    addChild(title_, 0);
    // addAnimation queues on track 0: Entry plays once, then Idle loops behind it.
    title_->addAnimation(0, "Entry", false);
    title_->addAnimation(0, "Idle", true);

    addPicture(kEgg);
    play_ = addPicture(kPlay);
    sound_ = addPicture(kSound);
    music_ = addPicture(kMusic);
    addPictures(kForeground);
    blueDino_ = addPicture(kBlueDino);

    for (int i = 0; i < 5; ++i) {
        dinos_[i] = mHelper::createAnimation(kDecor[i].json, kDecor[i].atlas, 1);
        addChild(dinos_[i], 0);
        if (i == kFly) dinos_[i]->setAnimation(0, "Level_Tap", true);
        else
            IdleQueue::queue(dinos_[i], 20, IdleQueue::coin("Level_Idle", "Level_Tap"), IdleQueue::Start::QueueBehind,
                             "Level_Idle");
        dinos_[i]->setScale(1.1f);
    }
    // Has to follow the loop, which gives all five a scale of 1.1 and would overwrite this one.
    dinos_[kWater]->setScale(1);
    dinos_[kFly]->setRotation(20);
    for (int i : {kPurple, kBlue, kFly}) mHelper::hideSlot(dinos_[i], "Shadow_Level");
    for (int i = 0; i < 5; ++i) dinos_[i]->setPosition(kDecor[i].position);

    addPicture(kFront);
    mHelper::printAllAnimation(dinos_[kFly]);

    // A nonzero flag means silent, for sound and music alike. The volumes are set on both
    // branches, so the audio engine agrees with the icons whatever it was left at; music plays at
    // 0.2 when on, effects at full volume.
    if (isSoundOnOff) {
        audio().setEffectsVolume(0);
        sound_->setTexture("mute.png");
    } else {
        audio().setEffectsVolume(1);
        sound_->setTexture("sound.png");
    }
    if (isMusicOnOff) {
        music_->setTexture("musicoff.png");
        audio().setBackgroundMusicVolume(0);
    } else {
        music_->setTexture("musicon.png");
        audio().setBackgroundMusicVolume(0.2f);
    }

    title_->runAction(SoundAction::create("dinoTitle.mp3", 1.17));
    // The bare delays move nothing, but they count as running actions. onTouchEnded accepts a tap
    // on the title only when none is left, so the title cannot be tapped for at least the first
    // 1.17 s.
    title_->runAction(DelayTime::create(1.04));
    addPicture(kFrontLeaf);
    title_->runAction(Sequence::create(DelayTime::create(1.17)));

    promo_ = addPicture(kPromo);
    // One round lasts 2 + 0.3 + 0.3 + 2 = 4.6 s. The first shrink comes after 2 s, later ones
    // after 4 s of rest, as the closing wait joins the next opening one.
    promo_->runAction(Repeat::create(Sequence::create(DelayTime::create(2), EaseBackIn::create(ScaleTo::create(0.3, 0.3f)),
                                                      ScaleTo::create(0.3, 0.4f), DelayTime::create(2)),
                                     kRepeatForever));
    std::vector<SpriteFrame*> frames;
    for (const char* f : {"QuilloryIconAd1.png", "QuilloryIconAd2.png", "QuilloryIconAd3.png"})
        frames.push_back(SpriteFrame::create(f, Rect(0, 0, 500, 500)));
    // Changes the picture once a second, a 3 s cycle that runs beside the pulse; one alters the
    // frame and the other the scale, so they do not disturb each other.
    promo_->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 1.0))));
    return true;
}

void MainScreen::goToMore() { mHelper::MoreApps(); }

bool MainScreen::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // Refusing the touch here also keeps its move and end events away. After Play has set 254, no
    // new touch can act on this screen during the 0.8 s fade.
    return lock_->getOpacity() == 255;
}

void MainScreen::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

void MainScreen::onTouchEnded(Touch* touch, Event*) {
    Vec2 p = convertTouchToNodeSpace(touch);
    touchPoint_ = p;
    log("Vec2(%0.2f,%0.2f)", blueDino_->getPositionX(), blueDino_->getPositionY());
    if (touchCancelled()) return;  // every target here is a tap

    if (promo_->getBoundingBox().containsPoint(p)) {
        audio().stopAllEffects();
        audio().playEffect("Btn_tap.mp3");
        // The wait lets the tap sound start before goToMore hands over to mHelper.
        scheduleOnce([this](double) { goToMore(); }, 0.4, "goToMore");
    }
    if (play_->getBoundingBox().containsPoint(p) && sound_->getNumberOfRunningActions() == 0) {
        // Closed before the scene change, so that a second tap cannot start another one. One step
        // of opacity is practically invisible.
        lock_->setOpacity(254);
        play_->runAction(buttonPulse());
        audio().playEffect("Tap.mp3");
        // Loading_Screen and Mini_Game_Level compare this with 1; a 2 makes both return to
        // Level_Screen2.
        LevelScreenNo = 2;
        Director::getInstance()->replaceScene(TransitionFade::create(0.8, Level_Screen2::createScene(), Color3B::WHITE));
        return;
    }
    if (sound_->getBoundingBox().containsPoint(p) && sound_->getNumberOfRunningActions() == 0) {
        audio().playEffect("Tap.mp3");
        sound_->runAction(buttonPulse());
        // Flag, icon and volume change together, as setUpScene rebuilds the last two from the
        // flag. The tap effect is requested before the volume changes, so it starts under the old
        // setting.
        if (!isSoundOnOff) {
            isSoundOnOff = 1;
            sound_->setTexture("mute.png");
            audio().setEffectsVolume(0);
        } else {
            audio().setEffectsVolume(1);
            isSoundOnOff = 0;
            sound_->setTexture("sound.png");
        }
    } else if (music_->getBoundingBox().containsPoint(p) && music_->getNumberOfRunningActions() == 0) {
        audio().playEffect("Tap.mp3");
        music_->runAction(buttonPulse());
        if (!isMusicOnOff) {
            isMusicOnOff = 1;
            music_->setTexture("musicoff.png");
            audio().setBackgroundMusicVolume(0);
        } else {
            audio().setBackgroundMusicVolume(0.2f);
            isMusicOnOff = 0;
            music_->setTexture("musicon.png");
        }
    } else if (Rect(359, 385, 311, 237).containsPoint(p) && title_->getNumberOfRunningActions() == 0) {
        audio().playEffect("dinoTitle.mp3");
        // Serves as the cool-down: for the next 1.04 s the test above finds a running action and
        // ignores the title.
        title_->runAction(DelayTime::create(1.04));
        // Without this, Tap would queue behind the looping Idle instead of starting at once.
        title_->clearTracks();
        title_->addAnimation(0, "Tap", false);
        title_->addAnimation(0, "Idle", true);
    }
}

void MainScreen::onBack() {
    audio().playEffect("tap.mp3");
    HostBridge::ExitPopUp();
}
