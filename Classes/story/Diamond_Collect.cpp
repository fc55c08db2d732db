/*
 * Runs the train game: twelve diamonds in three colours lie in batches along a track, and the
 * child drags each into the cart of its colour. A touch records a diamond in selected_ and moves a
 * copy of it; the release leads to placeDiamond or dropWrong. A finished batch starts the walk, in
 * which MoveBg shifts scenery and diamonds to the left until screensScrolled_ has caught up with
 * currentBatch_. The twelfth diamond leads to finish, which stores the result and leaves the scene
 * after 6 s. A cart's tag holds its number of diamonds, a diamond's tag its colour.
 */
#include "Diamond_Collect.h"

#include <cstdio>

#include "frame/CompletionBurst.h"
#include "frame/PraiseVoice.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/ShufflePasses.h"
#include "frame/SoundAction.h"
#include "frame/mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/store/KeyValueStore.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

// The x offsets of a batch's diamonds within its screen, by batch size.
constexpr float kBatchOffsets[4][4] = {
    {512, 0, 0, 0},
    {300, 750, 0, 0},
    {230, 525, 820, 0},
    {190, 420, 650, 880},
};

struct CartPlace {
    const char* json;
    const char* atlas;
    float x, y;
};
// By colour number: red, purple, blue.
constexpr CartPlace kCarts[3] = {
    {"Red.json", "Red.atlas", 485, 60},
    {"Purple.json", "Purple.atlas", 322, 60},
    {"Blue.json", "Blue.atlas", 138, 60},
};
// The drop target of each colour, tag 100 + colour.
constexpr Vec2 kBoxes[3] = {{501.5f, 208.5f}, {318, 208.5f}, {137, 208.5f}};

constexpr int kBatchScreen = 1024;  // one batch a design screen along the track
constexpr float kDiamondY = 80;
constexpr Vec2 kParked{-500, -500};
constexpr float kCartScale = 0.9f;

std::string diamondFile(int colour) {
    char file[32];
    std::snprintf(file, sizeof file, "Diamond_%d.png", colour);
    return file;
}

// The tile before each one in the cycle: the third before the first.
constexpr int kBefore[3] = {2, 0, 1};

} // namespace

Scene* Diamond_Collect::createScene() { return createSceneWith<Diamond_Collect>(); }

bool Diamond_Collect::setUpScene() {
    Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    const float sx = SCALE_RATIO_X(), sy = SCALE_RATIO_Y();

    embedOverlay(20);

    // Lays three tiles in a row from the middle of the window, each one unscaled content width
    // after the one before. MoveBg wraps by the same width, so the spacing stays the same.
    auto strip = [&](const char* file, Sprite* (&tiles)[3], float y) {
        for (int i = 0; i < 3; ++i) {
            Sprite* s = Sprite::create(file);
            s->setScale(sx, sy);
            float x = i == 0 ? W / 2 : tiles[i - 1]->getPositionX() + s->getContentSize().width;
            s->setPosition(x, y);
            addChild(s);
            tiles[i] = s;
        }
    };
    strip("alphabet_bg.png", farTiles_, H / 2);
    strip("Diamond_bg.png", midTiles_, H / 2);
    midTiles_[1]->setFlippedX(true);

    for (int c = 0; c < 3; ++c) {
        SkeletonAnimation* cart = mHelper::createAnimation(kCarts[c].json, kCarts[c].atlas, 1);
        cart->setPosition(kCarts[c].x, kCarts[c].y);
        cart->setScale(kCartScale);
        cart->setAnimation(0, "Idle_Blank", true);
        cart->setTag(0);
        addChild(cart);
        carts_[c] = cart;
    }
    engine_ = mHelper::createAnimation("Diamond_View.json", "Diamond_View.atlas", 1);
    engine_->setPosition(485, 60);
    engine_->setScale(kCartScale);
    engine_->setAnimation(0, "Idle", true);
    addChild(engine_);
    mHelper::printAllAnimation(engine_);
    mHelper::printAllAnimation(carts_[0]);

    strip("Diamond_Front_Stone.png", stones_, 47);
    stones_[1]->setScaleX(-stones_[1]->getScaleX());

    // Four of each colour, shuffled at least twice and at most thirteen times.
    const int start[kDiamonds] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    std::copy(std::begin(start), std::end(start), colours_);
    // A fresh r is drawn before each pass, and its limit lies between 2 and 13. With r = 24 the
    // limit is 2, so the shuffle goes on with 0 or 1 passes done and stops with 2.
    ShufflePasses::drawBeforeEach(colours_, kDiamonds, [](uint32_t passes, uint32_t r) { return passes < r % 12 + 2; });
    for (int i = 0; i < kDiamonds; ++i) {
        diamonds_[i] = Sprite::create(diamondFile(colours_[i]));
        diamonds_[i]->setTag(colours_[i]);
        addChild(diamonds_[i]);
        log("Index %d", i);
    }

    // Batches of one to four, the last one cut so that they add up to twelve.
    int sum = 0;
    // Each size is at least 1, so the loop ends, with 3 to 12 batches. After 4, 3 and 4 the sum is
    // 11, and a drawn 3 is cut to 1.
    while (sum < kDiamonds) {
        int size = static_cast<int>(Random::next() & 3u) + 1;
        if (sum + size > kDiamonds) size = kDiamonds - sum;
        batchSizes_.push_back(size);
        sum += size;
    }
    // next runs through the shuffled diamonds across all batches. The first of a pair in batch 2
    // gets x = 2048 + 300 = 2348, and after two batch screens of scrolling it is at 300.
    int next = 0;
    for (size_t k = 0; k < batchSizes_.size(); ++k) {
        int size = batchSizes_[k];
        for (int j = 0; j < size; ++j, ++next)
            diamonds_[next]->setPosition(static_cast<float>(kBatchScreen * k) + kBatchOffsets[size - 1][j], kDiamondY);
        log("Totol_D %d", size);
    }

    // The boxes lie under the scenery and serve by their bounding boxes alone; onTouchEnded gets
    // the colour back from the tag, 102 for purple.
    for (int c = 0; c < 3; ++c) {
        boxes_[c] = addSprite("Dumy_Body_Red.png", kBoxes[c], -1);
        boxes_[c]->setTag(101 + c);
    }

    // The hint hand shows the first diamond's way to its cart until the first pick.
    Vec2 from = diamonds_[0]->getPosition() + Vec2(30, 0);
    from.y = 30;
    Vec2 to = boxes_[colours_[0] - 1]->getPosition() + Vec2(30, -50);
    hand_ = addSprite("Inidication_hand.png", from, 10);
    // 0.002 s a point is 500 points a second, so the hand keeps one pace however far away the cart
    // is.
    hand_->runAction(RepeatForever::create(Sequence::create(Place::create(from), Show::create(), DelayTime::create(0.1),
                                                            MoveTo::create(from.distance(to) * 0.002, to),
                                                            DelayTime::create(0.1), Hide::create())));

    dragCopy_ = addSprite("Diamond_1.png", kParked, 5);
    nextButton_ = addSprite("Next_View.png", {W - 45, H - 45}, 5);
    scrollSpeed_ = 2;
    return true;
}

void Diamond_Collect::GoBack() { Director::getInstance()->popScene(); }

// --- touches -----------------------------------------------------------------

bool Diamond_Collect::onTouchBegan(Touch* touch, Event*) {
    Vec2 p = convertTouchToNodeSpace(touch);
    for (int i = 0; i < kDiamonds; ++i) {
        Sprite* d = diamonds_[i];
        if (!d->isVisible() || !d->getBoundingBox().containsPoint(p)) continue;
        hand_->stopAllActions();
        hand_->setVisible(false);
        audio().playEffect("Tap.mp3");
        // selected_ is the index plus 1, so that 0 can mean an empty hand. The picked diamond is
        // hidden but stays in diamonds_, where it keeps scrolling and can be shown again.
        selected_ = i + 1;
        dragCopy_->setTexture(diamondFile(colours_[i]));
        dragCopy_->setTag(colours_[i]);
        dragCopy_->setPosition(p);
        d->setVisible(false);
        break;
    }
    return true;
}

void Diamond_Collect::onTouchMoved(Touch* touch, Event*) {
    if (selected_ >= 1) dragCopy_->setPosition(convertTouchToNodeSpace(touch));
}

// With a diamond in hand a cancelled touch ends like a release: the copy is placed or flies back,
// so it is not left hanging on the screen.
void Diamond_Collect::onTouchEnded(Touch* touch, Event*) {
    Vec2 p = convertTouchToNodeSpace(touch);
    log("Vec2(%0.2f,%0.2f)", boxes_[0]->getPositionX(), boxes_[0]->getPositionY());
    if (selected_ == 0) {
        // Next is a tap: a cancelled touch does not leave.
        if (!touchCancelled() && nextButton_->getBoundingBox().containsPoint(p)) {
            audio().stopAllEffects();
            audio().playEffect("Tap.mp3");
            GoBack();
        }
        return;
    }
    const int colour = dragCopy_->getTag();
    const Rect copyBox = dragCopy_->getBoundingBox();
    bool matched = false;
    // The copy's box may overlap two targets at once, so the loop goes on past a wrong colour
    // until it finds a target with the right one.
    for (Sprite* box : boxes_) {
        if (copyBox.intersectsRect(box->getBoundingBox()) && box->getTag() - 100 == colour) {
            matched = true;
            break;
        }
    }
    if (matched && colour >= 1 && colour <= 3) placeDiamond(colour);
    else dropWrong(colour);
    // Cleared last, as dropWrong still needs it to find the picked diamond.
    selected_ = 0;
}

// Fills the cart once and then loops its idle. The second purple diamond raises the tag from 1 to
// 2 and plays Fill_2, then Idle_2, or Fill_2_Idle while the train is moving. With four diamonds of
// each colour the number stays within 4.
void Diamond_Collect::placeDiamond(int colour) {
    audio().playEffect("Diamond_Put.mp3");
    SkeletonAnimation* cart = carts_[colour - 1];
    int fill = cart->getTag() + 1;
    cart->setTag(fill);
    char name[24];
    cart->clearTracks();
    std::snprintf(name, sizeof name, "Fill_%d", fill);
    cart->addAnimation(0, name, false);
    std::snprintf(name, sizeof name, isMoving_ ? "Fill_%d_Idle" : "Idle_%d", fill);
    cart->addAnimation(0, name, true);
    PraiseVoice::maybe(PraiseVoice::half);
    dragCopy_->setPosition(kParked);

    ++placedInBatch_;
    ++placedTotal_;
    log("Counter %d Total_Tap %d", placedTotal_, placedInBatch_);
    // currentBatch_ moves on before the walk starts, because MoveBg takes it as the number of
    // screens to reach. The bound check comes first, so batchSizes_ is not read past its end.
    if (currentBatch_ < static_cast<int>(batchSizes_.size()) && placedInBatch_ == batchSizes_[currentBatch_]) {
        placedInBatch_ = 0;
        ++currentBatch_;
        if (placedTotal_ == kDiamonds) finish();
        else startWalk();
    }
}

// A throwaway sprite flies back in 0.2 s and the picked diamond appears as it goes. Until then the
// diamond is invisible, so onTouchBegan passes it over.
void Diamond_Collect::dropWrong(int colour) {
    audio().playEffect("Diamond_Wrong.mp3");
    Sprite* picked = diamonds_[selected_ - 1];
    Sprite* flying = Sprite::create(diamondFile(colour));
    flying->setPosition(dragCopy_->getPosition());
    addChild(flying);
    flying->runAction(
        Sequence::create(MoveTo::create(0.2, picked->getPosition()), Hide::create(), RemoveSelf::create()));
    picked->runAction(Sequence::create(DelayTime::create(0.2), Show::create()));
    dragCopy_->setPosition(-500, -505);
}

// --- the train ---------------------------------------------------------------

void Diamond_Collect::startWalk() {
    // If a batch is finished while the train still rolls, the id is not 0 and the looping sound is
    // not started twice.
    if (walkSoundId_ == 0) walkSoundId_ = audio().playEffect("Dino_Walk_Train.mp3", true);
    engine_->clearTracks();
    engine_->setAnimation(0, "Walk", true);
    char name[24];
    for (SkeletonAnimation* cart : carts_) {
        cart->clearTracks();
        if (cart->getTag() > 0) std::snprintf(name, sizeof name, "Fill_%d_Idle", cart->getTag());
        else std::snprintf(name, sizeof name, "Blank");
        cart->setAnimation(0, name, true);
    }
    schedule(&Diamond_Collect::MoveBg, 0);
}

// Each call shifts by scrollSpeed_ points, whatever time has passed. At 2 points and a window 1024
// wide, the first far tile goes from 512 to -512 in 512 calls, which is the distance between two
// batches.
void Diamond_Collect::MoveBg(double) {
    const Vec2 step(static_cast<float>(-scrollSpeed_), 0);
    for (int i = 0; i < 3; ++i) {
        midTiles_[i]->setPosition(midTiles_[i]->getPosition() + step);
        farTiles_[i]->setPosition(farTiles_[i]->getPosition() + step);
        stones_[i]->setPosition(stones_[i]->getPosition() + step);
    }
    for (Sprite* d : diamonds_) d->setPosition(d->getPosition() + step);

    // Each strip wraps a tile that has left the screen behind the last one;
    // the far tiles count the screens scrolled.
    for (int i = 0; i < 3; ++i) {
        Sprite* t = farTiles_[i];
        if (t->getPositionX() > -512) continue;
        // kBefore names the tile that stands last at this moment: tile 0 goes behind tile 2, later
        // tile 1 behind the moved tile 0.
        Sprite* before = farTiles_[kBefore[i]];
        t->setPosition(before->getPositionX() + t->getContentSize().width, t->getPositionY());
        ++screensScrolled_;
    }
    for (int i = 0; i < 3; ++i) {
        Sprite* t = midTiles_[i];
        if (t->getPositionX() > -1024) continue;
        Sprite* before = midTiles_[kBefore[i]];
        // With three tiles no fixed mirroring would alternate, so a wrapped tile takes the
        // opposite of its neighbour: tile 2 starts plain, so tile 0 first comes back mirrored.
        t->setFlippedX(!before->isFlippedX());
        t->setPosition(before->getPositionX() + t->getContentSize().width, t->getPositionY());
    }
    for (int i = 0; i < 3; ++i) {
        Sprite* t = stones_[i];
        if (t->getPositionX() > -1024) continue;
        Sprite* before = stones_[kBefore[i]];
        t->setPosition(before->getPositionX() + t->getContentSize().width, t->getPositionY());
    }

    // Set before the check, as stopWalk clears it; the other way round a standing train would
    // count as moving.
    isMoving_ = 1;
    if (screensScrolled_ == currentBatch_) stopWalk();
}

void Diamond_Collect::stopWalk() {
    // The next batch has scrolled into place.
    engine_->clearTracks();
    engine_->setAnimation(0, "Idle", true);
    audio().stopEffect(walkSoundId_);
    walkSoundId_ = 0;
    char name[24];
    for (SkeletonAnimation* cart : carts_) {
        cart->clearTracks();
        if (cart->getTag() > 0) std::snprintf(name, sizeof name, "Idle_%d", cart->getTag());
        else std::snprintf(name, sizeof name, "Idle_Blank");
        cart->setAnimation(0, name, true);
    }
    isMoving_ = 0;
    unschedule(&Diamond_Collect::MoveBg);
}

// Takes the place of a walk after the last diamond. It can come while the train still rolls, so it
// stops the sound and MoveBg as stopWalk does.
void Diamond_Collect::finish() {
    audio().stopEffect(walkSoundId_);
    walkSoundId_ = 0;
    midTiles_[0]->runAction(Repeat::create(SoundAction::create("Dimond_Done.mp3", 2), 3));
    // The train's own sound above, not the usual one.
    CompletionBurst::play(this, "View_Complete.plist", CompletionBurst::windowCentre(), 0, nullptr);
    engine_->clearTracks();
    engine_->addAnimation(0, "Trolly_Eject", false);
    engine_->addAnimation(0, "Level_Complete", false);
    engine_->addAnimation(0, "Idle_2", true);
    for (SkeletonAnimation* cart : carts_) {
        cart->clearTracks();
        // Twelve placed diamonds mean four in each cart, so the name needs no tag.
        cart->addAnimation(0, "Idle_4", false);
    }
    // The care scene's level-done button depends on this key, so it is stored before the scene is
    // left.
    KeyValueStore::instance().setBoolForKey(kKeyDiamond, true);
    KeyValueStore::instance().flush();
    scheduleOnce([this](double) { GoBack(); }, 6, "GoBack");
    unschedule(&Diamond_Collect::MoveBg);
}
