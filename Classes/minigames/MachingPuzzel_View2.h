#pragma once
// The dinosaur jigsaw, second scene: the dinosaur of the stones scene
// (Dino_No) as a dark full shadow in the middle, its pieces as thumbnails in
// the box. The child drags each piece onto its own place on the shadow (25
// points or nearer fits it; anything else sends it back to the box); the
// label on the box counts the pieces still to place. After the last piece
// the living dinosaur takes the pieces' place, celebrates and laughs, and the
// round counter starts a second round or lights the level-done button.
//
// The piece under the finger is found by its thumbnail's pixels, testing
// from the last piece to the first, so the thumbnail drawn on top wins and a
// transparent corner lets the one below be picked. A touch the platform
// cancels ends like a release. A dinosaur number outside 1 to 6 shows
// dinosaur 1 (with a log line). Lists used from 1 hold N + 1 entries.
#include <array>
#include <cstdint>
#include <string>

#include "frame/GameLayer.h"
#include "minigames/JigsawTables.h"

class Setting_panel;
namespace platform {
class Label;
namespace skeleton {
class SkeletonAnimation;
}
} // namespace platform

class MachingPuzzel_View2 : public GameLayer {
public:
    static constexpr float kFits = 25;       // a piece to its own place
    static constexpr float kOverBox = 30;    // nearer to the box front returns silently
    static constexpr uint8_t kHint = 90;     // the dark place while its piece is dragged
    static constexpr double kToDinosaur = 2.0;
    static constexpr double kToNextRound = 2.0;
    static constexpr double kFade = 0.3;
    static constexpr int kIdles = 200;

    MachingPuzzel_View2() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = false, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // The living dinosaur celebrates.
    void Complete();
    // The round counter: a second round, or the lit level-done button.
    void Next_View();

    // --- what the scene shows (tests) ---------------------------------------
    int dinoNumber() const { return dino_; }
    int partCount() const { return partCount_; }
    int placedCount() const { return placedCount_; }
    int dragIndex() const { return dragIndex_; }
    // k = 1 to partCount; nullptr outside.
    platform::Sprite* thumb(int k) const { return pick(thumbs_, k); }
    platform::Sprite* silhouette(int k) const { return pick(silhouettes_, k); }
    platform::Sprite* fullPart(int k) const { return pick(fullParts_, k); }
    platform::Sprite* dragCopy(int k) const { return pick(dragCopies_, k); }
    platform::Sprite* fullShadow() const { return fullShadow_; }
    platform::Sprite* boxFront() const { return boxFront_; }
    platform::Sprite* boxBack() const { return boxBack_; }
    platform::Sprite* hintHand() const { return hintHand_; }
    platform::Label* partsLeftLabel() const { return partsLeftLabel_; }
    platform::skeleton::SkeletonAnimation* celebrationSkeleton() const { return celebrationSkeleton_; }
    const std::string& celebrationAnimation() const { return celebrationAnimation_; }
    const std::array<platform::Vec2, jigsaw::kMostPieces>& trayPlaces() const { return trayPlaces_; }
    Setting_panel* settingPanel() const { return settingPanel_; }

protected:
    bool setUpScene() override;

private:
    using Sprites = std::array<platform::Sprite*, jigsaw::kMostPieces + 1>;
    bool valid(int k) const { return k >= 1 && k <= partCount_; }
    platform::Sprite* pick(const Sprites& s, int k) const { return valid(k) ? s[static_cast<size_t>(k)] : nullptr; }
    void place(int k);
    void sendBack(int k);

    platform::Vec2 touchPoint_;
    Setting_panel* settingPanel_ = nullptr;
    platform::skeleton::SkeletonAnimation* celebrationSkeleton_ = nullptr;
    std::string celebrationAnimation_;
    int32_t dragIndex_ = 0;
    int32_t partCount_ = 10;
    int32_t placedCount_ = 0;
    platform::Sprite* sky_ = nullptr;
    platform::Sprite* puzzleBackground_ = nullptr;
    platform::Sprite* fullShadow_ = nullptr;
    Sprites silhouettes_{};
    Sprites fullParts_{};
    Sprites dragCopies_{};
    Sprites thumbs_{};
    platform::Sprite* boxFront_ = nullptr;
    platform::Sprite* boxBack_ = nullptr;
    platform::Sprite* hintHand_ = nullptr;
    platform::Label* partsLeftLabel_ = nullptr;
    std::array<platform::Vec2, jigsaw::kMostPieces> trayPlaces_ = jigsaw::kTrayPlaces;
    int dino_ = 1;
    const char* laugh_ = "";
};
