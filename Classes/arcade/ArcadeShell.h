#pragma once
// The arcade shell: the frame the three timed games share. It holds the
// round's time (90 s) and score and builds, around the game's own nodes, the
// HUD (pause button, score and timer frames with their labels), the how-to
// card, the 90-second countdown, the pause panel (Play, Restart, Level), the
// end panel with the best score kept in the store (replay, level) and the
// back key. Everything one game does differently is one column of
// ArcadeRules (ArcadeRules.h); the shell has no other knowledge of its games.
//
// How a game plugs in:
//
//     class Water_Jump : public ArcadeShell {
//     public:
//         Water_Jump() : ArcadeShell(kWaterJumpRules, &Water_Jump::createScene) {}
//         static platform::Scene* createScene() { return createSceneWith<Water_Jump>(); }
//     protected:
//         void buildPlay() override;              // the scenery, leaves, dinosaur
//         void onHudReady() override;             // time is 90, the labels exist
//         void playTouch(const platform::Vec2& p) override;   // the hop buttons
//     };
//
// and calls, from its play: addScore(±n), addTime(5) for a clock, and
// View_Complete() for an early end (a fall, a thorn fish). A game whose
// rules refuse touches while busy hands its busy lock over with
// useBusyLock() in buildPlay().
//
// The set-up runs, in this order: the overlay panel (the rules' z, its
// level-done button hidden or not); the game's buildPlay(); the HUD, the time
// set to 90 and the labels "90" and "00"; the game's onHudReady(); the pause
// overlay and panel; the end overlay and panel with their endless motions;
// the how-to card. With HintSet 1 the card waits at opacity 255 and the
// countdown waits for it; otherwise the card is hidden at opacity 0 and the
// countdown starts at once (first tick 1 s later). HintSet is then 0, so a
// replay never shows the card. The scene base registers the listeners last.
//
// Touches, in the rules' phases: a touch is refused (not claimed) while the
// game's busy lock holds (where the rules say so) or the card moves; a tap on
// the waiting card dismisses it (not claimed). Otherwise, in the buttons'
// phase: the pause panel while paused, else the end panel once the end
// overlay is full, else the pause button, else the game's play; in the play's
// own phase, when it differs, the game's play alone. The game's play and the
// pause button answer only while not paused and the end overlay is 0 (or,
// where the rules say so, still fading in). A cancelled touch never presses a
// button nor plays. Every other touch that began is claimed.
//
// A round ends once: View_Complete (the time running out, a fall, a thorn
// fish) shows the end panel and writes the best score only the first time; a
// second end in the same or a later frame does nothing. The best score is
// written and flushed only when the round's score beats it strictly. Replay
// and Restart open a fresh scene of the game through a 0.5 s page turn played
// backwards; Level and the end panel's level button go to the loading screen
// through a 0.2 s fade through white; the back key leaves like the other
// games (the director resumed first when paused).
//
// Pausing pauses the scene director (every action and timer, the countdown
// included, stands; touches still arrive), so the pause panel is put on
// screen directly, not by actions. A looping game sound kept by an action
// (the river) stands with it: its clip playing runs out and the loop goes on
// after Play. The end panel pauses nothing: the world behind it, its sounds
// included, runs on until the scene is left.
#include <string>

#include "ArcadeRules.h"
#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "frame/GameRoutes.h"

namespace platform {
class Label;
class Layer;
}  // namespace platform

class ArcadeShell : public GameLayer {
public:
    static constexpr int kRoundSeconds = 90;
    static constexpr int kClockSeconds = 5;

    // Overlay states (opacity).
    static constexpr uint8_t kShown = 255;      // paused / the end panel is up / the card waits
    static constexpr uint8_t kDismissed = 254;  // the card slides off
    static constexpr uint8_t kHidden = 0;       // not paused / the round runs / no card

    // The countdown tick, every 1.0 s: one second less; at 0 the round ends.
    void SetTime();
    // Ends the round (once): the end panel and the best score.
    void View_Complete();
    // Starts the countdown (every 1.0 s); nothing once the round has ended.
    void Start_View();

    // A clock: `seconds` more, the timer label rewritten the game's way.
    void addTime(int seconds);
    // The score changes by `delta`, never below 0; the label the game's way.
    void addScore(int delta);

    int time() const { return time_; }
    int score() const { return score_; }
    bool roundEnded() const { return ended_; }
    const ArcadeRules& rules() const { return rules_; }

    // The shell's padded number format: "%d" from 10 on, "0%d" below.
    static std::string padded(int value);

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) final;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) final;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) final;

    // --- what the shell shows (tests) --------------------------------------
    platform::Sprite* pauseButton() const { return pauseButton_; }
    platform::Sprite* scoreFrame() const { return scoreFrame_; }
    platform::Sprite* timerFrame() const { return timerFrame_; }
    platform::Label* timerLabel() const { return timerLabel_; }
    platform::Label* scoreLabel() const { return scoreLabel_; }
    platform::Sprite* pauseOverlay() const { return pauseOverlay_; }
    platform::Layer* pauseLayer() const { return pauseLayer_; }
    platform::Sprite* playButton() const { return play_; }
    platform::Sprite* restartButton() const { return restart_; }
    platform::Sprite* levelButton() const { return level_; }
    platform::Sprite* endOverlay() const { return endOverlay_; }
    platform::Layer* endLayer() const { return endLayer_; }
    platform::Label* endScoreLabel() const { return endScore_; }
    platform::Label* bestLabel() const { return best_; }
    platform::Sprite* replayButton() const { return replay_; }
    platform::Sprite* endLevelButton() const { return endLevel_; }
    platform::Sprite* hintCard() const { return hintCard_; }
    // The latest touch in the layer's space.
    const platform::Vec2& touchPoint() const { return touchPoint_; }

protected:
    // `fresh` makes a new scene of the same game (replay and Restart).
    ArcadeShell(const ArcadeRules& rules, SceneFactory fresh);

    // The game's own nodes, built between the overlay panel and the HUD.
    virtual void buildPlay() = 0;
    // Right after the HUD: the time is 90 and the labels exist.
    virtual void onHudReady() {}
    // The game's play for a touch at `p` (layer space), in the rules' play
    // phase, once the shell's gates let it through.
    virtual void playTouch(const platform::Vec2& p) = 0;

    // The countdown stops (a catch that ends the round a little later).
    void stopCountdown();

    // The game's busy lock: refuses touches where the rules say so, and
    // holds at the end of the round for the rules' time.
    void useBusyLock(const BusyLock& lock) { lock_ = lock; }
    const BusyLock& busyLock() const { return lock_; }

    // The game's play may answer now: not paused, and the end overlay 0 (or
    // still fading in, where the rules say so).
    bool openForPlay() const;

    // The button pulse: 0.8 at once, then back to (1, 1) in 0.2 s.
    static void pulse(platform::Node* button);
    // Whether `button`'s box holds the touch at `p` (layer space), whatever
    // layer the button lies in.
    bool holds(const platform::Node* button, const platform::Vec2& p) const;

    bool setUpScene() final;
    void onBack() override;

private:
    void buildHud();
    // An overlay (opacity 0) over the window's middle and, at z 15, the
    // panel's layer, parked off screen at `scale` until it comes in.
    platform::Layer* addPanel(const char* overlayFile, int overlayZ, platform::Sprite*& overlay,
                              const platform::Vec2& parked, float scale);
    void buildPausePanel();
    void buildEndPanel();
    void buildHintCard();

    // The shell's buttons and the game's play for a touch at `p`.
    void answer(const platform::Vec2& p);
    void tapCard();
    void pauseRound();
    void pausePanel(const platform::Vec2& p);
    void endPanel(const platform::Vec2& p);
    void replayGame();
    void leaveForList();

    void writeScore();
    void writeTime(ArcadeRules::Digits digits);

    const ArcadeRules& rules_;
    SceneFactory fresh_;
    BusyLock lock_;

    int32_t time_ = 0;
    int32_t score_ = 0;
    bool ended_ = false;
    platform::Vec2 touchPoint_;

    platform::Sprite* pauseButton_ = nullptr;
    platform::Sprite* scoreFrame_ = nullptr;
    platform::Sprite* timerFrame_ = nullptr;
    platform::Label* timerLabel_ = nullptr;
    platform::Label* scoreLabel_ = nullptr;
    platform::Sprite* pauseOverlay_ = nullptr;
    platform::Layer* pauseLayer_ = nullptr;
    platform::Sprite* play_ = nullptr;
    platform::Sprite* restart_ = nullptr;
    platform::Sprite* level_ = nullptr;
    platform::Sprite* endOverlay_ = nullptr;
    platform::Layer* endLayer_ = nullptr;
    platform::Label* endScore_ = nullptr;
    platform::Label* best_ = nullptr;
    platform::Sprite* replay_ = nullptr;
    platform::Sprite* endLevel_ = nullptr;
    platform::Sprite* hintCard_ = nullptr;
};
