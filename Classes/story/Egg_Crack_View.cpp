/*
 * Hatches one of six eggs, tap by tap, from the tables in EggScenery.h. The egg sprite's tag is
 * the state: it holds the number of the picture shown, 1 to 6. The first five taps go through
 * crackTap() to SetEgg(), which raises the tag; the sixth goes to sixthTap() and starts a timed
 * chain through SetBlast(), SetOrder() and GotoPlay() that takes about 6.4 s and needs no more
 * input. The lock drops taps while a crack plays, and the background's opacity closes the egg to
 * touches after the sixth.
 */
#include "Egg_Crack_View.h"

#include <cstdio>
#include <string>

#include "frame/GameRoutes.h"
#include "frame/IdleQueue.h"
#include "frame/Loading_Screen.h"
#include "frame/SharedState.h"
#include "frame/SoundAction.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/transitions/TransitionScene.h"
#include "story/EggScenery.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

constexpr uint8_t kTappable = 255;  // the egg takes taps
constexpr uint8_t kHatching = 254;  // the egg has burst: no more touches
constexpr Vec2 kPiecesStart{511, 274};
constexpr double kHandBack = 3.0;   // the hint hand returns after the latest tap
constexpr double kHandOver = 2.66;  // from the laugh to the care scene
constexpr double kHandOverFade = 0.3;
constexpr double kLoadingFade = 0.2;

std::string format(const char* pattern, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }

Sequence* handPulse() { return Sequence::create(ScaleTo::create(0.15, 1.0f, 0.9f), ScaleTo::create(0.15, 1.0f, 1.0f)); }

// Eggs count from 1 and the tables from 0; the number must be 1 to 6, as nothing is checked here.
const eggs::Hatchling& hatchlingOf(int egg) { return eggs::kHatchlings[egg - 1]; }
const eggs::EggLook& lookOf(int egg) { return eggs::kEggs[egg - 1]; }

} // namespace

Scene* Egg_Crack_View::createScene() { return createSceneWith<Egg_Crack_View>(); }

// Lists the slots by name for each group in the table, because the hatchling borrows a care
// scene's skeleton together with its props. An egg number outside 1 to 6 gives an empty list.
SlotList Egg_Crack_View::hiddenSlots(int egg) {
    SlotList out;
    if (egg < 1 || egg > 6) return out;
    switch (hatchlingOf(egg).hidden) {
    case eggs::HiddenSlots::None:
        break;
    case eggs::HiddenSlots::Wearables:
        out.add("Blazer_5").each(1, 5, {"Goggle_%d", "Cap_%d", "Sleeve_%d", "Dress_%d", "Tail_Wear_%d", "Pant_%d",
                                        "Shoes_Front_%d", "Shoes_Back_%d"});
        break;
    case eggs::HiddenSlots::InjuriesAndStory:
        out.grid("Bandaid_%d_%d", 1, 4, 1, 9);
        out.add({"Grass", "Shell", "Starfish", "Starfish2", "Shell2", "Grass2", "Octopus_Shell"});
        out.range("Dirt_%d", 1, 4);
        out.add({"Fish_Dino_Shadow", "Fish_Dino_Shadow2", "Color_Injury_1", "Color_Injury_2"});
        for (int n = 1; n <= 3; ++n) {
            // The range n to n fills these eight patterns for one bee. Legs and wings take two
            // numbers, so for n = 2 and k = 3 the loop below adds 2_Bee_Leg_3 and 2_Bee_Wing_3.
            out.each(n, n, {"%d_Bee_Body", "%d_Bee_Face", "%d_Bee_Eye_Left", "%d_Bee_Eye_Right", "%d_Bee_Eyeball_Left",
                            "%d_Bee_Eyeball_Right", "%d_Bee_Mouth", "%d_Bee_Shadow"});
            for (int k = 1; k <= 3; ++k)
                out.add(SlotList::name("%d_Bee_Leg_%d", n, k)).add(SlotList::name("%d_Bee_Wing_%d", n, k));
        }
        out.add({"Eyewhite_Injured_Right", "Eyewhite_Injured_Left"});
        out.range("Bandaid_Blood_%d", 1, 4);
        // With i + 5 the plain numbers run from 1 to 10, while the glass slots stop at 5.
        for (int i = 1; i <= 5; ++i)
            out.add(SlotList::name("%d", i))
                .add(SlotList::name("%d", i + 5))
                .add(SlotList::name("Glass_%d", i))
                .add(SlotList::name("Glass_Blood_%d", i));
        out.add({"Dressing_Roll_1", "Dressing_Roll_2", "Dressing_Roll_3", "Shadow_Leg_Back_1", "Shadow_Leg_Back_2",
                 "Shadow_Leg_Front_1", "Shadow_Leg_Front_2", "Shadow_Dino"});
        break;
    case eggs::HiddenSlots::Shadows:
        out.add({"Shadow_Body", "Shadow_Leg_1", "Shadow_Leg_2", "Shadow_Leg_3"});
        break;
    case eggs::HiddenSlots::Bath:
        out.add({"Water_Up", "Water_Blank", "Water_Line_Shadow"});
        out.range("Soap_Dirt_%d", 1, 96);
        out.each(1, 8, {"Water_Line_%d", "Shampoo_Dirt_%d"});
        out.range("Shampoo_Dirt_%d", 9, 13);
        out.range("Hair_Dryer_Dirt_%d", 1, 5);
        break;
    }
    return out;
}

Egg_Crack_View::~Egg_Crack_View() = default;

bool Egg_Crack_View::setUpScene() {
    if (ImageNo < 1 || ImageNo > 6) {
        // No egg to hatch: rather than half a landscape, the child goes back
        // as soon as this scene is up.
        log("Egg_Crack_View: ImageNo %d names no egg; back to the loading screen", ImageNo);
        scheduleOnce([this](double) { leaveToLoadingScreen(kLoadingFade); }, 0, "leave");
        skipListeners();
        return true;
    }
    // A copy of the number just checked: the later steps index the tables with egg_ and do not
    // read ImageNo again.
    egg_ = ImageNo;

    embedOverlay(20);

    // sixthTap() and SetBlast() zoom and shake this layer, which carries the egg and the
    // hatchling; what hangs on the scene layer stays still.
    root_ = Layer::create();
    addChild(root_);

    buildScenery();

    // The wobble pauses the same drawn time in every cycle.
    double pause = 0.6 + 0.6 * Random::unitInclusive();
    // Each RotateTo returns to exactly 0, so the tilt cannot build up. The swings take 3.6 s and
    // the pause adds 0.6 to 1.2 s. The egg's anchor is at its foot, so it rocks on the nest.
    eggSprite_->runAction(forever(Sequence::create(RotateBy::create(0.7, -8), RotateTo::create(0.7, 0),
                                                   RotateBy::create(0.7, 8), RotateTo::create(0.7, 0),
                                                   RotateBy::create(0.4, 4), RotateTo::create(0.4, 0),
                                                   DelayTime::create(pause))));

    hand_ = addSprite("Inidication_hand.png", {eggSprite_->getPositionX(), eggSprite_->getPositionY() + 120}, 10);
    hand_->runAction(forever(handPulse()));

    mHelper::printAllAnimation(hatchling_);
    return true;
}

// Turns the egg's landscape rows into nodes, in table order, since nodes of equal z are drawn in
// the order they are added. Pieces that later steps move or hide are kept in members. Not every
// landscape has all of them: egg 3 has no front nest, and only egg 5 has a stone back and water,
// which is why those pointers are tested before use.
void Egg_Crack_View::buildScenery() {
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width;
    const float sx = SCALE_RATIO_X(), sy = SCALE_RATIO_Y();
    const eggs::EggLook& look = lookOf(egg_);
    int clouds = 0;

    auto place = [&](Node* n, const eggs::Scenery& row) {
        scenery::place(n, row.picture());
        if (row.onSceneLayer) addChild(n, row.z);
        else root_->addChild(n, row.z);
    };
    auto sprite = [&](const eggs::Scenery& row) { return addPicture(row.picture(), row.onSceneLayer ? this : root_); };
    auto skeleton = [&](const eggs::Scenery& row) {
        std::string base = row.file;
        SkeletonAnimation* s = mHelper::createAnimation(base + ".json", base + ".atlas", 1);
        place(s, row);
        s->setAnimation(0, "Idle", true);
        return s;
    };

    const eggs::Landscape& land = eggs::kLandscapes[egg_ - 1];
    for (size_t i = 0; i < land.count; ++i) {
        const eggs::Scenery& row = land.rows[i];
        switch (row.part) {
        case eggs::Part::Sky:
            sky_ = addPicture(eggs::sky(row.file), root_);
            break;
        case eggs::Part::Cloud: {
            if (clouds >= 3) break;
            const eggs::CloudRoute& r = eggs::kCloudRoutes[clouds];
            Sprite* c = addSprite(row.file, {r.start.x, r.start.y}, 0, root_);
            // From the second round on, the first leg starts at back, not at start: the second
            // cloud sets out from x 1350 but then drifts between -200 and 1300.
            c->runAction(forever(Sequence::create(MoveTo::create(r.legA, Vec2(r.to.x, r.to.y)),
                                                  MoveTo::create(r.legB, Vec2(r.back.x, r.back.y)))));
            clouds_[clouds++] = c;
            break;
        }
        case eggs::Part::Background:
            background_ = addPicture(scenery::fullScreen(row.file), root_);
            // Each landscape needs its Background row, as the lock and the touch handlers work on
            // this sprite.
            lock_ = BusyLock(background_);
            break;
        case eggs::Part::Picture:
            sprite(row);
            break;
        case eggs::Part::Smoke: {
            ParticleSystem* p = ParticleSystem::create(row.file);
            // Only the fixed part of each coordinate is read here, so a smoke row must not use
            // window or picture shares.
            p->setPosition(row.x.add, row.y.add);
            root_->addChild(p, row.z);
            break;
        }
        case eggs::Part::Tree: {
            SkeletonAnimation* tree = skeleton(row);
            if (row.hideGroundSlots)
                for (const char* slot : {"stone", "front grass", "back grass"}) mHelper::hideSlot(tree, slot);
            break;
        }
        case eggs::Part::Nest:
            nest_ = sprite(row);
            break;
        case eggs::Part::FrontNest:
            frontNest_ = sprite(row);
            break;
        case eggs::Part::BackShell:
            backShell_ = sprite(row);
            break;
        case eggs::Part::StoneBack:
            stoneBack_ = sprite(row);
            break;
        case eggs::Part::Water:
            water_ = skeleton(row);
            break;
        case eggs::Part::Hatchling:
            makeHatchling();
            break;
        case eggs::Part::Egg:
            eggSprite_ = Sprite::create(format(look.picture, 1));
            eggSprite_->setAnchorPoint(Vec2(0.5f, 0));
            eggSprite_->setPosition(look.x.win * W + look.x.add, look.y);
            // The tag names the picture on show, and onTouchEnded() picks the next step by it.
            eggSprite_->setTag(1);
            if (look.stretched) eggSprite_->setScale(sx, sy);
            root_->addChild(eggSprite_);
            break;
        case eggs::Part::Pieces:
            for (int k = 0; k < 3; ++k) {
                pieces_[k] = addSprite(format(look.piece, k + 1), kPiecesStart, 0, root_);
                pieces_[k]->setVisible(false);
            }
            break;
        }
    }
}

// Makes the hatchling small, invisible and at its waiting place; SetBlast() shows and grows it. In
// the tables its row comes before the egg's, so the egg is drawn over it.
void Egg_Crack_View::makeHatchling() {
    const eggs::Hatchling& h = hatchlingOf(egg_);
    hatchling_ = mHelper::createAnimation(h.json, h.atlas, 1);
    if (h.logsAnimationsWhenMade) mHelper::printAllAnimation(hatchling_);
    hatchling_->setPosition(h.start.x, h.start.y);
    hatchling_->setScale(h.startScale.x, h.startScale.y);
    hatchling_->setVisible(false);
    root_->addChild(hatchling_);
    hiddenSlots(egg_).hideOn(hatchling_);
    if (h.idleAtStart) hatchling_->setAnimation(0, "Idle", true);
}

// Shows the hand again after the delay and keeps it pulsing. The hand's earlier actions must be
// stopped first, as onTouchEnded() does; that also cancels a return still waiting from the tap
// before.
void Egg_Crack_View::startHandPulse(double delay) {
    hand_->runAction(Sequence::create(DelayTime::create(delay), Show::create(), forever(handPulse())));
}

bool Egg_Crack_View::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    return background_ && background_->getOpacity() == kTappable;
}

void Egg_Crack_View::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

// A touch the platform cancels is no tap: the egg stays as it is.
void Egg_Crack_View::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (touchCancelled()) return;
    if (!eggSprite_ || background_->getOpacity() != kTappable) return;
    if (!eggSprite_->getBoundingBox().containsPoint(touchPoint_) || !eggSprite_->isVisible()) return;
    // The tag rises only when the crack lands, so a tap during the lock is dropped; otherwise the
    // same picture could be answered twice.
    if (lock_.isBusy()) return;

    hand_->stopAllActions();
    hand_->setVisible(false);
    int c = eggSprite_->getTag();
    log("Egg_Front %d", c);
    if (c <= 5) crackTap(c);
    else sixthTap();
}

void Egg_Crack_View::crackTap(int c) {
    if (c <= 4) audio().playEffect("Open.mp3");
    startHandPulse(kHandBack);
    auto crack = CallFunc::create([this] { SetEgg(); });
    if (c <= 4) {
        // The movement before the crack takes 0.1 + 0.25 + 0.12 = 0.47 s, so the lock covers the
        // whole wait for the new tag.
        lock_.hold(0.47);
        audio().playEffect(c == 4 ? "Cracking2.mp3" : "Cracking1.mp3");
        eggSprite_->runAction(Sequence::create(ScaleTo::create(0.1, 1.1f), ScaleTo::create(0.25, 1.0f, 1.0f),
                                               JumpBy::create(0.12, Vec2(0, 0), 20, 1), crack));
        // Runs beside the sequence above: the high jump fills the 0.35 s of scaling, and the low
        // hop of 20 follows as it lands.
        eggSprite_->runAction(JumpBy::create(0.35, Vec2(0, 0), 80, 1));
    } else {
        audio().playEffect("Cracking2.mp3");
        // There is no second hop here: the crack comes after 0.35 s, within the 0.45 s lock.
        eggSprite_->runAction(Sequence::create(ScaleTo::create(0.1, 1.1f), ScaleTo::create(0.25, 1.0f), crack));
        eggSprite_->runAction(JumpBy::create(0.35, Vec2(0, 0), 80, 1));
        lock_.hold(0.45);
    }
}

// Moves on to the next picture. After the fourth tap c is 5: the hatchling rises by 15, the first
// piece flies off and picture 5 appears. After the fifth, c is 6, with another 15 and the second
// piece. The sixth tap does not come here, so the tag stays at 6.
void Egg_Crack_View::SetEgg() {
    const eggs::EggLook& look = lookOf(egg_);
    int c = eggSprite_->getTag() + 1;
    eggSprite_->setTag(c);
    if (c >= 5) hatchling_->setPositionY(hatchling_->getPositionY() + 15);
    if (c == 5 || c == 6) {
        Sprite* piece = pieces_[c - 5];
        const eggs::Point to = c == 5 ? look.piece1To : look.piece2To;
        piece->setVisible(true);
        auto jump = JumpTo::create(look.flight, Vec2(to.x, to.y), 50, 1);
        auto spin = RotateBy::create(look.flight, 360);
        if (look.piecesGrow) {
            piece->setScale(0.75f);
            piece->runAction(Spawn::create(jump, spin, ScaleTo::create(look.flight, 1.0f, 1.0f)));
        } else {
            piece->runAction(Spawn::create(jump, spin));
        }
    }
    if (c <= 6) eggSprite_->setTexture(format(look.picture, c));
}

// Builds up light and zoom for 1.3 s, then lets SetBlast() burst the egg from the end of the zoom
// on root_.
void Egg_Crack_View::sixthTap() {
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    const eggs::EggLook& look = lookOf(egg_);

    eggSprite_->runAction(ScaleTo::create(2, 1.0f, 1.0f));
    if (frontNest_) frontNest_->runAction(ScaleTo::create(2, 1.0f, 1.0f));
    if (stoneBack_) stoneBack_->runAction(ScaleTo::create(2, 1.0f, 1.0f));
    lock_.hold(3);
    if (nest_) nest_->runAction(ScaleTo::create(2, 1.0f, 1.0f));

    audio().playEffect("Cracking1.mp3");

    Sprite* rays = Sprite::create("Inv_Rays.png");
    rays->runAction(ScaleTo::create(1, 2.0f));
    Size es = eggSprite_->getContentSize();
    rays->setPosition(es.width / 2, es.height / 2);
    // As a child of the egg with z -1 the rays are drawn behind it, take their place from its
    // picture size and vanish when SetBlast() hides it.
    eggSprite_->addChild(rays, -1);
    rays->runAction(forever(RotateBy::create(3, 365)));

    root_->runAction(Sequence::create(ScaleTo::create(1.3, 1.25f), CallFunc::create([this] { SetBlast(); })));

    Sprite* light = Sprite::create("Dino_Light.png");
    light->setPosition(W / 2, H / 2 - 100);
    light->setOpacity(10);
    root_->addChild(light);
    light->runAction(FadeTo::create(4, 200));

    Sprite* rays2 = Sprite::create("Yello_Rays.png");
    rays2->setPosition(W / 2, H / 2);
    rays2->setOpacity(10);
    root_->addChild(rays2);
    rays2->runAction(FadeTo::create(4, 200));

    // One step below full opacity is hardly visible, but onTouchBegan() and onTouchEnded() now
    // refuse touches.
    background_->setOpacity(kHatching);

    auto bob = [](float dy) { return MoveBy::create(0.15, Vec2(0, dy)); };
    // Each bob undoes the one before, and the final MoveTo sets the layer back to the origin. This
    // lasts 1.5 s, so its end overlaps the first 0.2 s of the shake in SetBlast().
    root_->runAction(Sequence::create(DelayTime::create(0), MoveBy::create(0.1, Vec2(0, 10)),
                                      MoveBy::create(0.1, Vec2(0, -10)),
                                      Repeat::create(Sequence::create(bob(15), bob(-15), bob(15), bob(-15)), 2),
                                      MoveTo::create(0.1, Vec2(0, 0))));

    // Both lights shrink onto the spot where the hatchling will land.
    const Vec2 to(look.lightsTo.x, look.lightsTo.y);
    for (Sprite* s : {rays2, light}) {
        auto shrink = Spawn::create(ScaleTo::create(0.8, 0.35f), MoveTo::create(0.8, to));
        // Way A is over after 3.7 s, when the 4 s fade to 200 started above is still running; Hide
        // keeps the light from showing again.
        if (look.lights == eggs::Lights::A)
            s->runAction(Sequence::create(DelayTime::create(1), ScaleTo::create(0.2, 1.3f), DelayTime::create(0.5),
                                          shrink, DelayTime::create(0.4), FadeTo::create(0.8, 0), Hide::create()));
        else
            s->runAction(Sequence::create(DelayTime::create(1), ScaleTo::create(0.2, 1.3f), DelayTime::create(1),
                                          shrink, DelayTime::create(0.2), FadeTo::create(0.8, 0)));
    }
}

// Swaps egg, nest and shell for the hatchling amid the flash and the blast, then leaves 2.4 s for
// the landing before SetOrder().
void Egg_Crack_View::SetBlast() {
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    const eggs::Hatchling& h = hatchlingOf(egg_);

    audio().playEffect((Random::next() & 1u) ? "Egg_Break2.mp3" : "Egg_Break.mp3");
    lock_.hold(Sequence::create(DelayTime::create(0.35),
                                            SoundAction::create(format("Dino%d.mp3", egg_), 1.1),
                                            SoundAction::create("Dino.mp3", 1.1)));

    ParticleSystem* blast = ParticleSystem::create("Egg_Blast.plist");
    blast->setAutoRemoveOnFinish(true);
    blast->setPosition(eggSprite_->getPositionX(), eggSprite_->getPositionY() + 250);
    root_->addChild(blast, 30);

    Sprite* flash = Sprite::create("Yello_Full.png");
    flash->setPosition(W / 2, H / 2 - 60);
    root_->addChild(flash);
    flash->runAction(Sequence::create(DelayTime::create(0.1), ScaleTo::create(0.2, 1.3f), DelayTime::create(1),
                                      FadeTo::create(1.2, 0)));

    hatchling_->runAction(Sequence::create(DelayTime::create(2.4), CallFunc::create([this] { SetOrder(); })));

    Node* burst[] = {eggSprite_, backShell_, nest_, frontNest_, pieces_[0], pieces_[1], pieces_[2]};
    for (Node* n : burst)
        if (n) n->runAction(Sequence::create(DelayTime::create(0), Hide::create()));

    auto shake = [](float dx, float dy) { return MoveBy::create(0.1, Vec2(dx, dy)); };
    // The four shakes add up to zero, (20, 25) against (-20, -25) and (-20, -15) against (20, 15),
    // and MoveTo clears what the earlier bobbing left over.
    root_->runAction(Sequence::create(
        Repeat::create(Sequence::create(shake(20, 25), shake(-20, -25), shake(-20, -15), shake(20, 15)), 2),
        MoveTo::create(0.1, Vec2(0, 0))));
    root_->runAction(ScaleTo::create(1.5, 1.0f, 1.0f));

    hatchling_->clearTracks();
    hatchling_->setAnimation(0, "Idle", true);

    if (stoneBack_) stoneBack_->setVisible(false);
    if (water_) water_->setVisible(true);

    // Growing and jumping are two actions over the same 0.4 s. A mirrored hatchling has a negative
    // x in both scales, as egg 5 from -0.42 to -1.2; a change of sign would turn it round while it
    // grows.
    hatchling_->runAction(Sequence::create(DelayTime::create(0), Show::create(), DelayTime::create(0),
                                           ScaleTo::create(0.4, h.finalScale.x, h.finalScale.y)));
    hatchling_->runAction(
        Sequence::create(DelayTime::create(0), JumpTo::create(0.4, Vec2(h.landing.x, h.landing.y), 80, 1)));
}

void Egg_Crack_View::SetOrder() {
    const eggs::Hatchling& h = hatchlingOf(egg_);
    // A z of 3 lifts it over the scenery and lights at 0 but keeps it under the lake's water at 4.
    root_->reorderChild(hatchling_, 3);
    hatchling_->clearTracks();
    hatchling_->addAnimation(0, h.greeting, false);
    hatchling_->addAnimation(0, h.greeting, false);
    hatchling_->runAction(Repeat::create(SoundAction::create(h.laugh, h.laughSeconds), h.laughTimes));
    IdleQueue::queue(hatchling_, 200, IdleQueue::oneInThree(), IdleQueue::Start::QueueBehind);
    // Two laughs of 1.33 s make 2.66, so the scene changes as the laughter ends; egg 5 laughs
    // once, for 1.34 s.
    scheduleOnce([this](double) { GotoPlay(); }, kHandOver, "GotoPlay");
}

void Egg_Crack_View::GotoPlay() {
    if (egg_ < 1 || egg_ > 6) return;
    // Only egg 4 leads to Injury_View. From 0 the count goes to 1, then 2, and from there
    // alternates between 1 and 2.
    if (egg_ == 4) {
        // The doctor scene picks its own first tool set; this only keeps count.
        ToolSet = ToolSet < 2 ? ToolSet + 1 : 1;
        log("ToolSet %d....", ToolSet);
    }
    SceneFactory care = gameScene(hatchlingOf(egg_).careScene);
    if (!care) {
        // Not built yet (gameScene has said so): back to the list, not a dead end.
        leaveToLoadingScreen(kHandOverFade);
        return;
    }
    Director::getInstance()->replaceScene(TransitionFade::create(kHandOverFade, care(), Color3B::WHITE));
}

// The shared way out for a bad egg number and for a care scene that cannot be made.
void Egg_Crack_View::leaveToLoadingScreen(double fade) {
    Director::getInstance()->replaceScene(TransitionFade::create(fade, Loading_Screen::createScene(), Color3B::WHITE));
}
