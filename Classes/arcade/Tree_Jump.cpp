/*
 * Plays an endless climb: a tap chooses a side, and jump() sends the dinosaur and a probe to the
 * next row while the tree layer scrolls down one row. When the flight ends, Check() tests the
 * probe against that row's visible branches; a miss leads to fall() and the end of the round, a
 * landing hands the touched items to take(). Each jump also adds a trunk pair and a branch row, so
 * the tree grows as fast as it is climbed. Rows are found by number, two per row, and branch and
 * item kinds are carried in the sprites' opacity.
 */
#include "Tree_Jump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frame/CompletionBurst.h"
#include "frame/IdleQueue.h"
#include "frame/PraiseVoice.h"
#include "frame/SharedState.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;
using namespace treejump;

namespace {

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }

// Sets the scale outright, replacing whatever the node had. heightOf reads the scaled box, so a
// piece has to be stretched before it is measured.
void stretch(Node* n) { n->setScale(SCALE_RATIO_X(), SCALE_RATIO_Y()); }

float heightOf(const Node* n) { return n->getBoundingBox().size.height; }

}  // namespace

Tree_Jump::~Tree_Jump() = default;

Scene* Tree_Jump::createScene() { return createSceneWith<Tree_Jump>(); }

void Tree_Jump::buildPlay() {
    Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;

    treeLayer_ = Layer::create();
    addChild(treeLayer_, 0);

    // The ground piece (opacity 255 until the first jump) and the first upper piece.
    firstBackground_ = addSprite("Jump_bg_1.png", Vec2(W / 2, 0), 0, treeLayer_);
    Sprite* upper = addSprite("Jump_bg_2.png", Vec2(W / 2, H), 0, treeLayer_);
    for (Sprite* s : {firstBackground_, upper}) {
        s->setAnchorPoint(Vec2(0.5f, 0));
        stretch(s);
    }
    firstBackground_->setOpacity(255);
    // Only the upper pieces go on this list; AddTree stacks on its last entry, so it must not be
    // empty by then.
    backgrounds_.push_back(upper);

    // Three clouds drifting across and back for ever; each wait is drawn once.
    Sprite* c1 = addSprite("Care_Cloud_1.png", Vec2(-300, 700), 0, treeLayer_);
    c1->setScale(0.7f);
    // The clouds' endless actions run on the clouds themselves. On the tree layer they would block
    // playTouch for good.
    c1->runAction(forever(Sequence::create(MoveTo::create(20, Vec2(1000, 700)), MoveTo::create(20, Vec2(-300, 700)))));
    Sprite* c2 = addSprite("Care_Cloud_2.png", Vec2(1300, 650), 0, treeLayer_);
    c2->setScale(0.6f);
    const double wait2 = 0.5 + 0.5 * Random::unitFloat();
    c2->runAction(forever(Sequence::create(MoveTo::create(24, Vec2(-300, 650)), MoveTo::create(24, Vec2(1300, 650)),
                                           DelayTime::create(wait2))));
    Sprite* c3 = addSprite("Care_Cloud_1.png", Vec2(1300, 440), 0, treeLayer_);
    c3->setScale(0.5f);
    const double wait3 = 0.5 + 0.5 * Random::unitFloat();
    c3->runAction(forever(Sequence::create(MoveTo::create(27, Vec2(-300, 440)), MoveTo::create(27, Vec2(1300, 440)),
                                           DelayTime::create(wait3))));

    trampoline_ = mHelper::createAnimation("Trampoline.json", "Trampoline.atlas", 1);
    trampoline_->setPosition(W / 2, -20);
    stretch(trampoline_);
    treeLayer_->addChild(trampoline_, 20);

    dino_ = mHelper::createAnimation("Trampoline_Dino.json", "Trampoline_Dino.atlas", 1);
    dino_->setPosition(W / 2 + kDinoHome.x, kDinoHome.y);
    mHelper::hideSlot(dino_, "Shadow");
    dino_->setScale(-SCALE_RATIO_X(), SCALE_RATIO_Y());
    treeLayer_->addChild(dino_, 20);
    dino_->setAnimation(0, "Idle", true);
    mHelper::printAllAnimation(dino_);

    probe_ = Probe::add(treeLayer_, Vec2(W / 2 + kProbeHome.x, kProbeHome.y), 20);
    stretch(probe_.sprite());

    TrunkPair first{addSprite("Fly_Jump_tree_1.png", Vec2(kRightTrunkX, kFirstTrunkY), 5, treeLayer_),
                    addSprite("Fly_Jump_tree_1.png", Vec2(kLeftTrunkX, kFirstTrunkY), 5, treeLayer_)};
    stretch(first.right);
    stretch(first.left);
    trunk_.push_back(first);

    AddTree();
    AddTree();
    // Gives the first jumps their targets. Later each jump uses up one row and adds one.
    for (int i = 0; i < kRowsAtSetUp; ++i) AddBranch();
}

// --- the tree ------------------------------------------------------------------

void Tree_Jump::AddTree() {
    Sprite* highestBackground = backgrounds_.back();
    log("Tree_Tag %d %f", trunkTag_, highestBackground->getPositionY());
    // The counter's parity alternates the trunk pictures and adds a background piece on every
    // other call only.
    const bool odd = (trunkTag_ & 1) != 0;
    if (odd) {
        Sprite* piece = addSprite("Jump_bg_2.png",
                                  Vec2(highestBackground->getPositionX(),
                                       highestBackground->getPositionY() + heightOf(highestBackground)),
                                  0, treeLayer_);
        piece->setAnchorPoint(Vec2(0.5f, 0));
        stretch(piece);
        ++backgroundTag_;
        backgrounds_.push_back(piece);
    }

    // A reference into trunk_: it must not be used after the push_back below, which may move the
    // elements.
    const TrunkPair& highest = trunk_.back();
    const char* picture = odd ? "Fly_Jump_tree_2.png" : "Fly_Jump_tree_1.png";
    TrunkPair pair{addSprite(picture, Vec2(kRightTrunkX, 0), 5, treeLayer_),
                   addSprite(picture, Vec2(kLeftTrunkX, 0), 5, treeLayer_)};
    stretch(pair.right);
    stretch(pair.left);
    // Trunk pieces are placed by their centres, so half of each height separates them: two pieces
    // 400 high, the lower at 691, put the new one at 1091. The height is known only after
    // stretching, hence the provisional y of 0.
    const float y = highest.right->getPositionY() + heightOf(highest.right) / 2 + heightOf(pair.right) / 2;
    pair.right->setPositionY(y);
    pair.left->setPositionY(y);
    ++trunkTag_;
    trunk_.push_back(pair);
    log("Tree_Layer->getChildByTag(Tree_Tag)->getPositionY() %f", y);
}

void Tree_Jump::AddBranch() {
    // The kind r picks the picture and is the same for both sides, so the right branch's opacity
    // tells it even when that branch is hidden.
    const uint32_t r = Random::next() % 3;
    char picture[32];
    std::snprintf(picture, sizeof picture, "Jump_Branch-%u.png", r + 1);

    Row row;
    row.right = addSprite(picture, Vec2(kRightBranchX, rowY_), 10, treeLayer_);
    row.right->setOpacity(static_cast<uint8_t>(kRightKind - r));
    stretch(row.right);
    ++branchTag_;
    log("1 OR 2 %d", row.right->getOpacity());
    row.left = addSprite(picture, Vec2(kLeftBranchX, rowY_), 10, treeLayer_);
    row.left->setOpacity(static_cast<uint8_t>(kLeftKind - r));
    row.left->setFlippedX(true);
    stretch(row.left);
    ++branchTag_;

    // Together with the next draw this shows both branches half of the time and either one alone a
    // quarter of the time each; at least one is visible.
    if (Random::next() & 1u) row.left->setVisible(false);
    else row.right->setVisible(false);
    if (Random::next() & 1u) {
        row.right->setVisible(true);
        row.left->setVisible(true);
    }

    // The item test wraps in 32 bits, as the draw itself does.
    const uint32_t v = Random::next();
    // The sum is odd when v % 5 is 1 or 3, so two rows in five go on to the item draw. For v = 8:
    // 8 + 1 = 9, odd.
    if (((v + v / 5u) & 1u) != 0) {
        const uint32_t m = Random::next() % 6;
        uint32_t j = m + 1;
        // From 80 points on, two more of the six outcomes become bombs: three bombs, one gift, one
        // clock and one empty, instead of two gifts, one clock, one bomb and two empty.
        if ((m == 0 || m == 5) && score() >= 80) j = 3;
        const ItemPlace* places = nullptr;
        uint8_t kind = kGift;
        const char* file = nullptr;
        if (j == 1 || j == 5) {
            places = kGiftPlaces;
            file = "Jump_gift.png";
        } else if (j == 2 && targetTag_ >= kClocksFromTarget) {
            // Targets go up by two from 701, so the first row that can get a clock is the one
            // added during the fifth jump, when the target becomes 711.
            places = kClockPlaces;
            file = "Jump_time.png";
            kind = kClock;
        } else if (j == 3 && score() >= 30) {
            places = kBombPlaces;
            file = "Jump_Bomb.png";
            kind = kBomb;
        }
        if (places) {
            const ItemPlace& place = places[r];
            // With both branches shown the item goes to the right; the left gets it only when it
            // stands alone. This has to be read before a bomb shows both branches below.
            const bool onRight = row.right->isVisible();
            const Vec2 offset = onRight ? place.right : place.left;
            if (kind == kClock && onRight) log("Branch %d", row.right->getOpacity());
            Sprite* item = addSprite(file, Vec2(offset.x, rowY_ + offset.y), 15, treeLayer_);
            item->setRotation(onRight ? place.rightRotation : place.leftRotation);
            item->setOpacity(kind);
            ++itemTag_;
            // A bomb's row always offers the other branch as a way around it.
            if (kind == kBomb) {
                row.right->setVisible(true);
                row.left->setVisible(true);
            }
            row.item = item;
            items_.push_back(item);
        }
    }
    // Check() finds a row from its number by position, so rows must be added in order and none may
    // be removed.
    rows_.push_back(row);
    rowY_ += kRowStep;
}

// --- the jump -------------------------------------------------------------------

void Tree_Jump::playTouch(const Vec2& p) {
    // The layer moves for the whole flight and during a fall, so its running action serves as the
    // lock against a second jump.
    if (treeLayer_->getNumberOfRunningActions() > 0) return;
    const float W = Director::getInstance()->getWinSize().width;
    jump(p.x >= W / 2 ? kRight : kLeft);
}

// Flight time grows with the distance: 0.15 s per 100 units, less 0.15 s when crossing over.
// Straight up by 270 takes 0.405 s; from the right landing to the left side, 500 across and 270
// up, the distance is about 568 and the flight about 0.70 s.
void Tree_Jump::jump(const Side& side) {
    audio().playEffect("Tap.mp3");
    if (firstBackground_->getOpacity() == 255) {
        firstBackground_->setOpacity(254);
        trampoline_->clearTracks();
        trampoline_->setAnimation(0, "Tap_2", false);
        trampoline_->addAnimation(0, "Idle", true);
    }
    dino_->clearTracks();
    dino_->setAnimation(0, "Fly_2", true);
    AddTree();
    stopJumpSound();  // a flight sound still going (a tap while ending) never piles up
    jumpSoundId_ = audio().playEffect("Fly_1.mp3", true);

    const int tag = targetTag_;
    const Row& target = rows_[targetRow()];
    const float rowY = target.right->getPositionY();
    // The probe arrives after 0.3 s and must be there before Check() runs at the end of the
    // flight; shorter flights would test it on its way.
    probe_.sprite()->runAction(JumpTo::create(0.3, Vec2(side.probeX, rowY), 50, 1));

    const float w = dino_->getPosition().distance(Vec2(side.aimX, rowY));
    log("Dist Tap %f", w);
    const double F = 0.15 * w / 100;
    const double H = std::max(0.0, F - 0.15);
    const float landingY = rowY - (target.right->getOpacity() == kRightKind - 2 ? kStandBelowThin : kStandBelow);
    const Vec2 landing(side.landingX, landingY);

    // The number is captured by value because targetTag_ already points to the next row when the
    // check runs.
    auto check = CallFunc::create([this, tag] { Check(tag); });
    double D;
    if (std::abs(dino_->getPositionX() - side.landingX) > 1) {
        // The arc has no travel of its own; the straight MoveTo started beside it carries the
        // dinosaur across.
        dino_->runAction(Sequence::create(JumpBy::create(H, Vec2(0, 0), 120, 1), check));
        dino_->runAction(MoveTo::create(H, landing));
        D = H;
    } else {
        dino_->runAction(Sequence::create(JumpTo::create(F, landing, 80, 1), check));
        D = F;
    }
    dino_->runAction(Sequence::create(DelayTime::create(D), EaseBackOut::create(ScaleTo::create(0, side.facing, 1))));
    // Scrolling by one row step over the same time D brings every target row to the same height on
    // the screen.
    treeLayer_->runAction(MoveTo::create(D, Vec2(0, treeLayer_->getPositionY() - kRowStep)));

    // Comes before AddBranch, which reads it for the clock test. The reference target must not be
    // used after that call, since rows_ may move its elements.
    targetTag_ += 2;
    AddBranch();
}

// An id of 0 means that no flight sound is playing, so repeated calls do nothing. The sound loops
// and stops only through here.
void Tree_Jump::stopJumpSound() {
    if (jumpSoundId_ == 0) return;
    audio().stopEffect(jumpSoundId_);
    jumpSoundId_ = 0;
}

void Tree_Jump::Idel() {
    IdleQueue::queue(dino_, 300, IdleQueue::coin("Idle", "Idle_EB"), IdleQueue::Start::ClearFirst);
}

void Tree_Jump::Check(int tag) {
    Idel();
    stopJumpSound();
    log("%d  Come", tag);

    // 701 gives row 0, 703 row 1, 711 row 5.
    const size_t index = static_cast<size_t>(tag - kFirstTarget) / 2;
    if (tag < kFirstTarget || index >= rows_.size()) return;
    const Row& row = rows_[index];
    bool landed = false;
    // A hidden branch still has its sprite and box, so visibility has to be tested as well as
    // touch.
    for (Sprite* branch : {row.right, row.left})
        if (branch->isVisible() && probe_.touches(branch)) landed = true;
    if (!landed) {
        fall();
        return;
    }
    log("If  Come");
    // Taken items stay on the list; their opacity of 0 sends them to the default case in take().
    for (Sprite* item : items_)
        if (probe_.touches(item)) take(item);
}

void Tree_Jump::take(Sprite* item) {
    const Vec2 at = item->getPosition();
    switch (item->getOpacity()) {
    case kGift:
        audio().playEffect("Memmory_Right.mp3");
        item->setOpacity(kTaken);
        CompletionBurst::play(treeLayer_, "ToolCompleteParticle.plist", at, 10, nullptr);
        floatPoints("+20", at);
        addScore(kGiftPoints);
        PraiseVoice::maybe(PraiseVoice::half);
        break;
    case kClock:
        PraiseVoice::maybe(PraiseVoice::half);
        audio().playEffect("Time_get.mp3");
        item->setOpacity(kTaken);
        floatPoints("+5", at);
        addTime(kClockSeconds);
        break;
    case kBomb: {
        audio().playEffect("Bomb_Blast.mp3");
        ParticleSystem* blast = ParticleSystem::create("Boom_Blast.plist");
        blast->setAutoRemoveOnFinish(true);
        blast->setPosition(at);
        treeLayer_->addChild(blast, 30);
        audio().playEffect((Random::next() & 1u) ? "careful.mp3" : "No.mp3");
        item->setOpacity(kTaken);
        // Decided before the score changes, for label and cost alike: 20 points drop to 0, while
        // 15 stay 15 and show no label.
        const bool costs = score() > 19;
        if (costs) floatPoints("-20", at);
        addScore(costs ? -kBombPoints : 0);
        break;
    }
    default:
        break;  // taken before
    }
}

void Tree_Jump::floatPoints(const char* text, const Vec2& at) {
    Label* label = Label::createWithTTF(TTFConfig("Guava Candy.ttf", 55), text);
    label->setTextColor(Color4B(255, 155, 43, 255));
    label->enableOutline(Color4B(84, 36, 9, 210), 4);
    label->setPosition(at);
    treeLayer_->addChild(label, 100);
    label->runAction(
        Sequence::create(MoveBy::create(0.45, Vec2(0, 160)), FadeTo::create(0.3, 0), RemoveSelf::create()));
}

// The fall's time follows the height: from y = 1150 it is 1000 · 0.2 / 250 = 0.8 s, and results of
// 1.5 s or more are replaced by 1 s.
void Tree_Jump::fall() {
    log("else Come");
    const float W = Director::getInstance()->getWinSize().width;
    dino_->setScaleY(-1);
    double g = std::abs(dino_->getPositionY() - 150) * 0.2 / 250;
    if (g >= 1.5) g = 1;
    // Anything left of the scroll, the flight or the landing turn would work against the moves
    // started below.
    treeLayer_->stopAllActions();
    dino_->stopAllActions();
    dino_->runAction(Sequence::create(JumpTo::create(g, Vec2(W / 2 + kDinoHome.x, kDinoHome.y), 250, 1),
                                      ScaleTo::create(0.1, 1)));
    // The layer returns to the ground in the same time as the dinosaur falls, so both arrive as
    // View_Complete() is due.
    treeLayer_->runAction(MoveTo::create(g, Vec2(0, 0)));
    stopCountdown();
    scheduleOnce([this](double) { View_Complete(); }, g, "View_Complete");
    audio().playEffect("crash.mp3");
    log("Not In");
}

void Tree_Jump::onExit() {
    // Left mid-air (the pause panel's Level or Restart, the end panel): the
    // flight sound goes with the scene.
    stopJumpSound();
    ArcadeShell::onExit();
}
