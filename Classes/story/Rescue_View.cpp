/*
 * Runs the rescue as four drags in a fixed order, with progress kept on the nodes: tags mark what
 * is finished, and a thumbnail's opacity says whether it can be picked. A touch goes through pick,
 * which sets activeTool_, then onTouchMoved, which moves the tool and its probe and calls blow,
 * cut, cutChain or cutRope when a target is reached. Finishing such a step clears activeTool_, so
 * the rest of that touch moves nothing, and timed actions carry the tool home. Complete counts
 * finished tools and at four starts the flight, which ends in GotoNext.
 */
#include "Rescue_View.h"

#include <cstdio>

#include "arcade/Tree_Jump.h"
#include "frame/CompletionBurst.h"
#include "frame/HintHand.h"
#include "frame/IdleQueue.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/SoundAction.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/nodes/Animate.h"
#include "platform/nodes/Animation.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/transitions/TransitionScene.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;
using namespace rescue;

namespace {

constexpr int kDone = 5;  // the tag of a node that is finished with for good
constexpr int kCut = 1;   // the tag of a cut point or rope that is cut
// A thumbnail's opacity doubles as its state: a touch needs exactly 255, while 254 looks the same
// to the eye but counts as locked. The level-done button uses the pair too, to take a single tap.
constexpr uint8_t kUsable = 255, kLocked = 254;

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }

void stretch(Node* n) { n->setScale(SCALE_RATIO_X(), SCALE_RATIO_Y()); }

// A thumbnail's endless pulse.
void pulse(Node* thumb) {
    thumb->runAction(forever(Sequence::create(ScaleTo::create(0.2, 0.9f), ScaleTo::create(0.2, 1.0f, 1.0f))));
}

// Two pictures, 0.2 s each, `loops` times.
Animate* frames(const char* first, const char* second, unsigned loops) {
    // One loop is two pictures of 0.2 s, so 0.4 s, and three loops last 1.2 s. The cuts repeat a
    // 0.4 s sound as often, which keeps pictures and snips in step.
    Animation* a = Animation::create();
    a->addSpriteFrameWithFile(first);
    a->addSpriteFrameWithFile(second);
    a->setDelayPerUnit(0.2);
    a->setLoops(loops);
    return Animate::create(a);
}

// The hint's position is more than looks: onTouchMoved measures the scissors' and the chain
// cutter's distance to it, so moving a hint moves the target.
ParticleSystem* hint(Node* parent, const Vec2& at) {
    ParticleSystem* p = ParticleSystem::create("PutHint.plist");
    p->setPosition(at);
    p->setVisible(false);
    parent->addChild(p);
    return p;
}

}  // namespace

Rescue_View::~Rescue_View() = default;

Scene* Rescue_View::createScene() { return createSceneWith<Rescue_View>(); }

bool Rescue_View::setUpScene() {
    Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;

    embedOverlay(30);
    audio().playEffect("trap.mp3");

    addFullScreenSprite("Rescue_View_sky.png");
    buildClouds();
    background_ = addFullScreenSprite("Rescue_View_bg_ipad.png");
    lock_ = BusyLock(background_);

    // The back pieces are added before the dinosaurs and the front ones after, so the net closes
    // around them when drawn. Both share one array, front at 0 to 3 and back at 4 and 5, and cut
    // picks its falling pieces by that index.
    for (int k = 0; k < 2; ++k) {
        char file[32];
        std::snprintf(file, sizeof file, "Res_Net_Back_%d.png", k + 1);
        net_[4 + k] = addSprite(file, kNetAt);
        stretch(net_[4 + k]);
    }
    trapped_ = mHelper::createAnimation("Rescue_View.json", "Rescue_View.atlas", 1);
    trapped_->setPosition(W / 2 + 30, 40);
    addChild(trapped_);
    flyer_ = mHelper::createAnimation("Trampoline_Dino.json", "Trampoline_Dino.atlas", 1);
    flyer_->setPosition(W / 2 + 15, 160);
    flyer_->setScale(2.6f);
    flyer_->setVisible(false);
    addChild(flyer_);
    for (int k = 0; k < 4; ++k) {
        char file[32];
        std::snprintf(file, sizeof file, "Res_Net_Front%d.png", k + 1);
        net_[k] = addSprite(file, kNetAt);
        stretch(net_[k]);
    }
    dust_ = addSprite("Res_blower_dust.png", Vec2(W / 2, H / 2 + 30));

    panelPicture_ = Sprite::create("Care_Panel.png");
    panelPicture_->setPosition(W / 2, panelPicture_->getContentSize().height / 2);
    stretch(panelPicture_);
    addChild(panelPicture_);

    for (int n = 1; n <= 4; ++n) {
        char file[32];
        std::snprintf(file, sizeof file, "Res_Thumb_%d.png", n);
        thumbs_[n - 1] = addSprite(file, Vec2());
        lockThumb(n);
        std::snprintf(file, sizeof file, "Res_Use_%d.png", n);
        tools_[n - 1] = addSprite(file, kParked, 8);
    }
    ParticleSystem* smoke = ParticleSystem::create("Tool1_Smok.plist");
    smoke->setPosition(5, 145);
    tools_[0]->addChild(smoke, -1);
    thumbs_[0]->setOpacity(kUsable);
    thumbs_[0]->setColor(Color3B::WHITE);

    for (int k = 0; k < 4; ++k) cutHints_[k] = hint(this, kCuts[k].point);
    chainHint_ = hint(this, kChainPoint);
    ropeHint_ = hint(this, kRopePoint);

    Sprite* half = Sprite::create("Res_Use_3_1.png");
    half->setPosition(half->getContentSize().width / 2, half->getContentSize().height / 2);
    tools_[2]->addChild(half, -1);
    for (int n = 0; n < 4; ++n) tools_[n]->setAnchorPoint(kTools[n].anchor);

    // The three rope sprites share one point and stay hidden until their cut is over. Before that
    // they serve as targets and carry the kCut tag, while the ropes seen are slots of the trapped
    // skeleton.
    for (int n = 0; n < 3; ++n) {
        char file[32];
        std::snprintf(file, sizeof file, "Res_Tree_Rope%d.png", n + 1);
        ropes_[n] = addSprite(file, kRopePoint);
        ropes_[n]->setVisible(false);
    }
    hand_ = addSprite("Inidication_hand.png", Vec2(W / 2, H / 2));
    hand_->setVisible(false);
    probe_ = Probe::add(this, Vec2(), -1);

    for (int n = 0; n < 4; ++n) thumbs_[n]->setPosition(kThumbs[n]);
    pulse(thumbs_[0]);

    levelDone_ = Sprite::create("LevelDone.png");
    const Size& size = levelDone_->getContentSize();
    levelDone_->setPosition(W - size.width / 2 - 10, H - size.height / 2 - 10);
    // Scale 0 keeps the button out of sight and out of reach although its opacity is already 255;
    // the pulse in GotoNext brings it up.
    levelDone_->setScale(0);
    addChild(levelDone_, 10);

    Idle();
    mHelper::printAllAnimation(flyer_);
    cutIndex_ = 1;
    return true;
}

void Rescue_View::buildClouds() {
    auto r = [] { return static_cast<double>(Random::unitFloat()); };
    Sprite* c1 = addSprite("Rescue_View_cloud_1.png", kParked);
    const double a1 = 18 + 3 * r(), a2 = 18 + 3 * r();
    c1->runAction(forever(Sequence::create(Place::create(Vec2(-200, 700)), MoveTo::create(a1, Vec2(1250, 680)),
                                           MoveTo::create(a2, Vec2(-200, 700)))));

    Sprite* c2 = addSprite("Rescue_View_cloud_2.png", kParked);
    const float y1 = 500 + 300 * static_cast<float>(r());
    const double b1 = 18 + 5 * r();
    const float y2 = 500 + 300 * static_cast<float>(r());
    const double b2 = 18 + 2 * r();
    const float y3 = 500 + 300 * static_cast<float>(r());
    c2->runAction(forever(Sequence::create(Place::create(Vec2(1300, y1)), MoveTo::create(b1, Vec2(-220, y2)),
                                           MoveTo::create(b2, Vec2(1300, y3)))));

    Sprite* c3 = addSprite("Rescue_View_cloud_3.png", kParked);
    const double wait = 2.5 + 1.5 * Random::unitInclusive();
    const double e1 = 19 + 3 * r(), e2 = 19 + 3 * r();
    c3->runAction(Sequence::create(DelayTime::create(wait),
                                   forever(Sequence::create(Place::create(Vec2(1300, 620)),
                                                            MoveTo::create(e1, Vec2(-200, 620)),
                                                            MoveTo::create(e2, Vec2(1300, 590))))));
}

void Rescue_View::Idle() {
    // The tag picks the pair: the first idles until the third rope is cut, the second ones after.
    // Hide_Chain must therefore set the tag before it calls this.
    const bool freed = trapped_->getTag() == kDone;
    IdleQueue::queue(trapped_, 300, freed ? IdleQueue::coin("Idle_2", "Idle_2_EB") : IdleQueue::coin("Idle_1", "Idle_1_EB"),
                     IdleQueue::Start::QueueBehind);
}

void Rescue_View::Hide_Shadow() { mHelper::hideSlot(flyer_, "Shadow"); }

// --- the thumbnails -------------------------------------------------------------

void Rescue_View::lockThumb(int n) {
    thumbs_[n - 1]->setOpacity(kLocked);
    thumbs_[n - 1]->setColor(Color3B::GRAY);
}

void Rescue_View::unlock(int n, double delay) {
    Sprite* t = thumbs_[n - 1];
    // The zero-length tint and fade work as setters that wait, so the thumbnail becomes pickable
    // when the delay is over and not at the call.
    t->runAction(Sequence::create(DelayTime::create(delay), TintTo::create(0, Color3B::WHITE), FadeTo::create(0, kUsable),
                                  CallFunc::create([t] { pulse(t); })));
}

FiniteTimeAction* Rescue_View::toolHome(int n) const {
    // Hide, Place and Show take no time, so the trip lasts 0.2 s, the same wait Hide_Chain gives
    // the thumbnail before it shows again. The tool has to end up shown because pick moves it
    // without making it visible.
    return Sequence::create(MoveTo::create(0.2, kThumbs[n - 1]), Hide::create(), Place::create(kParked), Show::create());
}

void Rescue_View::stopHand() { HintHand::stop(hand_); }

void Rescue_View::stopBlower() {
    if (blowerSoundId_ != 0) audio().stopEffect(blowerSoundId_);
    blowerSoundId_ = 0;
}

// --- touches ---------------------------------------------------------------------

bool Rescue_View::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    // False drops the touch for its whole length. A touch that picks nothing still returns true
    // below, because a tap on the level-done button is judged at its release.
    if (lock_.isBusy()) return false;
    for (int n = 1; n <= 4; ++n) {
        Sprite* t = thumbs_[n - 1];
        if (t->isVisible() && t->getOpacity() == kUsable && t->getBoundingBox().containsPoint(touchPoint_)) {
            pick(n);
            break;
        }
    }
    return true;
}

void Rescue_View::pick(int n) {
    audio().playEffect("Tap.mp3");
    activeTool_ = n;
    Sprite* t = thumbs_[n - 1];
    t->setVisible(false);
    tools_[n - 1]->setPosition(touchPoint_);
    reorderChild(tools_[n - 1], 25);
    // The pulse may be caught at a scale between 0.9 and 1, so it is stopped first and the scale
    // reset after. It does not start again when the tool comes back unused.
    t->stopAllActions();
    t->setScale(1, 1);
    switch (n) {
    case kBlower:
        if (hand_->getTag() != kDone) {
            hand_->setVisible(true);
            hand_->runAction(forever(Sequence::create(MoveTo::create(1.5, Vec2(250, 600)),
                                                      MoveTo::create(1.5, Vec2(700, 300)),
                                                      MoveTo::create(1, Vec2(800, 650)))));
        }
        blowerSoundId_ = audio().playEffect("blower.mp3", true);
        break;
    case kScissors:
        if (cutHints_[cutIndex_ - 1]->getTag() != kCut) cutHints_[cutIndex_ - 1]->setVisible(true);
        break;
    case kChainCutter:
        if (chainHint_->getTag() != kDone) chainHint_->setVisible(true);
        break;
    case kPliers:
        if (ropeHint_->getTag() != kDone) ropeHint_->setVisible(true);
        break;
    }
}

void Rescue_View::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (activeTool_ < kBlower || activeTool_ > kPliers) return;
    Sprite* tool = tools_[activeTool_ - 1];
    // If scissors or pliers are picked while actions of their last cut still run, following the
    // finger would fight those actions, so moves are dropped until they end.
    if ((activeTool_ == kScissors || activeTool_ == kPliers) && tool->getNumberOfRunningActions() > 0) return;
    tool->setPosition(touchPoint_);
    probe_.follow(touchPoint_, kTools[activeTool_ - 1].tip);
    switch (activeTool_) {
    case kBlower:
        blow();
        break;
    case kScissors: {
        ParticleSystem* point = cutHints_[cutIndex_ - 1];
        if (point->getTag() != kCut && probe_.isWithin(point->getPosition(), kScissorsReach)) cut(cutIndex_);
        break;
    }
    case kChainCutter:
        if (chainHint_->getTag() != kDone && probe_.isWithin(chainHint_->getPosition(), kChainReach)) cutChain();
        break;
    case kPliers:
        // The ropes lie at the same point, so the first one without the kCut tag is taken: rope 1,
        // then 2, then 3. Without the break a single move would cut all that are left.
        for (int n = 1; n <= 3; ++n) {
            if (ropes_[n - 1]->getTag() != kCut && probe_.isWithin(ropes_[n - 1]->getPosition(), kPliersReach)) {
                cutRope(n);
                break;
            }
        }
        break;
    }
}

void Rescue_View::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (activeTool_ >= kBlower && activeTool_ <= kPliers) {
        // Let go before the tool was done: it goes back, nothing is lost.
        stopBlower();
        thumbs_[activeTool_ - 1]->setVisible(true);
        tools_[activeTool_ - 1]->setPosition(kParked);
        stopHand();
        activeTool_ = kNoTool;
        for (ParticleSystem* p : cutHints_) p->setVisible(false);
        chainHint_->setVisible(false);
        ropeHint_->setVisible(false);
        return;
    }
    // Reached when no tool is held, which includes the release after a finished cut. The first tap
    // lowers the opacity to 254, so another one during the 0.3 s fade is refused.
    if (touchCancelled() || levelDone_->getOpacity() != kUsable) return;
    if (!levelDone_->getBoundingBox().containsPoint(touchPoint_)) return;
    audio().playEffect("Tap.mp3");
    levelDone_->runAction(
        Sequence::create(ScaleTo::create(0.2, 0.8f), ScaleTo::create(0.2, 1.0f, 1.0f), DelayTime::create(1)));
    levelDone_->setOpacity(kLocked);
    mHelper::showFullScreenAd();
    HintSet = 1;
    Director::getInstance()->replaceScene(TransitionFade::create(0.3, Tree_Jump::createScene(), Color3B::WHITE));
}

// --- the tools -------------------------------------------------------------------

void Rescue_View::blow() {
    // Move events come at no fixed rate, so the 0.1 s delay started below serves as a clock: while
    // it runs this call leaves, and the dust loses at most one step per 0.1 s. Opacity 0 marks the
    // dust as gone.
    if (!probe_.touches(dust_) || dust_->getNumberOfRunningActions() > 0 || dust_->getOpacity() == 0) return;
    if (dust_->getTag() != kDone) {
        dust_->setTag(kDone);
        audio().playEffect("invisible.mp3");
    }
    Size win = Director::getInstance()->getWinSize();
    const Rect middle(win.width / 2 - 150, win.height / 2 - 150, win.width / 2 + 100, win.height / 2 + 100);
    if (probe_.touches(middle) && hand_->isVisible()) {
        stopHand();
        hand_->setTag(kDone);  // it never comes back
    }
    // The dust's opacity is the progress counter. kDustDone must be no smaller than kDustStep - 1,
    // because the result is cut to eight bits: taking 10 from 5 would give 251 and bring the dust
    // back.
    dust_->setOpacity(static_cast<uint8_t>(dust_->getOpacity() - kDustStep));
    dust_->runAction(DelayTime::create(0.1));
    if (dust_->getOpacity() > kDustDone) return;

    // Clearing activeTool_ at the end of this block keeps the coming release from being taken for
    // a tool let go early, so the thumbnail, the parked tool and the sound are put in order here.
    Complete();
    unlock(kScissors, 0);
    lockThumb(kBlower);
    thumbs_[0]->setVisible(true);
    tools_[0]->setPosition(kParked);
    stopBlower();
    dust_->setOpacity(0);
    stopHand();
    hand_->setTag(kDone);
    activeTool_ = kNoTool;
}

void Rescue_View::cut(int k) {
    const Cut& c = kCuts[k - 1];
    ParticleSystem* point = cutHints_[k - 1];
    point->setVisible(false);
    point->setTag(kCut);
    reorderChild(net_[k - 1], 20);

    lock_.hold(Repeat::create(SoundAction::create("Scissor_Cut_4.mp3", 0.4), c.repeats));
    Sprite* scissors = tools_[1];
    scissors->setPosition(c.point + c.toolFrom);
    scissors->setRotation(c.rotation);
    FiniteTimeAction* sweep = c.sweepSeconds > 0 ? static_cast<FiniteTimeAction*>(MoveBy::create(c.sweepSeconds, c.sweep))
                                                 : DelayTime::create(1);
    scissors->runAction(Sequence::create(sweep, RotateTo::create(0, 0), toolHome(kScissors)));

    Sprite* thumb = thumbs_[1];
    // Cuts 1 to 3 bring the thumbnail back usable for the next pick. With the fourth it is locked
    // at once, while still hidden, so it returns grey, and Complete waits for that moment.
    if (k < 4) {
        thumb->runAction(Sequence::create(DelayTime::create(c.thumbBack), Show::create()));
    } else {
        thumb->runAction(
            Sequence::create(DelayTime::create(c.thumbBack), Show::create(), CallFunc::create([this] { Complete(); })));
        unlock(kChainCutter, 1);
        const char* voice = (Random::next() % 2 == 0) ? "Thankyou.mp3" : "relieving.mp3";
        scissors->runAction(Sequence::create(DelayTime::create(1), SoundAction::create(voice, 0.99)));
        lockThumb(kScissors);
    }
    for (int f = 0; f < c.fallCount; ++f) {
        const Fall& fall = c.falls[f];
        Sprite* piece = net_[fall.piece];
        piece->runAction(Sequence::create(DelayTime::create(fall.wait), MoveBy::create(fall.bySeconds, fall.by),
                                          MoveTo::create(0.5, Vec2(kNetAt.x + fall.endX, -300))));
    }
    // Stays at 4 after the last cut, since cutIndex_ - 1 indexes the four hints and a value of 5
    // would read past the end.
    if (k < 4) ++cutIndex_;
    scissors->runAction(frames("Res_Use_2.png", "Res_Use_2_2.png", static_cast<unsigned>(c.repeats)));
    activeTool_ = kNoTool;
}

void Rescue_View::cutChain() {
    // This thumbnail stays hidden until Hide_Chain(10) and the other three are locked at this
    // point, so no tool can be picked during the 2.64 s of the cut, although the lock is not held.
    chainHint_->setTag(kDone);
    chainHint_->setVisible(false);
    trapped_->clearTracks();
    trapped_->addAnimation(0, "Small_Grill_Cut", false);
    trapped_->addAnimation(0, "Small_Grill_Cut", false);
    probe_.placeAt(kParked);
    Sprite* cutter = tools_[2];
    cutter->setPosition(kChainPoint.x, kChainPoint.y - 120);
    audio().playEffect("heavychain.mp3");
    cutter->runAction(Sequence::create(
        Repeat::create(Sequence::create(MoveBy::create(0.66, Vec2(25, -10)), MoveBy::create(0.66, Vec2(-25, 10))), 2),
        CallFunc::create([this] { Hide_Chain(10); })));
    activeTool_ = kNoTool;
}

void Rescue_View::cutRope(int n) {
    Sprite* rope = ropes_[n - 1];
    ropeHint_->setVisible(false);
    Sprite* pliers = tools_[3];
    pliers->setPosition(rope->getPosition() + kPliersAt[n - 1]);
    if (Random::next() % 2 == 0)
        lock_.hold(Sequence::create(DelayTime::create(0.3), SoundAction::create("painful.mp3", 1.49)));
    rope->setTag(kCut);
    lock_.hold(Repeat::create(SoundAction::create("Scissor_Cut_3.mp3", 0.4), 3));
    trapped_->clearTracks();
    trapped_->addAnimation(0, "Small_Grill_Cut", false);
    // Three loops of 0.4 s and the pause make 1.4 s, and Hide_Chain adds 0.2 s before the
    // thumbnail shows, so the pliers can be picked again after 1.6 s. If the voice above was
    // drawn, its 0.3 + 1.49 = 1.79 s on the lock delay that a little more.
    pliers->runAction(Sequence::create(frames("Res_Use_4.png", "Res_Use_4_2.png", 3), DelayTime::create(0.2),
                                       CallFunc::create([this, n] { Hide_Chain(n); })));
    lock_.hold(1.2);
    activeTool_ = kNoTool;
}

void Rescue_View::Hide_Chain(int n) {
    if (n == 10) {
        mHelper::hideSlot(trapped_, "Chain_Up_Part");
        mHelper::hideSlot(trapped_, "Chain");
        Idle();
        Complete();
        tools_[2]->runAction(toolHome(kChainCutter));
        thumbs_[2]->runAction(Sequence::create(DelayTime::create(0.2), Show::create()));
        lockThumb(kChainCutter);
        unlock(kPliers, 0.2);
        return;
    }
    if (n < 1 || n > 3) return;
    tools_[3]->runAction(toolHome(kPliers));
    thumbs_[3]->runAction(Sequence::create(DelayTime::create(0.2), Show::create()));
    char slot[16];
    std::snprintf(slot, sizeof slot, "Rope_%d", n);
    mHelper::hideSlot(trapped_, slot);
    // The third rope ends the pliers' work. The tag is set ahead of the Idle call below, which
    // would otherwise queue the idles of the tied dinosaur once more.
    if (++ropesCut_ == 3) {
        ropeHint_->setTag(kDone);
        Complete();
        trapped_->setTag(kDone);
        lockThumb(kPliers);
    }
    Idle();
    Sprite* rope = ropes_[n - 1];
    rope->setVisible(true);
    rope->runAction(MoveTo::create(0.35, Vec2(rope->getPositionX(), -300)));
}

// --- the end ---------------------------------------------------------------------

void Rescue_View::Complete() {
    // Called once per tool: by blow, by the fourth cut, by the chain and by the third rope. As the
    // tools unlock in that order, the fourth call comes from the pliers.
    ++toolsFinished_;
    CompletionBurst::play(this, "ToolCompleteParticle.plist", CompletionBurst::windowCentre(), 10);
    if (toolsFinished_ != 4) return;

    for (Sprite* s : {thumbs_[0], thumbs_[1], thumbs_[2], thumbs_[3], panelPicture_})
        s->runAction(MoveTo::create(0.5, Vec2(s->getPositionX(), -300)));
    trapped_->setVisible(false);
    flyer_->setVisible(true);
    flyer_->clearTracks();
    flyer_->addAnimation(0, "Fly", false);
    flyer_->addAnimation(0, "Idle", false);
    flyer_->addAnimation(0, "Fly", true);
    // The two holds run side by side. The second lasts 1.33 + 1.33 + 1.77 = 4.43 s, as long as the
    // flyer's 2.66 s wait and 1.77 s climb, so Fly_2 starts with the climb and touches return when
    // GotoNext shows the button. Change one of these numbers and the others have to follow.
    lock_.hold(Sequence::create(DelayTime::create(0.3), SoundAction::create("relieving.mp3", 1.1), DelayTime::create(0.5),
                                SoundAction::create("canfly.mp3", 1.59)));
    lock_.hold(Sequence::create(SoundAction::create("Fly_1.mp3", 1.33), DelayTime::create(1.33),
                                SoundAction::create("Fly_2.mp3", 1.77)));
    flyer_->runAction(Sequence::create(DelayTime::create(2.66), CallFunc::create([this] { Hide_Shadow(); }),
                                       MoveTo::create(1.77, Vec2(flyer_->getPositionX(), 900)),
                                       CallFunc::create([this] { GotoNext(); })));
}

void Rescue_View::GotoNext() {
    levelDone_->runAction(forever(Sequence::create(ScaleTo::create(0.2, 0.8f), ScaleTo::create(0.2, 1.0f))));
    if (panel() && panel()->levelDoneItem) panel()->levelDoneItem->setVisible(false);
}
