#pragma once
// Fishing, the game of egg 5: the hatchling sits on the river bank between
// the river and a bucket while fish leap out of the water in arcs and fall
// back. A demo fish hangs in the air first; tapping it counts down (four
// pictures) to a 60-second round. A tapped fish flies into the bucket (5
// points, 1 % of the catch bar) while the dinosaur pounces; bombs catch every
// fish not yet caught (10 points and 2 % each), an ice cube freezes the
// dinosaur until its block is tapped three times, and the time fish stops
// the clock for 10 s. The round ends once: when the clock reaches 0, or when
// a fish is tapped with the catch bar full. Then the overlay's level-done
// button lights up and leads to the celebration. No score is stored.
//
// The round's end is a flag: the clock stops at 0 and is never started
// again (a time fish caught after the end leaves it stopped), the spawners
// stop, and the end (its sounds, the lit button) comes once however many
// fish are tapped after it. Fish still in the air after the end can be
// caught as before.
#include <cstdint>

#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "frame/Probe.h"

namespace platform {
class Label;
class ProgressTimer;
} // namespace platform
namespace platform::skeleton {
class SkeletonAnimation;
}

class Fishing_View : public GameLayer {
public:
    // The back key leaves through the loading screen.
    Fishing_View() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
    ~Fishing_View() override;
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // The round begins (2.9 s after the demo fish): the clock and both spawners.
    void Start_View();
    // One tick of the clock.
    void SetTimer();
    // The end of a time freeze: the clock goes on (unless the round is over).
    void StopTime();
    // One fish (or none, one turn in ten), and the spawner re-arms.
    void GeneratFish();
    // One bomb, ice cube or time fish, and the spawner re-arms.
    void GeneratBoom();
    // The object with this tag has fallen back into the river.
    void FishEnd(int tag);
    // The tapped ice cube has reached the dinosaur: it freezes.
    void SetIce();
    // The end of the round (once).
    void LevelCompleted();

    // Where fish kind k (1 to 11) sits on its carrier: (dx, dy) of
    // (carrier width / 2 - dx, dy); (0, 0) for a kind outside the table.
    static platform::Vec2 kindOffset(int kind);

    // --- what the scene shows (tests) ---------------------------------------
    int score() const { return score_; }
    int timeLeft() const { return timeLeft_; }
    int nextTag() const { return nextTag_; }
    int attackNo() const { return attackNo_; }
    bool isEnded() const { return ended_; }
    const platform::Vec2& touchPoint() const { return touchPoint_; }
    // The leaping object with this tag (101 on), or nullptr.
    platform::Sprite* object(int tag) const;
    platform::Sprite* spawnHost() const { return spawnHost_; }
    platform::ProgressTimer* catchBar() const { return catchBar_; }
    platform::Label* scoreLabel() const { return scoreLabel_; }
    platform::Label* timeLabel() const { return timeLabel_; }
    platform::Sprite* timerPanel() const { return timerPanel_; }
    platform::skeleton::SkeletonAnimation* timeFish() const { return timeFish_; }
    platform::Sprite* iceBack() const { return iceBack_; }
    platform::Sprite* iceFront() const { return iceFront_; }
    platform::skeleton::SkeletonAnimation* dinosaur() const { return dino_; }
    platform::Sprite* demoFish() const { return demoFish_; }
    platform::Sprite* hand() const { return hand_; }
    // n = 1 to 4.
    platform::Sprite* countdownPicture(int n) const { return (n >= 1 && n <= 4) ? countdown_[n - 1] : nullptr; }
    platform::Node* praiseLock() const { return praiseLock_.node(); }
    platform::Node* pulseLock() const { return pulseLock_.node(); }

protected:
    bool setUpScene() override;

private:
    void buildScenery();
    void buildPlayers();
    void preloadRound();
    platform::skeleton::SkeletonAnimation* addSkeleton(const char* base, float scale, const platform::Vec2& at,
                                                       platform::Node* parent = nullptr);
    // A fish carrier of `kind` with its skeleton; not yet in the layer.
    platform::Sprite* makeFish(int kind);
    void splashAt(const platform::Vec2& at);
    void leap(platform::Sprite* object, bool fromRight);

    // The tap rules.
    void objectLoop();
    void fishTap(platform::Sprite* fish);
    void timeFishTap(platform::Sprite* fish);
    void iceCubeTap(platform::Sprite* cube);
    void bombTap(platform::Sprite* bomb);
    void iceTap();
    void demoFishCheck();
    void catchFlight(platform::Sprite* object, float scale);
    void addToCatchBar(float percent);
    void showScore();
    static platform::Label* makePointsLabel(const char* text);
    void pointsLabel(const char* text);
    void tapFlash(const platform::Vec2& at);
    void hitStar(const platform::Vec2& at);
    void comboBadge();
    void pounce();
    void strikeSide();
    void attack();
    void idleAfter();

    int32_t score_ = 0;
    int32_t timeLeft_ = 60;
    int32_t nextTag_ = 101;
    int32_t attackNo_ = 2;
    bool ended_ = false;
    platform::Vec2 touchPoint_;

    platform::Sprite* spawnHost_ = nullptr;
    platform::Sprite* secondSky_ = nullptr;  // runs the end's voice, nothing else
    platform::Sprite* catchPanel_ = nullptr;
    platform::Label* scoreLabel_ = nullptr;
    platform::ProgressTimer* catchBar_ = nullptr;
    platform::Sprite* timerPanel_ = nullptr;
    platform::skeleton::SkeletonAnimation* timeFish_ = nullptr;
    platform::Label* timeLabel_ = nullptr;
    platform::Sprite* iceBack_ = nullptr;  // its tag is the block's stage, 1 to 4
    platform::Sprite* iceFront_ = nullptr;
    platform::skeleton::SkeletonAnimation* dino_ = nullptr;
    platform::Sprite* demoFish_ = nullptr;
    platform::Sprite* hand_ = nullptr;
    platform::Sprite* countdown_[4] = {};
    BusyLock praiseLock_;  // the big tree
    BusyLock pulseLock_;   // the far tree
    Probe rightAim_;
    Probe leftAim_;
};
