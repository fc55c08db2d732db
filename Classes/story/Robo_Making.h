#pragma once
// Robot building, the second scene of the fish-and-robot story: the child
// builds a robot dinosaur from ten parts. A tray on the right shows four of
// them at a time in a shuffled order; a part dragged onto its place on the
// robot's outline snaps in with a sparkle and the next part of the order
// takes the freed tray slot. With all ten placed the tray slides away and the
// scene's own level-done button pulses; it asks the host for a full-screen ad
// and opens robot fishing. The back key leaves at once.
#include <array>

#include "frame/GameLayer.h"
#include "story/RoboMakingTables.h"

class Robo_Making : public GameLayer {
public:
    // The back key leaves through the loading screen at once.
    Robo_Making() : GameLayer(BackExit{.tapSound = "Btn_tap.mp3", .stopsTracks = false, .fade = 0}) {}
    ~Robo_Making() override;
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // --- what the scene shows (tests); parts are numbered 1 to 10 ----------
    platform::Sprite* thumbnail(int n) const { return isPart(n) ? thumbs_[n] : nullptr; }
    platform::Sprite* dragCopy(int n) const { return isPart(n) ? copies_[n] : nullptr; }
    platform::Sprite* outlineHint(int n) const { return isPart(n) ? hints_[n] : nullptr; }
    platform::Sprite* placedPart(int n) const { return isPart(n) ? placed_[n] : nullptr; }
    platform::Sprite* partSixSecond() const { return sixSecond_; }
    platform::Sprite* trayPanel() const { return tray_; }
    platform::Sprite* hand() const { return hand_; }
    platform::Sprite* levelDoneButton() const { return levelDone_; }
    // The order in which the parts enter the tray (entries 0 to 9).
    const std::array<int, robomaking::kParts>& order() const { return order_; }
    int selectedPart() const { return selected_; }
    int nextTrayIndex() const { return nextTray_; }
    int partsPlaced() const { return placedCount_; }
    static platform::Vec2 targetOf(int n);

protected:
    bool setUpScene() override;

private:
    static bool isPart(int n) { return n >= 1 && n <= robomaking::kParts; }
    // The first target within snap distance of `at`, in part order; 0 for none.
    static int targetNear(const platform::Vec2& at);
    void placePart(int n);
    void sendBack(int n);
    void restartHand();
    // The tray's thumbnail grows in at `at`.
    void slideIn(platform::Sprite* thumbnail, const platform::Vec2& at);
    void finish();

    // Index 0 is unused: parts count from 1.
    std::array<platform::Sprite*, robomaking::kParts + 1> thumbs_{};
    std::array<platform::Sprite*, robomaking::kParts + 1> copies_{};
    std::array<platform::Sprite*, robomaking::kParts + 1> hints_{};
    std::array<platform::Sprite*, robomaking::kParts + 1> placed_{};
    platform::Sprite* sixSecond_ = nullptr;
    platform::Sprite* background_ = nullptr;
    platform::Sprite* outline_ = nullptr;
    platform::Sprite* tray_ = nullptr;
    platform::Sprite* hand_ = nullptr;
    platform::Sprite* levelDone_ = nullptr;

    int selected_ = 0;
    std::array<int, robomaking::kParts> order_{};
    int nextTray_ = robomaking::kTraySlots;
    int placedCount_ = 0;
    platform::Vec2 touchPoint_;
};
