/*
 * Builds a stage of six skeletons, two speakers and swinging lamps, then sorts a touch into
 * starting the party from the card, tapping a speaker or carrying a dancer. A dancer's tag holds
 * the dance it starts next, so both the card and the speakers play by the tags first and move them
 * on afterwards. A carry runs from pickUp through onTouchMoved to onTouchEnded by way of
 * selected_, savedPosition_ and savedZ_; a selected_ of 0 means no dancer is held. The notes run
 * on timers, independent of touches.
 */
#include "Dance_View.h"

#include <string>

#include "frame/CloudDrift.h"
#include "frame/IdleQueue.h"
#include "frame/Numbered.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }

} // namespace

Scene* Dance_View::createScene() { return createSceneWith<Dance_View>(); }

bool Dance_View::setUpScene() {
    isBgChange = 1;
    embedOverlay(20)->levelDoneItem->setVisible(false);

    addPicture(dance::kSky);
    Sprite* clouds[2] = {addSprite("Dance_Cloud.png", {-500, -500}), addSprite("Dance_Cloud.png", {-500, -500})};
    // Separate declarations fix the order of the leg() calls; as arguments of one call their order
    // would be unspecified.
    const double a = CloudDrift::leg(), b = CloudDrift::leg();
    CloudDrift::run(clouds[0], {-200, 730}, a, {1250, 730}, b, {-200, 750});
    const double wait = CloudDrift::wait();
    const double c = CloudDrift::leg(), d = CloudDrift::leg();
    CloudDrift::run(clouds[1], {1300, 700}, c, {-200, 700}, d, {1300, 630}, wait);
    addPicture(dance::kBackground);
    rightSpeaker_ = addPicture(dance::kRightSpeaker);
    leftSpeaker_ = addPicture(dance::kLeftSpeaker);

    for (int i = 1; i <= dance::kDancers; ++i) {
        SkeletonAnimation* dino =
            mHelper::createAnimation(numbered("Dino_%d_Dance.json", i), numbered("Dino_%d_Dance.atlas", i), 1);
        addChild(dino, i);
        dino->setTag(1);
        dino->clearTracks();
        // Must be stored before Idle(i), which finds the skeleton through dancer(i).
        dancers_[i] = dino;
        Idle(i);
    }
    for (int i = 1; i <= dance::kDancers; ++i) {
        const dance::Dancer& row = dance::kDancerRows[i - 1];
        dancers_[i]->setPosition(row.x, row.y);
        // The rectangle is in scene coordinates and stays put while its dancer is carried. Dancer
        // 1's spans x 50.5 to 420.5 and y 162.5 to 287.5.
        hitRects_[i] = Rect(row.rx, row.ry, row.rw, row.rh);
    }

    for (const dance::Light& light : dance::kLights) {
        Sprite* s = addPicture(light.row);
        s->setFlippedX(light.mirrored);
        if (light.swing != 0)
            s->runAction(forever(Sequence::create(RotateTo::create(dance::kSwingHalf, light.swing),
                                                  RotateTo::create(dance::kSwingHalf, 0))));
    }

    // One left note at once; after that the periods of 1.0 and 1.2 seconds bring the two speakers
    // together only every 6 seconds.
    Generat_Node2();
    schedule([this](double) { Generat_Node1(); }, "Generat_Node1", dance::kRightNote.every);
    schedule([this](double) { Generat_Node2(); }, "Generat_Node2", dance::kLeftNote.every);

    hint_ = HintCard::add(this, "Min_Hint_Pop_3.png", "Enter_dance.mp3", 9, true);  // always shown
    return true;
}

void Dance_View::Idle(int index) {
    IdleQueue::queue(dancer(index), dance::kIdleEntries, IdleQueue::coin("Idle", "Idle_EB"),
                     IdleQueue::Start::ClearFirst);
}

void Dance_View::Generat_Node1() { note(dance::kRightNote); }
void Dance_View::Generat_Node2() { note(dance::kLeftNote); }

void Dance_View::note(const dance::Note& n) {
    Sprite* s = addSprite(numbered("nodes_%d.png", static_cast<int>(Random::next() % dance::kNotePictures) + 1),
                          {n.startX, n.startY}, 0);
    s->setAnchorPoint(Vec2(0.5f, 0));
    s->setScale(0);
    const Vec2 end(n.endX, n.endY + 30.0f * Random::unitFloat());
    // A note lives 2.45 seconds: 0.15 to pop up with a hop, 2.0 to rise, 0.3 to fade. RemoveSelf
    // then takes it off the stage, which also ends the endless wobble below.
    s->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.15, 1), JumpBy::create(0.15, Vec2(0, 0), 40, 1)), MoveTo::create(2.0, end),
        Spawn::create(FadeTo::create(0.3, 0), MoveBy::create(0.3, Vec2(n.driftX, n.driftY))), RemoveSelf::create()));
    // The four turns add up to zero, so the wobble never drifts away from upright.
    s->runAction(forever(Sequence::create(RotateBy::create(0.2, -5), RotateBy::create(0.2, 5),
                                          RotateBy::create(0.2, 5), RotateBy::create(0.2, -5))));
}

bool Dance_View::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (hint_.isMoving()) return false;
    if (hint_.takesTouch(touchPoint_)) {
        startParty();
        return false;
    }
    // Both speakers must be at rest, so one tap's 0.42 seconds of squash block the next dance
    // change. A touch on a speaker meanwhile falls through to pickUp.
    if (rightSpeaker_->getNumberOfRunningActions() == 0 && leftSpeaker_->getNumberOfRunningActions() == 0) {
        if (rightSpeaker_->getBoundingBox().containsPoint(touchPoint_)) {
            speakerTap(rightSpeaker_, 15);
            return false;
        }
        if (leftSpeaker_->getBoundingBox().containsPoint(touchPoint_)) {
            speakerTap(leftSpeaker_, -15);
            return false;
        }
    }
    // The touch is claimed even when no dancer is hit; the later handlers then find selected_ at 0
    // and move nothing.
    pickUp();
    return true;
}

void Dance_View::danceAll() {
    for (int i = 1; i <= dance::kDancers; ++i) {
        dancers_[i]->clearTracks();
        dancers_[i]->setAnimation(0, numbered("Dance_%d", dancers_[i]->getTag()), true);
    }
}

// The card's tap: the first dance (or the one the speakers have reached) and
// the first track. A child who switched the music off keeps it off: the
// volume stays 0 and the track starts silent.
void Dance_View::startParty() {
    danceAll();
    // The card has just played dance 1, so the first speaker tap after it must find 2.
    for (int i = 1; i <= dance::kDancers; ++i) dancers_[i]->setTag(2);
    if (isMusicOnOff) audio().setBackgroundMusicVolume(0);
    audio().playBackgroundMusic("Dance1.mp3", true);
}

void Dance_View::speakerTap(Sprite* speaker, float tilt) {
    speaker->runAction(Sequence::create(RotateBy::create(0.2, tilt), RotateBy::create(0.2, -tilt)));
    speaker->runAction(Sequence::create(ScaleTo::create(0.02, 1, 0.9f), DelayTime::create(0.2),
                                        EaseBackOut::create(ScaleTo::create(0.2, 1, 1))));
    audio().playEffect("Tap.mp3");
    // The tags change together, so dancer 1's stands for all six. Track and dance both read it
    // before the last line advances it: at 3 they play number 3, then 3 % 3 + 1 gives 1.
    audio().playBackgroundMusic(numbered("Dance%d.mp3", dancers_[1]->getTag()), true);
    danceAll();
    for (int i = 1; i <= dance::kDancers; ++i) dancers_[i]->setTag(dancers_[i]->getTag() % dance::kDances + 1);
}

void Dance_View::pickUp() {
    for (int i = 1; i <= dance::kDancers; ++i) {
        // The rectangles don't overlap, so at most one dancer matches; a second match would
        // overwrite the saved place and z-order of the first.
        if (!hitRects_[i].containsPoint(touchPoint_)) continue;
        selected_ = i;
        savedPosition_ = dancers_[i]->getPosition();
        savedZ_ = dancers_[i]->getLocalZOrder();
        mHelper::hideSlot(dancers_[i], dance::kDancerRows[i - 1].shadow);
        dancers_[i]->setLocalZOrder(dance::kCarriedZ);
    }
}

void Dance_View::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // The dancer's origin goes straight to the finger, with no grab offset, so it jumps there on
    // the first move.
    if (SkeletonAnimation* dino = dancer(selected_)) dino->setPosition(touchPoint_);
}

// A cancelled touch lets the carried dancer go like a release: it jumps home.
void Dance_View::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Dino[%d]->setPosition(Vec2(%0.2f,%0.2f));", selected_, touchPoint_.x, touchPoint_.y);
    SkeletonAnimation* dino = dancer(selected_);
    if (!dino) return;
    dino->setLocalZOrder(savedZ_);
    dino->setPosition(savedPosition_);
    // Needs selected_ for the row's shadow name, so the reset to 0 comes last.
    mHelper::showSlot(dino, dance::kDancerRows[selected_ - 1].shadow);
    selected_ = 0;
}
