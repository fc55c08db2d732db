#pragma once
// The bath of egg 6: the hatchling sits in a river under a mountain and the
// child washes it with the tools of a tray along the bottom edge, four pages
// of it turned with a next and a previous button:
//
//   page 1: magnifier, soap, shower, towel;
//   page 2: hair dryer, shampoo, shower, towel;
//   page 3: four bath toys;   page 4: four bowls of flower petals.
//
// Sixteen steps, each one flag of the completion record: find and spray the
// three germs (the magnifier opens a germ panel, the spray bottle kills
// them), soap, shampoo, rinse the soap off, rinse the shampoo off, dry after
// each rinse, blow-dry five dirt spots, four toys in the water and four
// bowls of petals poured over the dinosaur. The sixteenth lights the
// overlay's level-done button once. The germs come first: until the third is
// sprayed only the magnifier (and the hair dryer on page 2) can be picked.
//
// A touch that begins while the mountain (the busy lock) runs an action is
// refused whole. The mountain's opacity is the voice lock: a tool speaks its
// voice line once per stroke. The dinosaur's tag is its state: 0 idle, 1 a
// tool is on it, 2 a one-shot reaction (then idle after 1.33 s).
//
// When the scene is left (the back key, the celebration) the river's sound
// and the looping tool sound stop as the exit begins, even when a finger is
// still on a tool.
#include <cstdint>

#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "frame/Probe.h"
#include "frame/StepFlags.h"
#include "story/BathTables.h"

namespace platform {
class ParticleSystem;
}
namespace platform::skeleton {
class SkeletonAnimation;
}

class BathView : public GameLayer {
public:
    enum Tool { kNoTool = 0, kMagnifier = 1, kSpray = 2, kSoap = 3, kShampoo = 4, kShower = 5, kTowel = 6,
                kHairDryer = 7 };
    enum DinoState { kIdle = 0, kApplying = 1, kReacting = 2 };

    // The back key leaves through the loading screen.
    BathView() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
    ~BathView() override;
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;
    void onExitTransitionDidStart() override;

    // The idle queue: 200 idles, every third "Idle_EB"; the state becomes 0.
    void Idle();
    // The spray bottle goes back to its place when no tool is in hand.
    void Check();
    // The completion check: the overlay opens once, with the sixteenth step.
    void Complete_Set();
    void ResetFlower(int) {}

    // --- what the scene shows (tests) ---------------------------------------
    platform::skeleton::SkeletonAnimation* dinosaur() const { return dino_; }
    platform::Sprite* mountain() const { return mountain_; }
    platform::Sprite* river() const { return river_; }
    platform::Sprite* dimOverlay() const { return dim_; }
    platform::Node* germPanel() const { return germPanel_; }
    platform::Sprite* sprayBottle() const { return bottle_; }
    platform::Sprite* magnifierThumb() const { return magnifierThumb_; }
    // Tools 3 (soap) to 7 (hair dryer).
    platform::Sprite* toolThumb(int tool) const { return isWashTool(tool) ? thumbs_[tool - 3] : nullptr; }
    platform::Sprite* toolSprite(int tool) const { return isWashTool(tool) ? tools_[tool - 3] : nullptr; }
    platform::Sprite* tipProbe() const { return tip_.sprite(); }
    platform::Sprite* nextButton() const { return next_; }
    platform::Sprite* previousButton() const { return previous_; }
    // k = 0 to 34 / 0 to 14 / 1 to 5 / 1 to 4.
    platform::Sprite* soapFoam(int k) const { return soapFoam_[k]; }
    platform::Sprite* shampooFoam(int k) const { return shampooFoam_[k]; }
    platform::Sprite* drop(int k) const { return drops_[k]; }
    platform::Sprite* dirt(int k) const { return dirt_[k - 1]; }
    platform::Sprite* toy(int k) const { return toys_[k - 1]; }
    platform::Sprite* toyThumb(int k) const { return toyThumbs_[k - 1]; }
    platform::Sprite* bowl(int k) const { return bowls_[k - 1]; }
    platform::Sprite* flower(int bowl, int m) const { return flowers_[bowl - 1][m]; }
    int activeTool() const { return tool_; }
    int page() const { return page_; }
    int dinoState() const;
    int soapFullCount() const { return soapFull_; }
    int shampooFullCount() const { return shampooFull_; }
    int filledDropCount() const { return filledDrops_; }
    int wipedDropCount() const { return wipedDrops_; }
    int germKills() const { return germKills_; }
    unsigned loopSoundId() const { return loopSoundId_; }
    bool stepDone(int step) const { return steps_.isDone(step); }
    int stepsDone() const { return steps_.count(); }
    bool isOpened() const { return steps_.isOpened(); }

protected:
    bool setUpScene() override;

private:
    static bool isWashTool(int tool) { return tool >= kSoap && tool <= kHairDryer; }
    const bath::ToolRow& row(int tool) const { return bath::kTools[tool - bath::kFirstWashTool]; }

    // Set-up.
    void addFlowers();
    void addToys();
    void addFoamAndDrops();
    void addThumbnailsAndTools();
    void addGermPanel();
    void addToyThumbnails();
    void addBowls();

    // The tray.
    void turnPage(bool next);
    void clearWashing(int page);
    void playTraySound(const char* file);

    // Picking and letting go.
    bool pickTool();
    void pickToyOrBowl();
    void emptyBowl(int i);
    void releaseTool();

    // The washing tools, once per move.
    void moveMagnifier();
    void moveSpray();
    void moveSoap();
    void moveShampoo();
    void moveShower();
    void moveTowel();
    void moveHairDryer();
    void killGerm(int k);
    bool onBody(int tool) const;
    void touchTimer();
    void voiceLine(const char* file);
    void applyAnimation(const char* name);
    void offBody();
    void rinse(bool soap);
    void wipeDrops();
    void stopLoopSound();
    void burst();

    // Toys and bowls.
    void putToy(int i);
    void pourBowl(int i);
    void bathReaction();
    // A one-shot reaction: clear the tracks, queue it, state 2, idle after 1.33 s.
    void react(const char* sound, const char* animation);
    void setDinoState(int state);
    void idleLater();
    void markDone(int step);

    platform::Sprite* river_ = nullptr;
    platform::skeleton::SkeletonAnimation* riverSkeleton_ = nullptr;
    platform::Sprite* mountain_ = nullptr;
    BusyLock lock_;  // on the mountain
    platform::skeleton::SkeletonAnimation* dino_ = nullptr;
    platform::skeleton::SkeletonAnimation* smallGerms_[3] = {};
    platform::Sprite* flowers_[4][10] = {};
    platform::Sprite* toys_[4] = {};
    platform::ParticleSystem* toyHints_[4] = {};
    platform::Sprite* soapFoam_[35] = {};
    platform::Sprite* shampooFoam_[35] = {};
    platform::Sprite* drops_[15] = {};
    Probe tip_;
    platform::Sprite* magnifierThumb_ = nullptr;
    platform::Sprite* magnifier_ = nullptr;
    platform::Sprite* thumbs_[5] = {};  // soap, shampoo, shower, towel, hair dryer
    platform::Sprite* tools_[5] = {};
    platform::ParticleSystem* bowlHint_ = nullptr;
    platform::Sprite* dirt_[5] = {};
    platform::Sprite* next_ = nullptr;
    platform::Sprite* previous_ = nullptr;
    platform::Sprite* dim_ = nullptr;
    platform::Node* germPanel_ = nullptr;
    platform::Sprite* panelBg_ = nullptr;
    platform::skeleton::SkeletonAnimation* bigGerms_[3] = {};
    Probe germProbes_[3];
    platform::ParticleSystem* germHints_[3] = {};
    Probe sprayProbe_;
    platform::Sprite* bottle_ = nullptr;
    platform::Sprite* toyThumbs_[4] = {};
    platform::Sprite* toyCopies_[4] = {};
    platform::Sprite* bowls_[4] = {};

    int tool_ = kNoTool;
    int page_ = 1;
    int draggedToy_ = 0;
    int draggedBowl_ = 0;
    platform::Vec2 bowlStart_;
    StepFlags steps_{bath::kStepCount};
    unsigned traySoundId_ = 0;
    unsigned loopSoundId_ = 0;
    unsigned voiceId_ = 0;
    platform::Vec2 touchPoint_;
    int debugIndex_ = 1;

    int germKills_ = 0;
    int soapFull_ = 1;
    int shampooFull_ = 0;
    int filledDrops_ = 1;
    int soapRinsed_ = 0;
    int shampooRinsed_ = 0;
    int wipedDrops_ = 0;
    int dirtCount_ = 0;
    uint8_t soapDirtFaded_ = 0;
    uint8_t shampooDirtFaded_ = 0;
};
