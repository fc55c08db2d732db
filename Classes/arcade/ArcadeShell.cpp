/*
 * Runs a timed round from set-up to the change of scene, steered by one ArcadeRules column.
 * setUpScene builds the nodes, Start_View schedules SetTime, and SetTime counts time_ down and
 * hands over to View_Complete at zero. Touches pass the gates in onTouchBegan or onTouchEnded and
 * are routed by answer to a panel, the pause button or the game's playTouch. The opacities of the
 * two overlays and the how-to card are shared state: they are drawn and also tested by the touch
 * code, so changing a fade changes what answers.
 */
#include "ArcadeShell.h"

#include <algorithm>
#include <cstdio>

#include "frame/Loading_Screen.h"
#include "frame/Setting_panel.h"
#include "frame/SharedState.h"
#include "platform/actions/Actions.h"
#include "platform/audio/SimpleAudio.h"
#include "platform/core/Director.h"
#include "platform/core/Log.h"
#include "platform/nodes/Label.h"
#include "platform/store/KeyValueStore.h"
#include "platform/transitions/TransitionScene.h"
#include "platform/ui/MenuItemSprite.h"

using namespace platform;

namespace {

constexpr const char* kFont = "Guava Candy.ttf";
constexpr Color4B kTextColour{255, 221, 92, 255};
constexpr Color4B kOutlineColour{20, 51, 77, 255};
constexpr float kHudSize = 45, kEndSize = 60;
constexpr int kOutline = 3;
constexpr double kTick = 1.0;
constexpr Vec2 kPauseParked{-1500, -1500};
constexpr Vec2 kEndParked{-700, -700};
constexpr float kCardGone = -1300;

Label* shellLabel(const std::string& text, float size) {
    Label* label = Label::createWithTTF(TTFConfig(kFont, size), text);
    label->setTextColor(kTextColour);
    label->enableOutline(kOutlineColour, kOutline);
    return label;
}

// A nullptr entry is skipped, so {"Tap.mp3", nullptr} plays one sound.
void play(const ArcadeRules::Sounds& sounds) {
    for (const char* s : sounds)
        if (s) SimpleAudio::instance().playEffect(s);
}

Repeat* forever(FiniteTimeAction* a) { return Repeat::create(a, kRepeatForever); }

} // namespace

// rules_ is kept as a reference, so the column passed in must outlive the shell; the constants in
// ArcadeRules.h do, having static storage.
ArcadeShell::ArcadeShell(const ArcadeRules& rules, SceneFactory fresh)
    : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = rules.backStopsTracks, .fade = 0.2}),
      rules_(rules),
      fresh_(fresh) {}

std::string ArcadeShell::padded(int value) {
    char text[16];
    // Both formats take one int. The longest result, a 0 before the eleven characters of the
    // smallest 32-bit int, still fits in 16 bytes with its terminator.
    std::snprintf(text, sizeof text, value >= 10 ? "%d" : "0%d", value);
    return text;
}

// A bounding box is in the space of the button's parent, while p is in this layer's space. Going
// through world space lets one test serve HUD buttons and panel buttons, whose layers are moved
// and scaled. A button without a parent is compared with p as it stands.
bool ArcadeShell::holds(const Node* button, const Vec2& p) const {
    const Node* parent = button->getParent();
    Vec2 local = parent ? parent->convertToNodeSpace(convertToWorldSpace(p)) : p;
    return button->getBoundingBox().containsPoint(local);
}

// The pulse ends at scale 1 whatever the node had before. That suits the unscaled panel buttons;
// the HUD sprites carry a stretch that it would overwrite.
void ArcadeShell::pulse(Node* button) {
    button->runAction(Sequence::create(ScaleTo::create(0, 0.8f), ScaleTo::create(0.2, 1.0f, 1.0f)));
}

// The order matters. In onHudReady the labels exist, but the overlays that openForPlay and
// View_Complete read are still null. The hint card comes last because it may start the countdown,
// which needs the timer label and the end panel.
bool ArcadeShell::setUpScene() {
    Setting_panel* panel = embedOverlay(rules_.panelZ);
    if (panel && panel->levelDoneItem && !rules_.levelDoneShown) panel->levelDoneItem->setVisible(false);
    buildPlay();
    buildHud();
    onHudReady();
    buildPausePanel();
    buildEndPanel();
    buildHintCard();
    return true;
}

void ArcadeShell::buildHud() {
    Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    const Vec2 stretch(SCALE_RATIO_X(), SCALE_RATIO_Y());

    pauseButton_ = Sprite::create("Hole_Pause.png");
    float pauseY = H - rules_.pauseFromTop;
    if (rules_.pauseLessHeight) pauseY -= pauseButton_->getContentSize().height;
    pauseButton_->setPosition(W - 55, pauseY);
    scoreFrame_ = Sprite::create("Hole_Score.png");
    // With scoreFromRight 115 the score frame sits at W - 115 and the timer frame at W - 325. With
    // 0 and scoreFromPause -150 they sit at W - 205 and W - 415.
    float scoreX = rules_.scoreFromRight > 0 ? W - rules_.scoreFromRight : pauseButton_->getPositionX() + rules_.scoreFromPause;
    scoreFrame_->setPosition(scoreX, H - 50);
    timerFrame_ = Sprite::create("Hole_Timer.png");
    timerFrame_->setPosition(scoreX - 210, H - 50);
    for (Sprite* s : {pauseButton_, scoreFrame_, timerFrame_}) {
        s->setScale(stretch.x, stretch.y);
        addChild(s, 6);
    }

    time_ = kRoundSeconds;
    auto frameLabel = [](Sprite* frame, const char* text) {
        Label* label = shellLabel(text, kHudSize);
        const Size& size = frame->getContentSize();
        label->setPosition(size.width / 2 + 30, size.height / 2 - 3);
        frame->addChild(label);
        return label;
    };
    // This text is not derived from kRoundSeconds, so the two have to be changed together.
    timerLabel_ = frameLabel(timerFrame_, "90");
    scoreLabel_ = frameLabel(scoreFrame_, "00");
}

// Returns the panel's layer and hands the overlay back through the reference. The overlay starts
// at kHidden because openForPlay takes any other opacity as paused or ending.
Layer* ArcadeShell::addPanel(const char* overlayFile, int overlayZ, Sprite*& overlay, const Vec2& parked,
                             float scale) {
    Size win = Director::getInstance()->getWinSize();
    overlay = addSprite(overlayFile, Vec2(win.width / 2, win.height / 2), overlayZ);
    overlay->setOpacity(kHidden);
    Layer* layer = Layer::create();
    layer->setPosition(parked);
    layer->setScale(scale);
    addChild(layer, 15);
    return layer;
}

void ArcadeShell::buildPausePanel() {
    Size win = Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;
    pauseLayer_ = addPanel("Bon_Pop_Black.png", 12, pauseOverlay_, kPauseParked, 0);
    addSprite("Hole_pause_panel.png", Vec2(cx, cy), 0, pauseLayer_);
    play_ = addSprite("Hole_Play.png", Vec2(cx, cy - 70), 0, pauseLayer_);
    restart_ = addSprite("Hole_Restart.png", Vec2(cx - 160, cy - 70), 0, pauseLayer_);
    level_ = addSprite("Hole_Level.png", Vec2(cx + 160, cy - 70), 0, pauseLayer_);
}

void ArcadeShell::buildEndPanel() {
    Size win = Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;

    endLayer_ = addPanel("Fish_popup_bg.png", 10, endOverlay_, kEndParked, 0.2f);
    Sprite* rays = addSprite("Fish_rays.png", Vec2(cx, cy), 0, endLayer_);
    rays->runAction(forever(RotateBy::create(5, 360)));
    addSprite("Hole_score_panel.png", Vec2(cx, cy), 0, endLayer_);
    Sprite* left = addSprite("Fish_leaf_left.png", Vec2(rules_.leftLeafX, rules_.leftLeafY), 0, endLayer_);
    left->setAnchorPoint(Vec2(0.7f, 0.2f));
    // The sway returns to zero skew, so each repeat starts where the last one ended, without a
    // jump.
    left->runAction(forever(Sequence::create(SkewTo::create(0.5, 5, 2), SkewTo::create(0.5, 0, 0))));
    Sprite* right = addSprite("Fish_leaf_right.png", Vec2(rules_.rightLeafX, rules_.rightLeafY), 0, endLayer_);
    right->setAnchorPoint(Vec2(0.3f, 0.1f));
    right->runAction(forever(Sequence::create(SkewTo::create(0.5, -5, 2), SkewTo::create(0.5, 0, 0))));
    const Vec2 trophy(cx, cy + rules_.trophyFromMiddle);
    addSprite("trophy_back_part.png", trophy, 0, endLayer_);
    // The cup is added between the trophy's back and front parts; all three share z 0, so the
    // order of adding decides what covers what.
    Sprite* cup = addSprite("Pop_Trophy.png", Vec2(cx, rules_.cupY), 0, endLayer_);
    cup->setAnchorPoint(Vec2(0.5f, 0.02f));
    cup->runAction(forever(Sequence::create(ScaleTo::create(1.3, 1, 0.9f), ScaleTo::create(1.3, 1, 1))));
    addSprite("trophy_front_part.png", trophy, 0, endLayer_);

    endScore_ = shellLabel("00", kEndSize);
    endScore_->setPosition(390, 310);
    endLayer_->addChild(endScore_);
    best_ = shellLabel("00", kEndSize);
    best_->setPosition(645, 310);
    endLayer_->addChild(best_);
    replay_ = addSprite("Finish_replay_Btn.png", Vec2(cx + rules_.buttonsFromMiddle, cy - 180), 0, endLayer_);
    endLevel_ = addSprite("Finish_level_Btn.png", Vec2(cx - rules_.buttonsFromMiddle, cy - 180), 0, endLayer_);
}

void ArcadeShell::buildHintCard() {
    Size win = Director::getInstance()->getWinSize();
    hintCard_ = addSprite("Bon_Pop_Black.png", Vec2(win.width / 2, win.height / 2), rules_.hintZ);
    const Size& card = hintCard_->getContentSize();
    Sprite* picture = addSprite(rules_.hintPicture, Vec2(card.width / 2, card.height / 2), 0, hintCard_);
    picture->setTag(rules_.hintPictureTag);

    // onTouchBegan looks only at the card's opacity, so each branch must set it: 255 makes the
    // card take taps, 0 lets touches through to the game.
    if (HintSet == 1) {
        hintCard_->setOpacity(kShown);
    } else {
        Start_View();
        hintCard_->setVisible(false);
        hintCard_->setOpacity(kHidden);
    }
    HintSet = 0;
}

// --- the round ---------------------------------------------------------------

void ArcadeShell::Start_View() {
    // A card that fades out calls this 0.4 s after the tap, so the round may already have ended by
    // then.
    if (ended_) return;
    // The key must stay the same as the one stopCountdown passes to unschedule.
    schedule([this](double) { SetTime(); }, "SetTime", kTick);
}

void ArcadeShell::stopCountdown() { unschedule("SetTime"); }

// The tick pads the time whatever clockDigits says. With Plain digits, a clock taken at "03"
// writes "8", and the next tick writes "07".
void ArcadeShell::SetTime() {
    if (ended_) return;
    --time_;
    timerLabel_->setString(padded(time_));
    if (time_ != 0) return;
    if (rules_.timeUpSound) audio().playEffect(rules_.timeUpSound);
    View_Complete();
}

void ArcadeShell::View_Complete() {
    if (ended_) return;
    // Set before anything else, so that a later call, a tick or Start_View finds the round over
    // and the best score is handled once.
    ended_ = true;
    play(rules_.endSounds);
    stopCountdown();
    endOverlay_->runAction(FadeTo::create(0.2, kShown));
    endScore_->setString(padded(score_));

    KeyValueStore& store = KeyValueStore::instance();
    int best = store.getIntegerForKey(rules_.bestKey, 0);
    // A missing key reads as 0, so a first round that scores 0 stores nothing, and neither does a
    // tie.
    if (score_ > best) {
        store.setIntegerForKey(rules_.bestKey, score_);
        store.flush();
        best = score_;
    }
    best_->setString(padded(best));

    // The panel grows from its parked scale of 0.2 for 0.35 s, while the overlay is full after 0.2
    // s. The end buttons therefore answer before the growth is finished.
    ActionInterval* grow = ScaleTo::create(0.35, 1);
    if (rules_.endBounces) grow = EaseBounceOut::create(grow);
    endLayer_->runAction(Spawn::create(grow, MoveTo::create(rules_.endMoveSeconds, Vec2(0, 0))));
    if (rules_.endLockSeconds > 0) lock_.hold(rules_.endLockSeconds);
}

void ArcadeShell::addTime(int seconds) {
    time_ += seconds;
    writeTime(rules_.clockDigits);
}

void ArcadeShell::addScore(int delta) {
    // A score of 3 with a delta of -5 becomes 0, not -2. Points that arrive after View_Complete
    // change only the HUD, since the end panel and the best score were written there.
    score_ = std::max(0, score_ + delta);
    writeScore();
}

void ArcadeShell::writeScore() {
    scoreLabel_->setString(rules_.scoreDigits == ArcadeRules::Digits::Padded ? padded(score_) : std::to_string(score_));
}

void ArcadeShell::writeTime(ArcadeRules::Digits digits) {
    timerLabel_->setString(digits == ArcadeRules::Digits::Padded ? padded(time_) : std::to_string(time_));
}

// --- touches -----------------------------------------------------------------

bool ArcadeShell::openForPlay() const {
    // After Play the pause overlay takes 0.2 s to fade, and play stays shut until it reaches
    // exactly 0. With the end overlay at 128, only rules with answersWhileEnding still let play
    // through.
    if (pauseOverlay_->getOpacity() != kHidden) return false;
    uint8_t end = endOverlay_->getOpacity();
    return end == kHidden || (rules_.answersWhileEnding && end < kShown);
}

bool ArcadeShell::onTouchBegan(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    if (rules_.refusesWhileBusy && lock_.isBusy()) return false;
    // Covers both ways the card leaves. Once a slide is over the card has no action and its
    // opacity is 254, so the next test does not take it for a waiting card.
    if (hintCard_->getNumberOfRunningActions() > 0) return false;
    if (hintCard_->getOpacity() == kShown && hintCard_->getBoundingBox().containsPoint(touchPoint_)) {
        tapCard();
        return false;
    }
    // When the buttons answer here, answer also covers the game's play. Otherwise only play may
    // run now, and the buttons wait for onTouchEnded.
    if (rules_.buttons == ArcadeRules::Phase::Began) answer(touchPoint_);
    else if (rules_.play == ArcadeRules::Phase::Began && openForPlay()) playTouch(touchPoint_);
    return true;
}

void ArcadeShell::onTouchMoved(Touch* touch, Event*) { touchPoint_ = convertTouchToNodeSpace(touch); }

void ArcadeShell::onTouchEnded(Touch* touch, Event*) {
    touchPoint_ = convertTouchToNodeSpace(touch);
    log("Vec2(%0.2f,%0.2f)", touchPoint_.x, touchPoint_.y);
    if (rules_.buttons != ArcadeRules::Phase::Ended || touchCancelled()) return;
    answer(touchPoint_);
}

// The first match wins. A touch on the pause button ends here even when pausing is refused, so it
// never falls through to playTouch. While an overlay is partly faded its panel does not answer,
// because the test is for exactly 255.
void ArcadeShell::answer(const Vec2& p) {
    if (pauseOverlay_->getOpacity() == kShown) {
        pausePanel(p);
    } else if (endOverlay_->getOpacity() == kShown) {
        endPanel(p);
    } else if (holds(pauseButton_, p)) {
        if (openForPlay()) pauseRound();
    } else if (rules_.play == rules_.buttons && openForPlay()) {
        playTouch(p);
    }
}

void ArcadeShell::tapCard() {
    play(rules_.hintSounds);
    if (rules_.cardExit == ArcadeRules::CardExit::FadeOut) {
        hintCard_->runAction(Sequence::create(FadeTo::create(0.4, kHidden), CallFunc::create([this] { Start_View(); })));
        // The picture is found by the tag buildHintCard gave it, so a column that uses FadeOut
        // needs a tag of its own, as tree jumping has with 5.
        if (Node* picture = hintCard_->getChildByTag(rules_.hintPictureTag))
            picture->runAction(FadeTo::create(0.4, kHidden));
        return;
    }
    Start_View();
    // 254 looks the same as 255 but no longer counts as a waiting card.
    hintCard_->setOpacity(kDismissed);
    hintCard_->runAction(MoveTo::create(0.32, Vec2(hintCard_->getPositionX(), kCardGone)));
}

void ArcadeShell::pauseRound() {
    play(rules_.pauseSounds);
    Director::getInstance()->pause();
    // Full opacity is what makes answer send the next touch to pausePanel.
    pauseOverlay_->setOpacity(kShown);
    pauseLayer_->setScale(1);
    pauseLayer_->setPosition(0, 0);
}

void ArcadeShell::pausePanel(const Vec2& p) {
    Director* director = Director::getInstance();
    if (holds(play_, p)) {
        play(rules_.playSounds);
        pulse(play_);
        // These actions are queued while the director is paused and begin to move only after the
        // resume below.
        pauseOverlay_->runAction(FadeTo::create(0.2, kHidden));
        // The layer is already at scale 1, so this step acts as a 0.2 s wait that keeps the panel
        // in place while the overlay fades; then it is parked.
        pauseLayer_->runAction(Sequence::create(ScaleTo::create(0.2, 1), Place::create(kPauseParked)));
        director->resume();
    } else if (holds(restart_, p)) {
        // Resumed before the scene is replaced, since the transition would stand still under a
        // paused director.
        director->resume();
        audio().playEffect("Tap.mp3");
        pulse(restart_);
        replayGame();
    } else if (holds(level_, p)) {
        director->resume();
        audio().playEffect("Tap.mp3");
        pulse(level_);
        leaveForList();
    }
}

void ArcadeShell::endPanel(const Vec2& p) {
    if (holds(replay_, p)) {
        audio().playEffect("Tap.mp3");
        pulse(replay_);
        replayGame();
    } else if (holds(endLevel_, p)) {
        audio().playEffect("Tap.mp3");
        pulse(endLevel_);
        leaveForList();
    }
}

void ArcadeShell::replayGame() {
    // Without a factory the tap still sounds and pulses, but the scene stays.
    if (!fresh_) return;
    Director::getInstance()->replaceScene(TransitionPageTurn::create(0.5, fresh_(), true));
}

void ArcadeShell::leaveForList() {
    Director::getInstance()->replaceScene(TransitionFade::create(0.2, Loading_Screen::createScene(), Color3B::WHITE));
}

void ArcadeShell::onBack() {
    Director* director = Director::getInstance();
    if (director->isPaused()) director->resume();
    GameLayer::onBack();
}
