/*
 * Starts every member's looping track at volume 0 and lets a tap switch one of them between silent
 * and sounding. setUpScene builds the scene; a touch that ends inside a hit rectangle goes to
 * toggle, which changes opacity, volume and animation together. The skeletons, track ids and hit
 * rectangles share one index that counts from 1, while the table rows count from 0, so member k
 * reads row k - 1.
 */
#include "Fire_Camp_Party.h"

#include <string>

#include "frame/CloudDrift.h"
#include "frame/FrameStrip.h"
#include "frame/IdleQueue.h"
#include "frame/Numbered.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/mHelper.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

Scene* Fire_Camp_Party::createScene() { return createSceneWith<Fire_Camp_Party>(); }

bool Fire_Camp_Party::setUpScene() {
    const Size win = Director::getInstance()->getWinSize();
    embedOverlay(20)->levelDoneItem->setVisible(false);
    isBgChange = 1;
    audio().stopBackgroundMusic();
    audio().playBackgroundMusic("Fire_bg.mp3", true);

    addPicture(campfire::kSky);
    ParticleSystem* stars = ParticleSystem::create("Camp_Sky_Particle.plist");
    stars->setPosition(win.width / 2, win.height / 2 + 50);
    addChild(stars, 0);
    addPicture(campfire::kMoon);

    Sprite* clouds[3];
    for (Sprite*& c : clouds) c = addSprite("Camp_Cloud.png", {-500, -500});
    // Holding the results in locals fixes the order of the CloudDrift calls; written as arguments
    // of one call, they could be evaluated in any order.
    const double a1 = CloudDrift::leg(), a2 = CloudDrift::leg();
    CloudDrift::run(clouds[0], {-200, 680}, a1, {1250, 680}, a2, {-200, 680});
    const float y1 = CloudDrift::height();
    const double b1 = CloudDrift::leg();
    const float y2 = CloudDrift::height();
    const double b2 = CloudDrift::leg();
    const float y3 = CloudDrift::height();
    CloudDrift::run(clouds[1], {1300, y1}, b1, {-220, y2}, b2, {1300, y3});
    const double wait = CloudDrift::wait();
    const double c1 = CloudDrift::leg(), c2 = CloudDrift::leg();
    CloudDrift::run(clouds[2], {1300, 570}, c1, {-200, 550}, c2, {1300, 550}, wait);

    addPicture(campfire::kBackground);

    for (int k = 1; k <= campfire::kMembers; ++k) {
        const std::string base = campfire::kMemberRows[k - 1].base;
        members_[k] = mHelper::createAnimation(base + ".json", base + ".atlas", 1);
        addChild(members_[k], 0);
        // The id is kept because toggle reaches the track through it. Being looped and already
        // running, the track needs only a volume change later, which keeps the members in step.
        trackIds_[k] = AudioEngine::instance().play2d(numbered("Fir_Play_%d.mp3", k), true, 0);
        Idle(k);
    }
    for (int k = 1; k <= campfire::kMembers; ++k) {
        const campfire::Member& row = campfire::kMemberRows[k - 1];
        // Taps are tested against these fixed rectangles in the scene's coordinates, not against
        // the skeleton's outline, so moving a member in the table means moving its rectangle too.
        hitRects_[k] = Rect(row.rx, row.ry, row.rw, row.rh);
    }
    mHelper::printAllAnimation(members_[1]);
    for (int k = 1; k <= campfire::kMembers; ++k)
        members_[k]->setPosition(campfire::kMemberRows[k - 1].x, campfire::kMemberRows[k - 1].y);

    addPicture(campfire::kFireWood);
    addPicture(campfire::kFlame)->runAction(FrameStrip::forever("Camp_Fire_%d.png", 1, 7, campfire::kFlameFrame));

    hint_ = HintCard::add(this, "Min_Hint_Pop_1.png", "campfire.mp3", 5, true);  // always shown
    return true;
}

void Fire_Camp_Party::Idle(int index) {
    IdleQueue::queue(member(index), campfire::kIdleEntries, IdleQueue::coin("Idle", "Idle_EB"),
                     IdleQueue::Start::ClearFirst);
}

// The range check comes first, so a number outside 1 to 6 answers false without reading the array.
bool Fire_Camp_Party::isPlaying(int k) const { return valid(k) && members_[k]->getOpacity() != campfire::kSilent; }

bool Fire_Camp_Party::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // The card's tap (or any touch while it slides away) goes no further.
    return !hint_.takesTouch(touchPoint_);
}

void Fire_Camp_Party::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

// The member under the point where the touch ends is toggled; a cancelled
// touch is no tap and toggles none.
void Fire_Camp_Party::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint_.x, touchPoint_.y);
    if (touchCancelled()) return;
    // The first match wins: where rectangles overlap, the lowest number answers, and one tap
    // toggles one member.
    for (int k = 1; k <= campfire::kMembers; ++k) {
        if (hitRects_[k].containsPoint(touchPoint_)) {
            toggle(k);
            return;
        }
    }
}

// Reads the state from the opacity and flips it: a member at 254 goes to 255, volume 0 and idling,
// and the next tap takes it back to 254 and volume 1.
void Fire_Camp_Party::toggle(int k) {
    SkeletonAnimation* m = members_[k];
    log("Id%d .........", trackIds_[k]);
    if (m->getOpacity() != campfire::kSilent) {
        m->setOpacity(campfire::kSilent);
        AudioEngine::instance().setVolume(trackIds_[k], 0);
        Idle(k);
        return;
    }
    AudioEngine::instance().setVolume(trackIds_[k], 1);
    audio().playEffect("Tap.mp3");
    // The queued idles go first, so that none follows the tap animation. Tap then loops until Idle
    // clears it in its turn.
    m->clearTracks();
    m->setAnimation(0, "Tap", true);
    m->setOpacity(campfire::kPlaying);
}
