/*
 * Builds the draggable world map and turns a tap on it into a change of scene. setUpScene clears
 * shared game state, fills mapLayer_ through addScenery, then either plays the opening slide or
 * restores the place kept in Level_Scroll. A touch runs through onTouchBegan, onTouchMoved and
 * onTouchEnded, which share isDragging_, isTap_, lastTouch_ and startMapX_ to tell a drag from a
 * tap. A tap on a board or hot spot goes to open, which saves the map's place and replaces the
 * scene; Home and the back key go to goToTitle. Positions and targets come from the world_map
 * tables.
 */
#include "Level_Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "FrameStrip.h"
#include "GameRoutes.h"
#include "IdleQueue.h"
#include "MainScreen.h"
#include "SharedState.h"
#include "SlotList.h"
#include "WorldMapTables.h"
#include "mHelper.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/store/KeyValueStore.h"
#include "platform/transitions/TransitionScene.h"

using namespace platform;
using platform::skeleton::SkeletonAnimation;

namespace {

using scenery::at;
using scenery::mid;

// Left-aligned: x half the picture's width, y half the window's height.
constexpr scenery::Coord kLeft{0, 0.5f, 0};

constexpr scenery::PictureRow kSky = {.file = "Leve_Sky.png", .x = kLeft, .y = mid(), .stretch = true};
constexpr scenery::PictureRow kVolcano = {
    .file = "Level_Valcano.png", .x = at(817.3f), .y = at(661.81f), .stretch = true};
constexpr scenery::PictureRow kGround[] = {
    {.file = "Lvl_Back_grass.png", .x = kLeft, .y = mid(), .stretch = true},
    {.file = "Leve_Water.png", .x = at(0.72f), .y = at(-10), .anchor = {0, 0}, .stretch = true},
};
constexpr scenery::PictureRow kBackground = {.file = "Levelbg.png", .x = kLeft, .y = mid(), .stretch = true};
// The three numbers of a coordinate are a share of the window, a share of the picture and an
// offset in points. In a window 768 high, y is 768 − 55 = 713, so the button keeps its distance
// from the top edge at other heights.
constexpr scenery::PictureRow kHome = {
    .file = "Home.png", .x = at(55), .y = {1, 0, -55}, .stretch = true};  // (55, winH − 55)
constexpr scenery::PictureRow kRiver = {.file = "Level_Water_Flow.png", .x = at(32), .y = at(113.5f)};
constexpr scenery::PictureRow kDigSite[] = {
    {.file = "Level_Digging_thumb.png", .x = at(1237), .y = at(398)},
    {.file = "Level_Pickaxe_Thumb.png", .x = at(1108), .y = at(437.5f)},
};
constexpr scenery::PictureRow kSplash = {
    .file = "Level_water_up.png", .x = at(1171), .y = at(148), .hidden = true};
constexpr scenery::PictureRow kGrass = {.file = "Level_Grass.png", .x = at(1202), .y = at(113)};

// The robot's see-through parts.
constexpr const char* kGlassSlots[] = {"5", "10", "35", "40", "4", "9", "34", "39", "26", "27", "28", "29", "30"};
constexpr const char* kPalmSlots[] = {"Back_leg_up_palm", "Back_leg_down_palm", "Front_leg_down_palm",
                                      "Front_leg_up_palm"};

// u: a fresh draw over 2^32 in single precision.
float u() { return Random::unitFloat(); }

// Skeleton and atlas must share one base name: "Fish_3" loads Fish_3.json and Fish_3.atlas.
SkeletonAnimation* skeletonOf(const std::string& base) {
    return mHelper::createAnimation(base + ".json", base + ".atlas", 1);
}

// A fish of a drawn colour (1 to 10), looping its swim.
SkeletonAnimation* fish(const Vec2& at, float scaleX) {
    char base[16];
    // The remainder is 0 to 9, so adding 1 gives 1 to 10. The longest name, Fish_10, takes 8 bytes
    // with its terminator and fits the buffer.
    std::snprintf(base, sizeof base, "Fish_%u", Random::next() % 10 + 1);
    SkeletonAnimation* f = skeletonOf(base);
    f->setPosition(at);
    // The sign of the X scale sets which way the fish faces: positive for swimming left, negative
    // for right. The height stays 0.4 either way.
    f->setScale(scaleX, 0.4f);
    f->setOpacity(190);
    f->setAnimation(0, "Tap", true);
    return f;
}

// An instant step to put between two swims of a Sequence. It sets the X scale outright instead of
// negating it, so a lap ends in the same state however often it has run.
FiniteTimeAction* faceX(float scaleX) {
    return CallFuncN::create([scaleX](Node* n) { n->setScaleX(scaleX); });
}

} // namespace

Scene* Level_Screen::createScene() { return createSceneWith<Level_Screen>(); }

bool Level_Screen::setUpScene() {
    MiniGameNo = 0;
    KeyValueStore::instance().setBoolForKey(kKeyDiamond, false);
    KeyValueStore::instance().flush();
    Min_Scroll = 0;
    HintSet = 0;
    isMinigame = 0;

    mapLayer_ = Layer::create();
    addChild(mapLayer_);
    addScenery();

    // isMainScreen is a one-time request for the opening slide. It is cleared here, so a later
    // visit takes the other branch and returns to the place where the child left the map.
    if (isMainScreen) {
        audio().playEffect("Level.mp3");
        isMainScreen = 0;
        mapLayer_->setPositionX(world_map::kMinX);
        // This needs the lock that addScenery ties to the background, so the scenery must be built
        // first.
        lock_.hold(0.5);
        mapLayer_->runAction(Sequence::create(DelayTime::create(0.5), MoveTo::create(0.5, Vec2(0, 0))));
    } else {
        // The saved place is shared with the level list (a percentage there),
        // so it is brought back within the map's range.
        mapLayer_->setPositionX(std::clamp(Level_Scroll, world_map::kMinX, 0.0f));
    }
    return true;
}

void Level_Screen::addScenery() {
    using namespace world_map;
    Node* map = mapLayer_;

    // The pointer is kept because the sky is lined up with the background further down, once that
    // picture exists.
    Sprite* sky = addPicture(kSky, map);

    Memory_Cnt = 4;
    audio().playBackgroundMusic("Main_BG.mp3", true);
    // The map has just started its own music, so the request to change it is met. Left set, it
    // would make Level_Screen2 restart the same track.
    isBgChange = 0;

    // Three clouds; every time and height is drawn once, here, in the order written.
    {
        Sprite* a = addSprite("Lvl_Cloud.png", {1300, 680}, 0, map);
        // The draws stand in statements of their own because C++ does not fix the order in which
        // the arguments of one call are evaluated. The times fall between 19 and 22 s, and the
        // repeated action reuses them on each lap.
        double a1 = 19 + 3 * u(), a2 = 19 + 3 * u();
        a->runAction(RepeatForever::create(Sequence::create(Place::create(Vec2(-200, 680)),
                                                            MoveTo::create(a1, Vec2(1250, 650)),
                                                            MoveTo::create(a2, Vec2(-200, 660)))));
        Sprite* b = addSprite("Lvl_Cloud.png", {-200, 830}, 0, map);
        double b1 = 19 + 3 * u();
        float by1 = 750 + 100 * u();
        double b2 = 19 + 6 * u();
        float by2 = 740 + 110 * u();
        b->runAction(RepeatForever::create(Sequence::create(Place::create(Vec2(1300, 830)),
                                                            MoveTo::create(b1, Vec2(-220, by1)),
                                                            MoveTo::create(b2, Vec2(1300, by2)))));
        Sprite* c = addSprite("Lvl_Cloud.png", {-200, 730}, 0, map);
        double wait = 2.5 + 1.5 * Random::unitInclusive();
        double c1 = 19 + 3 * u(), c2 = 19 + 3 * u();
        c->runAction(Sequence::create(
            DelayTime::create(wait),
            RepeatForever::create(Sequence::create(Place::create(Vec2(1300, 730)), MoveTo::create(c1, Vec2(-200, 735)),
                                                   MoveTo::create(c2, Vec2(1300, 730))))));
    }

    ParticleSystem* smoke = ParticleSystem::create("Egg_Smok.plist");
    smoke->setPosition(805, 665);
    smoke->setScale(0.65f);
    map->addChild(smoke);

    addPicture(kVolcano, map);
    addPictures(kGround, map);
    lockNode_ = addPicture(kBackground, map);
    lock_ = BusyLock(lockNode_);
    // kLeft centred the sky at half its own width. Taking over the background's x centres the two
    // on each other even if their widths differ.
    sky->setPositionX(lockNode_->getPositionX());

    SkeletonAnimation* firstTree = nullptr;
    for (const TreeRow& row : kTrees) {
        SkeletonAnimation* t = skeletonOf(row.skeleton);
        t->setPosition(row.x, row.y);
        t->setScale(row.scale);
        t->setAnimation(0, "Idle", true);
        map->addChild(t, row.z);
        if (!firstTree) firstTree = t;
    }

    Sprite* waterfall = addSprite("Level_Anim_1.png", {31.07f, 170.4f}, 0, map);
    waterfall->runAction(FrameStrip::forever("Level_Anim_%d.png", 1, 2, 0.2));

    Sprite* hut = addSprite("Lvl_Minigame.png", {527, 593.5f}, 0, map);
    Size hs = hut->getContentSize();
    // A child's position counts from its parent's lower left corner, so half the hut's size plus
    // (15, 35) puts the flag right of and above the hut's centre.
    Sprite* flag = addSprite("Lvl_Minigame_part.png", {hs.width / 2 + 15, hs.height / 2 + 35}, 0, hut);
    flag->runAction(RepeatForever::create(Sequence::create(SkewTo::create(0.35, -15, 0), SkewTo::create(0.35, 0, 0),
                                                           SkewTo::create(0.35, 15, 0), SkewTo::create(0.35, 0, 0))));

    addPicture(kRiver, map);
    Sprite* ripples = addSprite("Level_Water_Effect1.png", {35.81f, 131.53f}, 0, map);
    ripples->runAction(FrameStrip::forever("Level_Water_Effect%d.png", 1, 2, 0.2));

    // onTouchEnded must therefore test it with the point in this layer's space, not the map's.
    home_ = addPicture(kHome);  // on the scene layer: it does not scroll
    addPictures(kDigSite, map);

    for (const BoardRow& row : kBoards) {
        char file[32];
        std::snprintf(file, sizeof file, "Level_Board_%d.png", row.board);
        // Boards are stored by number, but onTouchEnded pairs boards_[i] with kBoards[i] and open
        // reads kBoards[board - 1]. The rows of kBoards must therefore stay in the order 1 to 9,
        // without gaps or repeats.
        boards_[row.board - 1] = addSprite(file, {row.x, row.y}, 0, map);
    }

    for (const DinoRow& row : kDinos) {
        SkeletonAnimation* d = skeletonOf(row.name);
        d->setPosition(row.x, row.y);
        d->setScale(row.scaleX, row.scaleY);
        d->setRotation(row.rotation);
        map->addChild(d);
        IdleQueue::queue(d, 30, IdleQueue::coin("Level_Idle", "Level_Tap"), IdleQueue::Start::QueueBehind,
                         "Level_Idle");
    }

    SkeletonAnimation* fish1 = fish({1300, 180}, 0.4f);
    map->addChild(fish1);
    // The two moves cancel out, (-220, 30) and (220, -30), so the fish returns to its starting
    // point and does not drift as the laps repeat. Any change to one leg needs the opposite change
    // in the other.
    fish1->runAction(RepeatForever::create(Sequence::create(MoveBy::create(4, Vec2(-220, 30)), faceX(-0.4f),
                                                            MoveBy::create(4, Vec2(220, -30)), faceX(0.4f))));

    SkeletonAnimation* robot = skeletonOf("Spinosaurus_robot");
    robot->setPosition(1180, 125);
    robot->setScale(0.13f);
    map->addChild(robot);
    IdleQueue::queue(robot, 30, IdleQueue::coin("Idle", "Idle_EB"), IdleQueue::Start::QueueBehind, "Idle");
    for (const char* s : kGlassSlots) mHelper::SetOpacityItem(robot, s, 0.65f);
    for (const char* s : kPalmSlots) mHelper::SetOpacityItem(robot, s, 0.5f);
    SlotList().range("%d", 41, 50).add({"Grass", "Shell"}).hideOn(robot);

    addPicture(kSplash, map);

    // This fish sets off to the right, so it starts with the negative X scale and its flips come
    // in the reverse order of the first fish's.
    SkeletonAnimation* fish2 = fish({1060, 140}, -0.4f);
    map->addChild(fish2);
    fish2->runAction(RepeatForever::create(Sequence::create(MoveBy::create(4, Vec2(250, 0)), faceX(0.4f),
                                                            MoveBy::create(4, Vec2(-250, 0)), faceX(-0.4f))));

    SkeletonAnimation* fish3 = fish({1078.5f, 100}, -0.4f);
    map->addChild(fish3);
    // The turns of -20 and 20 degrees cancel like the moves do; otherwise the fish would tilt
    // further with each lap.
    fish3->runAction(RepeatForever::create(
        Sequence::create(Spawn::create(MoveBy::create(6, Vec2(220, 40)), RotateBy::create(6, -20)), faceX(0.4f),
                         Spawn::create(MoveBy::create(6, Vec2(-220, -40)), RotateBy::create(6, 20)), faceX(-0.4f))));

    addPicture(kGrass, map);

    mHelper::printAllAnimation(firstTree);
}

// Refuses the touch while the lock is held, as during the second after a board was tapped.
// Otherwise it records where finger and map stand, for the two methods below to measure against.
bool Level_Screen::onTouchBegan(Touch* touch, Event*) {
    Vec2 p = convertTouchToNodeSpace(touch);
    if (lock_.isBusy()) return false;
    // Every touch starts afresh: one that begins off the landscape neither
    // drags the map nor keeps the last touch's tap.
    isDragging_ = false;
    isTap_ = false;
    if (lockNode_->getBoundingBox().containsPoint(p)) {
        isDragging_ = true;
        // A touch counts as a tap until onTouchMoved finds that the map has moved too far.
        isTap_ = true;
        lastTouch_ = p;
        startMapX_ = mapLayer_->getPositionX();
    }
    return true;
}

void Level_Screen::onTouchMoved(Touch* touch, Event*) {
    if (!isDragging_) return;
    Vec2 p = convertTouchToNodeSpace(touch);
    float x = mapLayer_->getPositionX();
    // Nothing sets isTap_ back to true during a touch, so dragging the map away and back again
    // still counts as a drag.
    if (std::fabs(startMapX_ - x) > world_map::kTapSlop) isTap_ = false;
    // Both points are in this layer's space, which stays still. In the map's own space the map's
    // movement would feed back into the distance.
    x += p.x - lastTouch_.x;
    log("dist...%f", x);
    x = std::clamp(x, world_map::kMinX, 0.0f);
    mapLayer_->setPositionX(x);
    // Updated even when the map is held at its edge, so it answers at once when the finger turns
    // back. With the map at 0, a finger going from 500 to 550 leaves it at 0, and going on to 540
    // moves it to -10.
    lastTouch_ = p;
}

void Level_Screen::onTouchEnded(Touch* touch, Event*) {
    using namespace world_map;
    // Two spaces are needed: mp moves with the map and suits boards and hot spots, while p suits
    // the fixed Home button.
    Vec2 mp = mapLayer_->convertTouchToNodeSpace(touch);
    log("Vec2(%0.2f,%0.2f)", mp.x, mp.y);
    Vec2 p = convertTouchToNodeSpace(touch);
    log("Dist...%f", std::fabs(startMapX_ - mapLayer_->getPositionX()));
    // Drags, cancelled touches and touches that began off the landscape end here and select
    // nothing, Home included.
    if (!isTap_ || touchCancelled()) return;

    // The first match wins, and hot spot i is tried before board i. A hot spot names its board
    // itself, so its row number need not equal the board's.
    for (int i = 0; i < 9; ++i) {
        const HotSpotRow& spot = kHotSpots[i];
        if (Rect(spot.x, spot.y, spot.width, spot.height).containsPoint(mp)) {
            open(spot.board, spot.imageNo, spot.scene, spot.asksForAd);
            return;  // one tap opens one scene
        }
        if (boards_[i]->getBoundingBox().containsPoint(mp) && !lock_.isBusy()) {
            const BoardRow& row = kBoards[i];
            open(row.board, row.imageNo, row.scene, false);
            return;
        }
    }

    if (home_->getBoundingBox().containsPoint(p)) {
        audio().stopAllEffects();
        home_->runAction(Sequence::create(ScaleTo::create(0.2, 0.8f), ScaleTo::create(0.2, 1.0f)));
        audio().playEffect("Tap.mp3");
        goToTitle();
    }
}

// Shared by boards and hot spots. The sounds are stopped before the tap is played, as the other
// order would cut the tap off.
void Level_Screen::open(int board, int imageNo, const char* scene, bool asksForAd) {
    const world_map::Pulse& pulse = world_map::kBoards[board - 1].pulse;
    audio().stopAllEffects();
    audio().playEffect("Tap.mp3");
    lock_.hold(1.0);
    // Saved before the scene is replaced, so that setUpScene can put the map back here on the next
    // visit.
    Level_Scroll = mapLayer_->getPositionX();
    boards_[board - 1]->runAction(
        Sequence::create(ScaleTo::create(pulse.upSeconds, pulse.up), ScaleTo::create(pulse.downSeconds, pulse.down)));
    // Must be set before make() builds the next scene, so that the scene can find it while setting
    // itself up.
    ImageNo = imageNo;
    if (asksForAd) mHelper::showFullScreenAd();
    // With no factory for the name the map simply stays: leaving_ remains false, so the back key
    // still works, and boards answer again once the lock runs out.
    if (SceneFactory make = gameScene(scene)) {
        leaving_ = true;
        Director::getInstance()->replaceScene(TransitionFade::create(0.8, make(), Color3B::WHITE));
    }
}

void Level_Screen::onBack() {
    if (leaving_) return;  // a tapped board's scene is on its way
    audio().stopAllEffects();
    audio().playEffect("Tap.mp3");
    goToTitle();
}

void Level_Screen::goToTitle() {
    Director::getInstance()->replaceScene(TransitionFade::create(0.8, MainScreen::createScene(), Color3B::WHITE));
}
