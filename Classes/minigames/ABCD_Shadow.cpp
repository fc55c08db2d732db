/*
 * Builds the letter-matching scene and runs its drag and song logic. setUpScene makes a placed
 * picture and an outline for each letter n, and a tray tile and a drag tile for each tray position
 * t, with tileOrder_ turning t into n. A touch picks a tray tile through tray_, the matching drag
 * tile follows the finger, and the release goes to rightDrop or sendBack, which both settle tray_.
 * The 26th right drop schedules Play_FullSong, whose sequence on background_ steps PlaySound
 * through the parts and ends in ViewDone.
 */
#include "ABCD_Shadow.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "frame/CompletionBurst.h"
#include "frame/Scenery.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "frame/ShufflePasses.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"

using namespace platform;

namespace {

// Letters reach only 26, so outline tags (101 to 126) and drag tags (201 to 226) cannot meet, and
// a matching pair differs by exactly 100.
constexpr int kOutlineTag = 100, kDragTag = 200;
constexpr Vec2 kParkedTray{1300, 1300};
constexpr Vec2 kParkedDrag{-500, -500};
constexpr float kSlideFrom = 250;  // a tile slides into its slot from this far right
constexpr Vec2 kSlots[] = {{955, 580}, {955, 400}, {955, 220}};  // top to bottom

constexpr scenery::PictureRow kBehind[] = {
    scenery::fullScreen("Abcd_Background.png"),
    {.file = "Abcd_Panel.png", .x = {1, 0, -92}, .y = scenery::mid(), .stretch = true},
    {.file = "Abcd_Dino_shadow.png", .x = scenery::mid(-85), .y = scenery::mid(), .stretch = true},
    {.file = "Dino_face.png", .x = scenery::at(149.5f), .y = scenery::at(595), .stretch = true},
};
constexpr scenery::PictureRow kGrass[] = {
    {.file = "Abcd_Grass_panel.png", .x = {1, 0, 0}, .y = scenery::at(0), .anchor = {1, 0}, .stretch = true},
    {.file = "Abcd_Grass_2.png", .x = scenery::at(0), .y = scenery::at(0), .anchor = {0, 0}, .stretch = true},
};

std::string format(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

} // namespace

Scene* ABCD_Shadow::createScene() { return createSceneWith<ABCD_Shadow>(); }

Vec2 ABCD_Shadow::placeOf(int n) {
    if (!letter(n)) return Vec2();
    return Vec2(alphabet::kPlaces[n - 1].x, alphabet::kPlaces[n - 1].y);
}

bool ABCD_Shadow::setUpScene() {
    embedOverlay(20);
    background_ = addPictures(kBehind).front();

    for (int n = 1; n <= kLetters; ++n) {
        tileOrder_[n] = n;
        placed_[n] = addSprite(format("ABCD_Part_%d.png", n), placeOf(n));
        placed_[n]->setVisible(false);
    }
    // A to Y shuffled; Z stays the last tile.
    ShufflePasses::drawAfterEach(tileOrder_ + 1, kLetters - 1, [](uint32_t done, uint32_t r) { return done <= r % 20; });

    // Must follow the shuffle: t is a letter for the outlines but a tray position for the tiles,
    // and m is the letter that position got. If tileOrder_[1] is 7, tray tile 1 and drag tile 1
    // both show G, and the drag tile's tag is 207.
    for (int t = 1; t <= kLetters; ++t) {
        outlines_[t] = addSprite(format("Shadow_Part_%d.png", t), placeOf(t));
        outlines_[t]->setVisible(false);
        outlines_[t]->setTag(kOutlineTag + t);
        const int m = tileOrder_[t];
        trayTiles_[t] = addSprite(format("ABCD_Thumb_%d.png", m), kParkedTray);
        // Scale 0 keeps a waiting tile out of sight and out of reach until slideIn grows it.
        trayTiles_[t]->setScale(0);
        dragTiles_[t] = addSprite(format("ABCD_Part_%d.png", m), kParkedDrag, 5);
        dragTiles_[t]->setTag(kDragTag + m);
    }

    tray_ = DragTray({std::begin(kSlots), std::end(kSlots)}, kLetters);
    for (int s = 1; s <= tray_.slotCount(); ++s) slideIn(tray_.inSlot(s), s, SCALE_RATIO_X(), SCALE_RATIO_Y());

    addPictures(kGrass);
    songPart_ = 1;
    hint_ = HintCard::add(this, "Min_Hint_Pop_5.png", "Enter_Alphabet.mp3", 10, true);  // always shown
    return true;
}

void ABCD_Shadow::slideIn(int t, int s, float scaleX, float scaleY) {
    Sprite* tile = trayTile(t);
    if (!tile) return;
    const Vec2 to = tray_.slot(s);
    tile->setPosition(to + Vec2(kSlideFrom, 0));
    tile->runAction(Spawn::create(MoveTo::create(0.2, to), ScaleTo::create(0.2, scaleX, scaleY)));
}

bool ABCD_Shadow::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (hint_.takesTouch(touchPoint_)) return false;
    for (int t = 1; t <= kLetters; ++t) {
        Sprite* tile = trayTiles_[t];
        // A tray tile is hidden while its drag tile is out or on its way home, and for good once
        // its letter is placed, so none of these can be picked.
        if (!tile->isVisible() || !tile->getBoundingBox().containsPoint(touchPoint_)) continue;
        if (!tray_.pick(t)) continue;
        audio().playEffect("Tap.mp3");
        outlines_[tileOrder_[t]]->setVisible(true);
        tile->setVisible(false);
        dragTiles_[t]->stopAllActions();
        dragTiles_[t]->setScale(1);
        dragTiles_[t]->setPosition(touchPoint_);
        break;
    }
    return true;
}

void ABCD_Shadow::onTouchMoved(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (Sprite* tile = dragTile(tray_.held())) tile->setPosition(touchPoint_);
}

// A cancelled touch drops the tile where the finger last was, like a release.
void ABCD_Shadow::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    const int t = tray_.held();
    if (!t) return;
    // The drop is judged by where the tile was last drawn, which is the last move's point and not
    // necessarily this touch's.
    const Vec2 at = dragTiles_[t]->getPosition();
    bool nearWrong = false;
    for (int n = 1; n <= kLetters; ++n) {
        // The search goes on past a wrong outline, because two can be in reach at once: U (566,
        // 141.5) and V (575.5, 93) are about 49.4 apart, so midway a tile is some 24.7 from each
        // and either letter fits. Hidden outlines count too.
        if (!DragTray::within(at, outlines_[n]->getPosition(), kSnap)) continue;
        if (dragTiles_[t]->getTag() - outlines_[n]->getTag() == kDragTag - kOutlineTag) {
            rightDrop(t, n);
            return;
        }
        nearWrong = true;
    }
    sendBack(t, nearWrong || !DragTray::within(at, tray_.home(), kNearTray));
}

void ABCD_Shadow::rightDrop(int t, int n) {
    Sprite* shown = placed_[n];
    shown->setVisible(true);
    shown->setScale(0.9f);
    shown->runAction(Spawn::create(JumpBy::create(0.2, Vec2(0, 0), 15, 1), ScaleTo::create(0.2, 1.0f)));
    CompletionBurst::play(this, "SpaComplete.plist", outlines_[n]->getPosition(), 20, nullptr);
    audio().playEffect(format("alphabet_%d.mp3", n));
    dragTiles_[t]->setPosition(kParkedDrag);
    outlines_[n]->setVisible(false);
    // The tray tile stays hidden from the pick on; stopping its actions keeps an unfinished
    // slide-in from scaling it up again.
    trayTiles_[t]->stopAllActions();
    trayTiles_[t]->setScale(0);

    if (++placedCount_ == kLetters) {
        CompletionBurst::play(this, "View_Complete.plist", CompletionBurst::windowCentre(), 10, nullptr);
        audio().playEffect("abcd_1.mp3");
        scheduleOnce([this](double) { Play_FullSong(); }, kSongGap, "Play_FullSong");
    }
    // The slot is read first, while the tile still counts as held; the next tile then slides into
    // it.
    const int freed = tray_.heldSlot();
    if (int next = tray_.place()) slideIn(next, freed, 1, 1);
}

// Home is the slot the tile was picked from. A wrong drop wobbles and says
// so; a drop near home slides back silently.
void ABCD_Shadow::sendBack(int t, bool wrong) {
    Sprite* drag = dragTiles_[t];
    const Vec2 home = tray_.home();
    std::vector<FiniteTimeAction*> way;
    if (wrong) {
        audio().playEffect("Diamond_Wrong.mp3");
        way = {EaseBackInOut::create(MoveBy::create(0.2, Vec2(25, 25))),
               EaseBackInOut::create(MoveBy::create(0.2, Vec2(-25, -25)))};
        drag->runAction(Sequence::create(EaseBackInOut::create(ScaleTo::create(0.1, 0.8f)),
                                         EaseBackInOut::create(ScaleTo::create(0.2, 1.12f)),
                                         EaseBackInOut::create(ScaleTo::create(0.1, 1.0f))));
    }
    // Hide covers the jump from home to the parking place. Show is needed because the next pick
    // does not set the drag tile's visibility itself.
    way.insert(way.end(), {MoveTo::create(0.2, home), Hide::create(), Place::create(kParkedDrag), Show::create()});
    drag->runAction(Sequence::create(way));
    // Timed to the drag tile's return: 0.2 out, 0.2 back and 0.2 home make 0.6 s for a wrong drop,
    // against 0.2 s for the plain way home.
    trayTiles_[t]->runAction(Sequence::create(DelayTime::create(wrong ? 0.6 : 0.2), Show::create()));
    outlines_[tileOrder_[t]]->setVisible(false);
    tray_.putBack();
}

void ABCD_Shadow::Play_FullSong() {
    // Each round plays first and waits after, so parts 2 to 8 start at 0, 3.03 and so on to 18.18
    // s, and ViewDone comes at 21.21 s.
    auto part = Sequence::create(CallFunc::create([this] { PlaySound(); }), DelayTime::create(kSongGap));
    background_->runAction(Sequence::create(Repeat::create(part, kSongParts - 1), CallFunc::create([this] { ViewDone(); })));
    // Each letter starts 0.4 s after the one before. Z starts at 10.1 s and is done by 10.98 s,
    // before part 6 brings the pulse wave at 12.12 s.
    for (int n = 1; n <= kLetters; ++n)
        placed_[n]->runAction(Sequence::create(DelayTime::create(0.1 + 0.4 * (n - 1)), FadeTo::create(0.3, 100),
                                               DelayTime::create(0.28), FadeTo::create(0.3, 255)));
}

void ABCD_Shadow::PlaySound() {
    // Raised before use, so the first call plays part 2; part 1 was played by rightDrop.
    ++songPart_;
    audio().playEffect(format("abcd_%d.mp3", songPart_));
    if (songPart_ != 6) return;
    for (int n = 1; n <= kLetters; ++n)
        placed_[n]->runAction(Sequence::create(DelayTime::create(0.1 + 0.3 * (n - 1)), ScaleTo::create(0.15, 1.12f),
                                               ScaleTo::create(0.15, 1.0f)));
}

void ABCD_Shadow::ViewDone() {
    if (panel()) panel()->OpenSettingPanel();
}
