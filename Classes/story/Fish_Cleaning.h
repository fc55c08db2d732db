#pragma once
// Fish cleaning, the first scene of the fish-and-robot story: a sad,
// sneezing dinosaur covered in dirt talks in a thought bubble. A tap on the
// background asks for its next line; its Next button zooms in on it, where
// the child hoses twelve dirt items off with a water jet that follows the
// finger. Clean, the dinosaur flaps its wing, the view zooms back out, it
// speaks its last two lines, and the second Next press opens robot building.
// The overlay panel is embedded but never opened; the back key leaves at once.
#include <array>
#include <cstdint>

#include "frame/BusyLock.h"
#include "frame/GameLayer.h"
#include "story/FishCleaningTables.h"

namespace platform {
class Label;
class Layer;
}
namespace platform::skeleton {
class SkeletonAnimation;
}

class Fish_Cleaning : public GameLayer {
public:
    // The back key leaves through the loading screen at once.
    Fish_Cleaning() : GameLayer(BackExit{.tapSound = "Btn_tap.mp3", .stopsTracks = false, .fade = 0}) {}
    ~Fish_Cleaning() override;
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;
    // The shower never outlives the scene.
    void onExit() override;

    // Speaks line n (1 to 4).
    void SetTalk(int n);
    // Stops the voice whose id is kept; no line stores one, so no voice is cut short.
    void StopWrite();
    // All twelve items are gone.
    void Complete();
    // Zooms back out and leads to line 3.
    void SetNormal();

    // --- what the scene shows (tests) ---------------------------------------
    platform::Sprite* background() const { return background_; }
    platform::Sprite* nextButton() const { return next_; }
    platform::skeleton::SkeletonAnimation* dinosaur() const { return dino_; }
    platform::Sprite* bubble() const { return bubble_; }
    platform::Label* bubbleText() const { return label_; }
    platform::Sprite* hand() const { return hand_; }
    platform::Layer* closeUp() const { return container_; }
    platform::Sprite* wing() const { return wing_; }
    platform::Sprite* closeUpDinosaur() const { return closeDino_; }
    // Row i (0 to 11) of the item table.
    platform::Sprite* item(int i) const { return (i >= 0 && i < fishclean::kItems) ? items_[i] : nullptr; }
    platform::Sprite* hose() const { return hose_; }
    platform::Sprite* jet() const { return jet_; }
    platform::Sprite* splash() const { return splash_; }
    int talkCounter() const { return talkCounter_; }
    int nextPresses() const { return nextPresses_; }
    int itemsCleaned() const { return itemsCleaned_; }
    bool isZoomed() const { return zoomed_ != 0; }
    bool isCleaned() const { return cleaned_ != 0; }
    unsigned showerId() const { return showerId_; }

protected:
    bool setUpScene() override;

private:
    void buildCloseUp();
    void pressNext();
    // The hose starts with the first touch in the band: the hand goes, the shower runs.
    void startShower();
    void stopShower();
    // Splash at the finger, the jet reaching it, the hose turned to it.
    void aimHose(const platform::Vec2& at);
    // The water at full strength again (a fade that had begun is dropped).
    void waterOn();
    void rub(const platform::Vec2& at);
    void rubSpot(platform::Sprite* spot, const platform::Vec2& at);
    void rubShell(platform::Sprite* shell, const platform::Vec2& at);
    void rubGrass(platform::Sprite* grass, const platform::Vec2& at);
    void rubOctopus(platform::Sprite* shell, const platform::Vec2& at);
    // At twelve finished items the scene is clean.
    void completeWhenClean();
    void rock(platform::Sprite* shell, float degrees);
    // The hand shows the hose's way across the close-up, after `delay`.
    void demonstrateHose(double delay);

    platform::Sprite* background_ = nullptr;
    BusyLock lock_;  // on the background
    platform::Sprite* next_ = nullptr;
    platform::skeleton::SkeletonAnimation* dino_ = nullptr;
    platform::Sprite* bubble_ = nullptr;
    platform::Label* label_ = nullptr;
    platform::Sprite* hand_ = nullptr;
    platform::Layer* container_ = nullptr;
    platform::Sprite* wing_ = nullptr;
    std::array<platform::Sprite*, fishclean::kItems> items_{};
    platform::Sprite* closeDino_ = nullptr;
    platform::Sprite* hose_ = nullptr;
    platform::Sprite* jet_ = nullptr;
    platform::Sprite* splash_ = nullptr;

    int talkCounter_ = 2;
    int nextPresses_ = 0;
    int itemsCleaned_ = 0;
    uint8_t zoomed_ = 0;
    uint8_t cleaned_ = 0;
    unsigned showerId_ = 0;
    unsigned voiceId_ = 0;
    platform::Vec2 touchPoint_;
};
