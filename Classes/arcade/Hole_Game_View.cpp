/*
 * Runs a whack game on ten holes as six independent chains of timed actions. CharJump picks a free
 * hole and a pop-up, popUp starts the node's motion and the pad's state sequence, and that
 * sequence's last step calls CharJump again for the same chain. The pad's opacity is the shared
 * state: popUp and coolDown write it, CharJump and playTouch read it. A hit stops the pad's
 * sequence and coolDown puts another in its place, so the chain goes on either way. buildPlay has
 * to run before onHudReady, which starts chain 1 on the nodes built there.
 */
#include "Hole_Game_View.h"

#include <cstdio>
#include <vector>

#include "frame/ShufflePasses.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gfx/TextureCache.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

constexpr scenery::PictureRow kBackground[] = {
    scenery::fullScreen("Hole_Game_Bg.png"),
    scenery::fullScreen("Hole_Game_Bg_Part.png"),
};
// These z values interleave with rowZ's 1, 3 and 5: a middle-row pop-up at 3 lies over the piece
// at 2 and under those at 4 and 6.
constexpr scenery::PictureRow kFrontPieces[] = {
    scenery::fullScreen("Hole_Bg_Front_3.png", 2),
    scenery::fullScreen("Hole_Bg_Front_2.png", 4),
    scenery::fullScreen("Hole_Bg_Front_1.png", 6),
};

constexpr Color4B kGold{255, 221, 92, 255};
constexpr Color4B kRed{255, 0, 0, 255};
// A pop-up starts this far below its pad (the hole's y - 200).
constexpr float kBelowPad = 295;

// u: a fresh uniform draw in [0, 1].
double u() { return Random::unitInclusive(); }

FiniteTimeAction* becomes(Node* node, uint8_t opacity) {
    return CallFunc::create([node, opacity] { node->setOpacity(opacity); });
}

// Hole 1 gives (253, 395). The lower rows must come out at exactly 135 and 265 (40 + 95, 170 +
// 95), because rowZ compares the pad's y with those values.
Vec2 padAt(int k) { return Vec2(hole::kHoles[k].x, hole::kHoles[k].y + hole::kPadAbove); }

} // namespace

Scene* Hole_Game_View::createScene() { return createSceneWith<Hole_Game_View>(); }

void Hole_Game_View::buildPlay() {
    addPictures(kBackground);
    for (int k = 0; k < 10; ++k) {
        pads_[k] = addSprite("brush.png", padAt(k), -1);
        pads_[k]->setScale(hole::kPadScaleX, hole::kPadScaleY);
        bombs_[k] = addSprite("Hammer_bomb2.png", padAt(k), -1);
        bombs_[k]->setScale(hole::kPadScaleX, hole::kPadScaleY);
    }

    char json[24], atlas[24];
    for (int n = 1; n <= 6; ++n) {
        std::snprintf(json, sizeof json, "Dino_%d.json", n);
        std::snprintf(atlas, sizeof atlas, "Dino_%d.atlas", n);
        SkeletonAnimation* dino = mHelper::createAnimation(json, atlas, 1);
        dino->setPosition(hole::kHoles[n - 1].x, hole::kHoles[n - 1].y - 200);
        dino->setVisible(false);
        dino->setAnimation(0, "Idle", true);
        addChild(dino, 1);
        dinos_[n - 1] = dino;
        // Chains 3 to 6 start later, each after its own wait.
        if (n >= 3) {
            // Chains 3 and 4 start after 2 to 4 s, chains 5 and 6 after 3.5 to 5.5 s.
            double wait = (n <= 4 ? 2.0 : 3.5) + 2.0 * u();
            dino->runAction(Sequence::create(DelayTime::create(wait), CallFunc::create([this, n] { CharJump(n); })));
        }
    }
    // This scale survives the pop-ups because kDinosaur leaves scalesToOne off.
    dinos_[5]->setScale(0.85f);

    clock_ = addSprite("Hammer_Clock.png", Vec2(-500, -200), 1);
    clock_->setVisible(false);

    dinos_[1]->runAction(
        Sequence::create(DelayTime::create(0.5 + 0.5 * u()), CallFunc::create([this] { CharJump(2); })));
    mHelper::printAllAnimation(dinos_[0]);
    addPictures(kFrontPieces);
    // A bomb hit's flash, loaded now rather than at the first hit.
    TextureCache::instance().addImage("Fish_Tap-effect.png");
}

void Hole_Game_View::onHudReady() {
    hammer_ = addSprite("Puzzel_Hammer.png", kHammerHome, 10);
    hammer_->setAnchorPoint(Vec2(0.9f, 0.1f));
    CharJump(1);
}

// --- pop-ups -----------------------------------------------------------------

void Hole_Game_View::CharJump(int n) {
    // Returning without a pop-up schedules nothing, so the chain ends here.
    if (time() < 1) return;
    std::vector<int> free;
    for (int k = 0; k < 10; ++k)
        if (pads_[k]->getOpacity() == hole::kFree) free.push_back(k);
    // Each of the six chains holds one hole at most and frees it before calling here, so at least
    // five of the ten are normally free.
    if (free.empty()) {
        log("CharJump %d: no hole is free, the turn is skipped", n);
        return;
    }
    ShufflePasses::drawBeforeEach(free.data(), free.size(),
                                  [](uint32_t pass, uint32_t r) { return pass < r % 8 + 1; });
    const int k = free.front();
    Sprite* pad = pads_[k];

    const bool bombsNow = score() >= hole::kBombsFrom;
    // From 20 points on, with the clock idle, the odds are about 0.59 for a bomb (0.5 + 0.5 · 0.6
    // · 0.3), 0.2 for the clock and 0.21 for the dinosaur. The draw stands before bombsNow, so it
    // is used up even while bombs are off.
    if ((Random::next() & 1) && bombsNow) {
        popUp(bombs_[k], hole::kBombA, pad, n);
    } else if ((Random::next() % 5) % 2 == 1 && clock_->getNumberOfRunningActions() == 0) {
        // All chains share one clock. Its running actions mark it as taken; without that test
        // popUp would pull it out of another chain's hole.
        popUp(clock_, hole::kClock, pad, n);
    } else if ((Random::next() % 10 + 1) % 3 == 0 && bombsNow) {
        popUp(bombs_[k], hole::kBombB, pad, n);
    } else {
        popUp(dinos_[n - 1], hole::kDinosaur, pad, n);
    }
}

// Starts two parallel sequences, one on the node and one on the pad, so that a hit can replace
// each separately. The pad must free only after the motion has ended: for a dinosaur the motion
// takes lead + 2.1 s and the pad at least lead + 2.6 s.
void Hole_Game_View::popUp(Node* node, const hole::PopUp& kind, Sprite* pad, int n) {
    const Vec2 p = pad->getPosition();
    // A sink still running from this node's last pop-up would hide it halfway.
    node->stopAllActions();
    reorderChild(node, hole::rowZ(p.y));
    pad->setTag(n);

    // Drawn once and used in both sequences, which keeps the pad's state in step with the delayed
    // motion.
    const double lead = kind.leadIn + (kind.leadInSpread > 0 ? kind.leadInSpread * u() : 0);
    std::vector<FiniteTimeAction*> motion;
    if (lead > 0) motion.push_back(DelayTime::create(lead));
    motion.push_back(Place::create(Vec2(p.x, p.y - kBelowPad)));
    motion.push_back(Show::create());
    // A hit shrinks the bomb or the clock to 0, and a bomb starts out with its pad's stretch; both
    // are undone here.
    if (kind.scalesToOne) motion.push_back(ScaleTo::create(0, 1, 1));
    motion.push_back(JumpBy::create(0.3, Vec2(0, kind.riseBy), 100, 1));
    motion.push_back(DelayTime::create(1.5));
    motion.push_back(JumpBy::create(0.3, Vec2(0, kind.sinkBy), 30, 1));
    motion.push_back(Hide::create());
    node->runAction(Sequence::create(motion));

    // The first state holds from now, so no other chain takes the hole this frame.
    std::vector<FiniteTimeAction*> states;
    if (kind.riseWait > 0) {
        pad->setOpacity(hole::kBusy);
        states.push_back(DelayTime::create(kind.riseWait));
        states.push_back(becomes(pad, kind.up));
    } else {
        pad->setOpacity(kind.up);
    }
    states.push_back(DelayTime::create(kind.upWait + lead));
    if (kind.busyAfter) states.push_back(becomes(pad, hole::kBusy));
    states.push_back(DelayTime::create(kind.sinkWait));
    states.push_back(DelayTime::create(0.3 + 0.35 * u()));
    states.push_back(becomes(pad, hole::kFree));
    // Comes after the pad is freed, so the chain may draw the same hole again.
    states.push_back(CallFunc::create([this, n] { CharJump(n); }));
    pad->runAction(Sequence::create(states));
}

// The caller must have stopped the pad's actions first: a sequence left running would call
// CharJump as well, and the chain would run twice.
void Hole_Game_View::coolDown(Sprite* pad, double seconds) {
    pad->setOpacity(hole::kBusy);
    const int n = pad->getTag();
    pad->runAction(Sequence::create(DelayTime::create(seconds), becomes(pad, hole::kFree),
                                    CallFunc::create([this, n] { CharJump(n); })));
}

// --- hits --------------------------------------------------------------------

void Hole_Game_View::playTouch(const Vec2& p) {
    for (int k = 0; k < 10; ++k) {
        Sprite* pad = pads_[k];
        // Busy (180) and free (255) pads both lie above 179. A hit pad turns busy at once, so a
        // second tap on it scores nothing.
        if (!pad->getBoundingBox().containsPoint(p) || pad->getOpacity() > hole::kMostHittable) continue;
        switch (pad->getOpacity()) {
        case hole::kDinoUp: hitDinosaur(pad); break;
        case hole::kBombUp: hitBomb(k); break;
        case hole::kClockUp: hitClock(pad); break;
        default: break;
        }
    }
}

void Hole_Game_View::hitDinosaur(Sprite* pad) {
    audio().playEffect("Hole_tap.mp3");
    audio().playEffect("Hammer_Ston.mp3");
    addScore(hole::kDinoPoints);
    floatPoints("+20", kGold, -30, 30);
    pad->stopAllActions();
    pad->unscheduleAllCallbacks();

    SkeletonAnimation* dino = dinosaur(pad->getTag());
    if (dino) {
        dino->stopAllActions();
        dino->clearTracks();
        dino->setAnimation(1, "Tap", false);
        dino->addAnimation(1, "Idle", true);
        // This lasts 1.73 s but the hole frees after 1.53 s, so the chain can call the same
        // dinosaur while it still sinks; popUp's stopAllActions ends the rest.
        dino->runAction(Sequence::create(DelayTime::create(1.33), MoveBy::create(0.4, Vec2(0, -200)), Hide::create()));
        dino->runAction(JumpBy::create(0.15, Vec2(0, 0), -15, 1));
    }
    coolDown(pad, 1.53);
    swing(pad, 15, false);
}

void Hole_Game_View::hitBomb(int k) {
    Sprite* pad = pads_[k];
    Sprite* bomb = bombs_[k];
    // Read before the score changes: at 20 points the hit leaves 0, and a later test would drop
    // the label.
    if (score() >= 1) floatPoints("-20", kRed, 0, -30);
    addScore(hole::kBombPoints);
    log("Time  %d", time());
    pad->stopAllActions();
    pad->unscheduleAllCallbacks();
    bomb->stopAllActions();
    audio().playEffect("boom.mp3");

    const int z = bomb->getLocalZOrder();
    ParticleSystem* blast = ParticleSystem::create("Boom_Blast.plist");
    blast->setPosition(pad->getPosition());
    addChild(blast, z);
    Sprite* flash = addSprite("Fish_Tap-effect.png", pad->getPosition(), z);
    flash->setScale(0);
    flash->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.15, 1, 1)), FadeTo::create(0.25, 0),
                                      RemoveSelf::create()));
    // Takes 0.6 s, the same as the cool-down below, so the bomb is hidden by the time its hole
    // frees.
    bomb->runAction(Sequence::create(ScaleTo::create(0.2, 0), MoveBy::create(0.4, Vec2(0, -200)), Hide::create()));
    coolDown(pad, 0.6);
    swing(pad, 15, true);
}

void Hole_Game_View::hitClock(Sprite* pad) {
    addTime(kClockSeconds);
    log("Time  %d", time());
    pad->stopAllActions();
    pad->unscheduleAllCallbacks();
    audio().playEffect("stamp.mp3");
    clock_->stopAllActions();
    // These 0.8 s match the cool-down, and while they run CharJump leaves the clock to this hole.
    clock_->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.4, 0), MoveBy::create(0.4, Vec2(0, -45))),
                                       MoveBy::create(0.4, Vec2(0, -200)), Hide::create()));
    coolDown(pad, 0.8);
    swing(pad, 20, true);
}

void Hole_Game_View::swing(const Sprite* pad, float above, bool sound) {
    hammer_->stopAllActions();
    // Upright before every swing: a swing cut short must not leave its tilt.
    hammer_->setRotation(0);
    // The position is that of the anchor at 0.9 of the width, so the hammer's left edge lands at
    // the pad's x + 0.1 · width - 30.
    hammer_->setPosition(pad->getPositionX() + hammer_->getContentSize().width - 30, pad->getPositionY() + above);
    if (sound) audio().playEffect("Hammer_Ston.mp3");
    FiniteTimeAction* blow = Sequence::create(RotateBy::create(0.1, 25), RotateBy::create(0.12, -25),
                                              DelayTime::create(0.1), MoveTo::create(0.15, kHammerHome));
    // The dinosaur's swing starts with its own turn upright.
    hammer_->runAction(sound ? blow : Sequence::create(RotateTo::create(0, 0), blow));
}

void Hole_Game_View::floatPoints(const char* text, const Color4B& colour, float dy, float move) {
    Label* label = Label::createWithTTF(TTFConfig("Guava Candy.ttf", 45), text);
    label->setTextColor(colour);
    label->setPosition(scoreFrame()->getPositionX() + 25, scoreFrame()->getPositionY() + dy);
    addChild(label, 8);
    label->runAction(Sequence::create(MoveBy::create(0.2, Vec2(0, move)), FadeTo::create(0.15, 0), RemoveSelf::create()));
}
