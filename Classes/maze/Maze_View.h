#pragma once
// The maze game: maze ImageNo, a dinosaur above the entrance and an egg
// beside the exit. The child draws the dinosaur's way with a finger: each
// time the finger enters a free corridor cell beside the last footprint, a
// footprint is printed there; touching an earlier footprint wipes it and
// everything printed after it. A footprint on the goal cell makes the egg
// bounce and the dinosaur hop along the trail, one hop every 0.1 s; a second
// after the last hop the next maze opens (a 0.5 s fade through white), or,
// after the second maze of a visit, the overlay's level-done button lights up.
//
// Footprints carry their state in their opacity: 254 printed on a cell, 255
// free and parked far off screen. Footprint 0 is the start print and is never
// wiped; footprint k is the k-th print of the trail after it, so footprint
// currentStep() - 2 is the last print.
//
// Every index into the path, the step slots and the footprints is held to 0
// to N - 1, whatever the finger does. A touch the platform cancels ends like
// a release: the trail stays as it is and the next touch goes on from its
// last print. A maze number outside 1 to 6 shows maze 1 (with a log line).
#include <cstdint>
#include <vector>

#include "frame/GameLayer.h"
#include "frame/HintCard.h"

class Setting_panel;

class Maze_View : public GameLayer {
public:
    static constexpr const char* kVoice = "Enter_maze.mp3";
    static constexpr const char* kStep = "FootStep.mp3";
    // Free footprints wait here after the set-up, and here once wiped.
    static constexpr platform::Vec2 kParked{654654, 564564};
    static constexpr platform::Vec2 kWiped{5564564, 654564};
    // Within this of a footprint a cell is taken (the distance itself included).
    static constexpr float kTaken = 15;
    // Cells nearer than this to the last print are beside it.
    static constexpr float kBeside = 60;
    static constexpr double kHop = 0.1;
    static constexpr double kAfterWalk = 1.0;
    static constexpr double kNextMazeFade = 0.5;

    // The back key stops the effects and the multi-track engine and leaves
    // through the loading screen, in every state.
    Maze_View() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = true, .fade = 0.2}) {}
    ~Maze_View() override;
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // Wipes the trail back to the footprint under `p`.
    void clearWasteSteps(const platform::Vec2& p);
    // One hop of the dinosaur's walk.
    void Gonext();
    // The maze is over: the next maze, or the lit level-done button.
    void ViewDone();

    // The points of the straight line from a to b at n equal steps in x, both
    // ends included, from a to b; only the two ends when a and b share their x.
    static std::vector<platform::Vec2> fillPoints(const platform::Vec2& a, const platform::Vec2& b, int n);
    // Some step slot other than the last print's cell lies nearer to the last
    // print than `p` does.
    bool isAnyNearestSpaceAvailable(const platform::Vec2& p) const;
    // No footprint lies within kTaken of `p`.
    bool isAnyImageOnPointAlready(const platform::Vec2& p) const;

    // --- what the scene shows (tests) ---------------------------------------
    int mazeNumber() const { return maze_; }
    int cellCount() const { return static_cast<int>(pathPoints_.size()); }
    const std::vector<platform::Vec2>& pathPoints() const { return pathPoints_; }
    const std::vector<int32_t>& pathRotations() const { return pathRotations_; }
    // i = 0 to N - 1; nullptr outside.
    platform::Sprite* stepSlot(int i) const { return at(stepSlots_, i); }
    platform::Sprite* footprint(int i) const { return at(footprints_, i); }
    int currentStep() const { return currentStep_; }
    int lastStep() const { return lastStep_; }
    bool isMazeDone() const { return mazeDone_ != 0; }
    const std::vector<int32_t>& walkPath() const { return walkPath_; }
    int walkIndex() const { return walkIndex_; }
    platform::Sprite* background() const { return background_; }
    platform::Sprite* mazePicture() const { return mazePicture_; }
    platform::Sprite* dino() const { return dino_; }
    platform::Sprite* egg() const { return egg_; }
    const HintCard& hintCard() const { return hintCard_; }
    Setting_panel* settingPanel() const { return settingPanel_; }
    const platform::Vec2& touchPoint() const { return touchPoint_; }

protected:
    bool setUpScene() override;

private:
    static platform::Sprite* at(const std::vector<platform::Sprite*>& v, int i) {
        return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : nullptr;
    }
    platform::Sprite* addStretched(const std::string& file, int z);
    // The cell under the finger that the trail may take next, or -1.
    int cellToPrint() const;
    void print(int cell);
    void win();
    platform::Sprite* lastPrint() const { return footprint(currentStep_ - 2); }

    int maze_ = 1;
    Setting_panel* settingPanel_ = nullptr;
    platform::Vec2 touchPoint_;
    platform::Sprite* background_ = nullptr;  // also runs the timer of the walk
    platform::Sprite* mazePicture_ = nullptr;
    platform::Sprite* dino_ = nullptr;
    platform::Sprite* egg_ = nullptr;
    HintCard hintCard_;
    std::vector<platform::Vec2> pathPoints_;
    std::vector<int32_t> pathRotations_;
    std::vector<platform::Sprite*> stepSlots_;
    std::vector<platform::Sprite*> footprints_;
    int32_t currentStep_ = 0;
    int32_t lastStep_ = 0;
    uint8_t mazeDone_ = 0;
    std::vector<int32_t> walkPath_;  // 1-based footprint numbers, in print order
    int32_t walkIndex_ = 0;
};
