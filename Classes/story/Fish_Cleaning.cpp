#include "Fish_Cleaning.h"

#include <cmath>

#include "frame/FrameStrip.h"
#include "frame/HintHand.h"
#include "frame/IdleQueue.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/Label.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/transitions/TransitionScene.h"
#include "story/Robo_Making.h"
#include "story/StoryButton.h"
#include "story/StoryDinosaur.h"

using namespace platform;
using namespace fishclean;
using platform::skeleton::SkeletonAnimation;

namespace {

constexpr const char* kShower = "p1_p2_p4_shower.mp3";
constexpr int kFadingWater = 1;  // the tag of the water's fade when the finger lifts
constexpr int kOctopusTag = 1;   // the octopus inside its shell
constexpr double kToRobots = 0.3;
// From SetNormal to the start of line 3: the bubble waits 1.4 s and grows in 0.2 s.
constexpr double kUntilLineThree = 1.6;

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }

// One leg of the jiggle on the 11th and 22nd rub: 10 to 30 points.
float jiggleStep() { return 10 + 20 * Random::unitFloat(); }

} // namespace

Scene* Fish_Cleaning::createScene() { return createSceneWith<Fish_Cleaning>(); }

Fish_Cleaning::~Fish_Cleaning() = default;

bool Fish_Cleaning::setUpScene() {
    const Size win = Director::getInstance()->getWinSize();
    embedOverlay(20);
    // The number of the line the next background tap will speak. It passes 2, 3, 4, 5: taps count
    // only at 2 and 4, and SetNormal makes the step from 3 to 4 once the washing is done.
    talkCounter_ = 2;
    nextPresses_ = 0;
    zoomed_ = 0;

    background_ = addFullScreenSprite("DinoClean_Fish_bg.jpg");
    lock_ = BusyLock(background_);
    next_ = StoryButton::add(this, "Next_View.png", 85, 0);

    dino_ = StoryDinosaur::create({480, 80});
    addChild(dino_);
    mHelper::printAllAnimation(dino_);
    // Queued on one track: two animations play once each, then the looping one holds until
    // SetNormal clears the track.
    dino_->addAnimation(0, "Sad_sit", false);
    dino_->addAnimation(0, "Sneeze_sit", false);
    dino_->addAnimation(0, "Sad_sit", true);

    // The bubble draws over the background and the dinosaur (after both at z 0):
    // under the opaque background no child could read it.
    bubble_ = addSprite("Thinking_popup_2.png", {459.5f, 646.5f}, 0);
    label_ = Label::createWithTTF(kLines[0].text, "Pop_txt.ttf", 30, Size(470, 100), TextHAlignment::LEFT,
                                  TextVAlignment::TOP);
    label_->setTextColor(Color4B(255, 230, 204, 255));
    label_->enableOutline(Color4B(72, 41, 17, 255), 2);
    label_->setPosition(bubble_->getContentSize().width / 2 + 8, 80);
    bubble_->addChild(label_);

    audio().playEffect(kLines[0].voice);
    mHelper::hideSlot(dino_, "Fish_Dino_Shadow2");

    buildCloseUp();

    splash_ = addSprite("Clean_water_animation_1.png", {win.width / 2, win.height / 2 + 70});
    // Parked 230 below the bottom edge; the first press of Next lifts it by 200 to y -30, and
    // Complete lowers it again by the same 200.
    hose_ = addSprite("Clean_Water_Hose.png", {win.width / 2, -230});
    // The pivot sits near the foot of the picture, so aiming swings the upper end towards the
    // finger.
    hose_->setAnchorPoint(Vec2(0.5f, 0.12f));
    hose_->setVisible(false);
    const Size hs = hose_->getContentSize();
    // As a child of the hose, the jet turns, moves and hides with it. Its anchor at the bottom
    // centre keeps its foot at the nozzle when aimHose stretches it.
    jet_ = addSprite("Clean_Water_front_1.png", {hs.width / 2 + 5, hs.height - 5}, -1, hose_);
    jet_->setAnchorPoint(Vec2(0.5f, 0));
    jet_->setScale(1, 1);
    splash_->runAction(FrameStrip::forever("Clean_water_animation_%d.png", 1, 3, 0.1));
    jet_->runAction(FrameStrip::forever("Clean_Water_front_%d.png", 1, 3, 0.1));
    // Both frame animations run from the start and are merely invisible; turning the water on or
    // off changes opacity alone.
    splash_->setOpacity(0);
    jet_->setOpacity(0);

    TextureCache::instance().addImage("Clean_Octopus-Spit.png");  // loaded now, shown at the 40th rub
    hand_ = addSprite(HintHand::kPicture, {win.width / 2, win.height / 2}, 18);
    hand_->setScale(0);

    SetTalk(1);
    return true;
}

void Fish_Cleaning::buildCloseUp() {
    container_ = Layer::create();
    container_->setAnchorPoint(Vec2(0.5f, 0));
    container_->setVisible(false);
    addChild(container_);
    // A slow breathing: the height grows by 2% and returns over 3 seconds. With the anchor at the
    // bottom, the lower edge stays put.
    container_->runAction(
        forever(Sequence::create(ScaleTo::create(1.5, 1.0f, 1.02f), ScaleTo::create(1.5, 1.0f, 1.0f))));

    wing_ = addPicture({.file = "Clean_Wing.png", .x = scenery::at(572.68f), .y = scenery::at(153.6f),
                        .anchor = {0.5f, 0.2f}, .stretch = true},
                       container_);
    // items_ keeps the row order of the table, because rub finds its sprites through the row
    // numbers of kSpotRow, kShellRow, kGrassRow and kOctopusRow.
    for (int i = 0; i < kItems; ++i) {
        const Item& row = kItemRows[i];
        Sprite* s = addSprite(row.file, {row.at.x, row.at.y}, 0, container_);
        s->setAnchorPoint(Vec2(row.anchor.x, row.anchor.y));
        s->setScale(row.scale);
        s->setRotation(row.rotation);
        // Spots count in their opacity and need no tag. A start of -1 is the tag a new sprite has
        // anyway, so shells are left alone too.
        if (row.kind != Kind::Spot && ruleOf(row.kind).start != -1) s->setTag(ruleOf(row.kind).start);
        if (row.kind == Kind::Octopus) {
            Sprite* octopus = addSprite("Clean_Octopus.png", {10, 10}, 0, s);
            octopus->setTag(kOctopusTag);
            octopus->setScale(0);
        }
        items_[i] = s;
    }
    // The close-up dinosaur goes under its wing and its dirt, which the child
    // has to see to wash off.
    closeDino_ = addPicture({.file = "Clean_dino.png", .x = scenery::mid(), .y = scenery::mid(), .stretch = true,
                             .z = -1},
                            container_);

    // Both tufts sway without end, so a grass rub cannot wait for the sprite to be idle as a
    // shell's does. The second tuft's turns, 5 - 5 - 5 + 5, add up to 0, so it never drifts.
    items_[kGrassRow[0]]->runAction(forever(Sequence::create(SkewTo::create(0.2, -5, 4), SkewTo::create(0.2, 0, 0),
                                                             SkewTo::create(0.2, 5, 4), SkewTo::create(0.2, 0, 0))));
    items_[kGrassRow[1]]->runAction(forever(Sequence::create(RotateBy::create(0.2, 5), RotateBy::create(0.2, -5),
                                                             RotateBy::create(0.2, -5), RotateBy::create(0.2, 5))));
}

void Fish_Cleaning::SetTalk(int n) {
    if (n < 1 || n > 4) return;
    const Line& line = kLines[n - 1];
    if (n != 1) {
        audio().playEffect(line.voice);
        label_->setString(line.text);
    }
    lock_.hold(line.seconds);
    scheduleOnce([this](double) { StopWrite(); }, line.seconds, "StopWrite");
    if (n == 2 || n == 4) {
        StoryButton::pulseIn(next_, line.seconds);
    } else {
        HintHand::run(hand_, Sequence::create(DelayTime::create(line.seconds), Show::create(),
                                              forever(Sequence::create(ScaleTo::create(0.2, 1.0f, 1.1f),
                                                                       ScaleTo::create(0.2, 1.0f, 1.0f)))));
    }
}

void Fish_Cleaning::StopWrite() {
    if (voiceId_ != 0) audio().stopEffect(voiceId_);
}

// The zero-length ScaleTo restores the hand to full size once the delay is over, as a background
// tap leaves it at scale 0.
void Fish_Cleaning::demonstrateHose(double delay) {
    HintHand::run(hand_, Sequence::create(DelayTime::create(delay), ScaleTo::create(0, 1.0f, 1.0f),
                                          HintHand::showWay({350, 450}, {800, 420}, 2.5, 0.15)));
}

bool Fish_Cleaning::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // Refusing the touch here also means its later moves and its end are not delivered to this
    // layer.
    if (lock_.isBusy()) return false;
    const Vec2 p = touchPoint_;

    if (next_->getBoundingBox().containsPoint(p)) {
        pressNext();
        return true;
    }
    // The close-up becomes visible 0.6 s after Next is pressed, so earlier touches cannot start
    // the water here. cleaned_ keeps it off after the last item, while the close-up is still on
    // screen.
    if (container_->isVisible() && p.y > kHoseBandLow && p.y < kHoseBandHigh && cleaned_ == 0) {
        if (showerId_ == 0) startShower();
        audio().playEffect("Tap.mp3");
        aimHose(p);
        if (jet_->getActionByTag(kFadingWater)) log("Found....Action");
        waterOn();
        return true;
    }
    if (background_->getBoundingBox().containsPoint(p) && (talkCounter_ == 2 || talkCounter_ == 4)) {
        log("Talk_Count...%d", talkCounter_);
        hand_->stopAllActions();
        hand_->setScale(0);
        audio().playEffect("Tap.mp3");
        SetTalk(talkCounter_);
        ++talkCounter_;
    }
    return true;
}

void Fish_Cleaning::pressNext() {
    StoryButton::press(next_, true);
    // The first press zooms in and the second changes the scene. Further presses match neither
    // branch, so the scene is replaced once.
    if (nextPresses_ == 0) {
        bubble_->runAction(ScaleTo::create(0.2, 0.0f));
        zoomed_ = 1;
        // These moves and scales are relative to the opening layout, and SetNormal reverses them:
        // (40, -220) here against (-40, 220) there, and -350 against 350 for the dinosaur. Change
        // them in pairs.
        background_->runAction(Sequence::create(
            DelayTime::create(0.3),
            Spawn::create(ScaleTo::create(0.3, 2.8f, 2.8f), MoveBy::create(0.3, Vec2(40, -220)))));
        dino_->runAction(Sequence::create(DelayTime::create(0.3),
                                          Spawn::create(ScaleTo::create(0.3, 2.0f), MoveBy::create(0.3, Vec2(0, -350))),
                                          Hide::create()));
        // Timed to the end of the zoom: 0.3 s of waiting and 0.3 s of scaling, just as the
        // dinosaur hides.
        container_->runAction(Sequence::create(DelayTime::create(0.6), Show::create()));
        hose_->runAction(Sequence::create(DelayTime::create(0.5), Show::create(), MoveBy::create(0.25, Vec2(0, 200))));
        // The hose has finished rising at 0.75 s, so the hand starts its demonstration after that.
        demonstrateHose(1.0);
    } else if (nextPresses_ == 1) {
        Director::getInstance()->replaceScene(
            TransitionFade::create(kToRobots, Robo_Making::createScene(), Color3B::WHITE));
    }
    ++nextPresses_;
}

void Fish_Cleaning::startShower() {
    HintHand::stop(hand_);
    showerId_ = audio().playEffect(kShower, true);
}

// Clearing the id marks the shower as silent, so the next touch can start it again. With no shower
// playing this does nothing, which lets touch end, Complete and onExit all call it.
void Fish_Cleaning::stopShower() {
    if (showerId_ != 0) audio().stopEffect(showerId_);
    showerId_ = 0;
}

void Fish_Cleaning::aimHose(const Vec2& at) {
    splash_->setPosition(at);
    // The jet reaches the finger: its length in the hose's own space, before the hose turns.
    const Vec2 inHose = hose_->convertToNodeSpace(convertToWorldSpace(at));
    // A finger 300 above the jet's foot with a picture 150 high gives a ratio of 2, so the jet is
    // drawn at twice its height.
    const float ratio = (inHose.y - jet_->getPositionY()) / jet_->getContentSize().height;
    jet_->setScaleY(ratio);
    log("length / Water->getContentSize().height...%0.2f", ratio);
    // The arguments are x before y because the angle is measured from straight up: a finger
    // directly above gives 0, and one 100 right and 100 up gives 45 degrees.
    hose_->setRotation(atan2f(at.x - hose_->getPositionX(), at.y - hose_->getPositionY()) * 180 / 3.1415f);
}

void Fish_Cleaning::waterOn() {
    // A fade still running from the last lift would pull the opacity back down. Stopping by tag
    // spares the frame animations on the same sprites.
    splash_->stopAllActionsByTag(kFadingWater);
    jet_->stopAllActionsByTag(kFadingWater);
    splash_->setOpacity(255);
    jet_->setOpacity(255);
}

void Fish_Cleaning::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    const Vec2 p = touchPoint_;
    // A drag may enter the band from outside, so the shower can start here as well. Leaving the
    // band only freezes the water where it was; lifting the finger ends it.
    if (zoomed_ != 1 || !(p.y > kHoseBandLow && p.y < kHoseBandHigh)) return;
    if (showerId_ == 0) startShower();
    splash_->setPosition(p);
    waterOn();
    aimHose(splash_->getPosition());
    // Comes last because it may call Complete, which starts fading the water; showing the water
    // after that would work against the fade.
    rub(p);
}

// Offers one touch move to all twelve items; overlapping ones can each count it. For k = 0 these
// are rows 0, 6, 5 and 4.
void Fish_Cleaning::rub(const Vec2& at) {
    for (int k = 0; k < 4; ++k) {
        rubSpot(items_[kSpotRow[k]], at);
        rubShell(items_[kShellRow[k]], at);
        if (k < 2) {
            rubGrass(items_[kGrassRow[k]], at);
            rubOctopus(items_[kOctopusRow[k]], at);
        }
    }
}

void Fish_Cleaning::completeWhenClean() {
    if (itemsCleaned_ >= kItems) Complete();
}

// Opacity runs from 255 to 95, so 160 rubs finish a spot. It is then set to 90, where the first
// check turns further rubs away, and the final fade only lowers it.
void Fish_Cleaning::rubSpot(Sprite* spot, const Vec2& at) {
    const Rule rule = ruleOf(Kind::Spot);
    if (!spot->getBoundingBox().containsPoint(at) || spot->getOpacity() <= rule.countsUpTo) return;
    spot->setOpacity(static_cast<uint8_t>(spot->getOpacity() - 1));
    if (spot->getOpacity() > rule.finishedAt) return;
    spot->setOpacity(static_cast<uint8_t>(rule.afterwards));
    // The count is raised inside the log's argument, here and in the other rub methods. Removing
    // the log line would keep the total from reaching twelve.
    log("Dirt_Cnt...%d..%d", ++itemsCleaned_, spot->getOpacity());
    completeWhenClean();
    spot->runAction(MoveBy::create(0.8, Vec2(0, rule.leaveToY)));
    spot->runAction(FadeTo::create(0.8, 0));
}

void Fish_Cleaning::rubShell(Sprite* shell, const Vec2& at) {
    const Rule rule = ruleOf(Kind::Shell);
    if (!shell->getBoundingBox().containsPoint(at) || shell->getTag() > rule.countsUpTo ||
        shell->getNumberOfRunningActions() > 0)
        return;
    const int tag = shell->getTag() + 1;
    shell->setTag(tag);
    // Lifts a rubbed shell above its neighbours, which were added at z 0.
    container_->reorderChild(shell, 30);
    log("Tag...%d", tag);
    if (tag == 11 || tag == 22) {
        // Drawn into named values first, because the order in which call arguments are evaluated
        // is not fixed. With a = 30 and c = 10 the shell ends 20 points to the right; during the
        // 0.4 s of movement it counts no rubs.
        const float a = jiggleStep(), b = jiggleStep(), c = jiggleStep(), d = jiggleStep();
        shell->runAction(Sequence::create(MoveBy::create(0.2, Vec2(a, -b)), MoveBy::create(0.2, Vec2(-c, d))));
    }
    // The tag starts at -1, so it takes 39 counted rubs to reach 38.
    if (tag != rule.finishedAt) return;
    log("Dirt_Cnt...%d", ++itemsCleaned_);
    completeWhenClean();
    shell->setTag(rule.afterwards);
    shell->stopAllActions();
    shell->runAction(RotateBy::create(0.5, 360));
    shell->runAction(MoveTo::create(0.7, Vec2(shell->getPositionX(), rule.leaveToY)));
}

void Fish_Cleaning::rubGrass(Sprite* grass, const Vec2& at) {
    const Rule rule = ruleOf(Kind::Grass);
    if (!grass->getBoundingBox().containsPoint(at) || grass->getTag() > rule.countsUpTo) return;
    const int tag = grass->getTag() + 1;
    grass->setTag(tag);
    log("Tag...%d", tag);
    if (tag != rule.finishedAt) return;
    log("Dirt_Cnt.Dirt3..%d", ++itemsCleaned_);
    completeWhenClean();
    container_->reorderChild(grass, 30);
    // At 35 one more rub may still raise the tag to 36, but the finishing value 32 is passed, so a
    // tuft is counted once.
    grass->setTag(rule.afterwards);
    // Ends the endless sway so that it does not mix with the spin.
    grass->stopAllActions();
    grass->runAction(RotateBy::create(0.5, 360));
    grass->runAction(Sequence::create(MoveTo::create(0.7, Vec2(grass->getPositionX(), rule.leaveToY)), Hide::create()));
}

void Fish_Cleaning::rock(Sprite* shell, float degrees) {
    shell->runAction(Sequence::create(RotateBy::create(0.2, degrees), RotateBy::create(0.2, -degrees)));
}

void Fish_Cleaning::rubOctopus(Sprite* shell, const Vec2& at) {
    const Rule rule = ruleOf(Kind::Octopus);
    if (!shell->getBoundingBox().containsPoint(at) || shell->getTag() > rule.countsUpTo ||
        shell->getNumberOfRunningActions() > 0)
        return;
    const int tag = shell->getTag() + 1;
    shell->setTag(tag);
    log("Tag...%d", tag);
    shell->runAction(DelayTime::create(0.001));  // one rub a frame
    // Only every tenth rub shows a reaction, so the finishing value has to be a multiple of ten:
    // 70 is seen here, 72 would not be.
    if (tag % 10 != 0) return;
    if (tag == 40) {
        audio().playEffect("effect_bubble_1.mp3");
        Sprite* spit = addSprite("Clean_Octopus-Spit.png", {shell->getPositionX() - 50, shell->getPositionY() - 60}, 0,
                                 container_);
        spit->setScale(0);
        // Spat out, it fades away and goes.
        spit->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.3, 0.35f, 0.35f)),
                                         Spawn::create(FadeTo::create(0.7, 0), MoveBy::create(0.7, Vec2(0, -80))),
                                         RemoveSelf::create()));
        // The endless pulse runs on the octopus, not on the shell, so the shell becomes idle again
        // after rocking and goes on counting towards 70.
        if (Node* octopus = shell->getChildByTag(kOctopusTag))
            octopus->runAction(Sequence::create(
                EaseBackOut::create(ScaleTo::create(0.3, 1.0f, 1.0f)),
                forever(Sequence::create(ScaleTo::create(0.15, 0.9f), ScaleTo::create(0.15, 1.0f, 1.0f)))));
        rock(shell, 20);
    } else if (tag == rule.finishedAt) {
        log("Dirt_Cnt...%d", ++itemsCleaned_);
    completeWhenClean();
        shell->setTag(rule.afterwards);
        shell->runAction(RotateBy::create(0.5, 360));
        shell->runAction(MoveTo::create(0.7, Vec2(shell->getPositionX(), rule.leaveToY)));
    } else {
        rock(shell, 10);
    }
}

void Fish_Cleaning::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    stopShower();
    // Only a lift that ends visible water counts. Lifting the finger from the Next button leaves
    // the opacity at 0 and so does not restart the hand's first demonstration.
    if (splash_->getOpacity() != 0 && zoomed_ == 1) {
        Action* a = splash_->runAction(FadeTo::create(0.5, 0));
        // The tag lets waterOn cancel this fade if the finger returns within the half second.
        a->setTag(kFadingWater);
        Action* b = jet_->runAction(FadeTo::create(0.5, 0));
        b->setTag(kFadingWater);
        demonstrateHose(2.5);
    }
}

void Fish_Cleaning::Complete() {
    stopShower();
    // The small dinosaur is hidden behind the close-up at this point, so it is already clean when
    // SetNormal shows it.
    StoryDinosaur::dirtSlots().hideOn(dino_);
    // The finger is usually still down here. Clearing zoomed_ makes its remaining moves do nothing
    // and keeps its lift from bringing back the hint hand.
    zoomed_ = 0;
    cleaned_ = 1;
    splash_->runAction(FadeTo::create(0.5, 0));
    jet_->runAction(FadeTo::create(0.5, 0));
    // Eight flaps of 0.2 s last 1.6 s, done before the close-up hides 1.8 s from now: 1.5 s until
    // SetNormal and 0.3 s within it.
    wing_->runAction(
        Repeat::create(Sequence::create(RotateBy::create(0.1, 8, 0), RotateBy::create(0.1, -8, 0)), 8));
    audio().playEffect("Dino_Wing.mp3");
    hose_->runAction(Sequence::create(DelayTime::create(0.5), MoveBy::create(0.25, Vec2(0, -200)), Hide::create()));
    scheduleOnce([this](double) { SetNormal(); }, 1.5, "SetNormal");
    audio().playEffect((Random::next() & 1u) == 0 ? "Thankyou.mp3" : "relieving.mp3");
}

void Fish_Cleaning::SetNormal() {
    dino_->clearTracks();
    dino_->addAnimation(0, "Happy", false);
    IdleQueue::queue(dino_, 120, IdleQueue::coin("Idle", "Idle_EB"), IdleQueue::Start::QueueBehind);
    mHelper::hideSlot(dino_, "Fish_Dino_Shadow");
    mHelper::showSlot(dino_, "Fish_Dino_Shadow2");
    ++talkCounter_;
    label_->setString("");
    bubble_->runAction(Sequence::create(DelayTime::create(1.4), ScaleTo::create(0.2, 1.0f, 1.0f),
                                        CallFunc::create([this] { SetTalk(3); })));
    zoomed_ = 0;
    background_->runAction(Sequence::create(
        DelayTime::create(0.3), Spawn::create(ScaleTo::create(0.3, 1.0f, 1.0f), MoveBy::create(0.3, Vec2(-40, 220)))));
    // No tap may start line 4 before line 3 has begun.
    lock_.hold(kUntilLineThree);
    dino_->runAction(Sequence::create(DelayTime::create(0.3), Show::create(),
                                      Spawn::create(ScaleTo::create(0.3, 1.0f), MoveBy::create(0.3, Vec2(0, 350)))));
    // Hides the close-up at the same 0.3 s at which the dinosaur is shown, so one replaces the
    // other.
    container_->runAction(Sequence::create(DelayTime::create(0.3), Hide::create()));
}

void Fish_Cleaning::onExit() {
    // The shower is a looped effect and does not end by itself, so it is stopped if the scene goes
    // away under a finger.
    stopShower();
    GameLayer::onExit();
}
