#pragma once
// The pop-it jigsaw: picture ImageNo's shadow left of the centre, a tray of
// five piece thumbnails at the right edge, filled in a shuffled order. The
// child drags a thumbnail (it grows to its full size and follows the finger
// while its place on the shadow shows dimly); a drop within 40 of its own
// place puts the piece there and the next waiting thumbnail takes the freed
// slot, any other drop sends it back to its slot in silence. When every
// piece is in, the whole picture replaces the pieces and half a second later
// the scene cross-fades (1 s) into the board of the same picture.
//
// Pieces carry their state in their opacity: 0 unused (tinted black), 100
// while they show where the dragged thumbnail goes, 255 placed (white).
//
// Arrays are used from index 1 and hold N + 1 entries; entry 0 stays empty
// and the accessors give nullptr outside 1 to N. A picture number outside 1
// to 6 is brought onto the cycle of pictures (8 shows picture 2) and written
// back to ImageNo before any table is read, so the board shows the same
// picture. A touch the platform cancels ends the drag as a drop where the
// thumbnail last was.
#include <cstdint>
#include <vector>

#include "frame/GameLayer.h"
#include "frame/HintCard.h"

class Setting_panel;

class Pop_It_Puzzle : public GameLayer {
public:
    static constexpr const char* kVoice = "Enter_Pop.mp3";
    static constexpr const char* kPut = "Put_try.mp3";
    static constexpr const char* kBurst = "ToolCompleteParticle.plist";
    static constexpr int kVisibleSlots = 5;
    // A drop this near to its place (the distance itself included) is right.
    static constexpr float kSnap = 40;
    // Tray position j (from 1) is made at (kTrayX, kTrayTop - kTrayStep * (j - 1)).
    static constexpr float kTrayX = 960;
    static constexpr float kTrayTop = 660;
    static constexpr float kTrayStep = 135;
    static constexpr platform::Vec2 kPlacedAway{-500, -500};
    static constexpr double kBeforeNext = 0.5;
    static constexpr double kCrossFade = 1.0;

    // The back key stops the effects and the multi-track engine and leaves
    // through the loading screen.
    Pop_It_Puzzle() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = true, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // Into the board of this picture.
    void GotoNext();

    // --- what the scene shows (tests) ---------------------------------------
    int pictureNumber() const { return picture_; }
    int pieceCount() const { return pieceCount_; }
    int placedCounter() const { return placedCounter_; }
    int selectedThumb() const { return selectedThumb_; }
    int hintedSilhouette() const { return hintedSilhouette_; }
    bool isComplete() const { return pieceCount_ > 0 && placedCounter_ == pieceCount_ + kVisibleSlots; }
    // Piece k's place on the shadow (k = 1 to pieceCount), else nullptr.
    platform::Sprite* silhouette(int k) const { return at(parts_, k); }
    // The thumbnail at tray position j (1 to pieceCount), else nullptr.
    platform::Sprite* thumb(int j) const { return at(thumbs_, j); }
    // The piece at tray position j, else 0.
    int pieceAt(int j) const { return j >= 1 && j <= pieceCount_ ? order_[static_cast<size_t>(j)] : 0; }
    const platform::Vec2& homeSlot() const { return homeSlot_; }
    platform::Sprite* background() const { return background_; }
    platform::Sprite* colourPanel() const { return colourPanel_; }
    platform::Sprite* shadow() const { return shadow_; }
    platform::Sprite* fullPicture() const { return fullPicture_; }
    const HintCard& hintCard() const { return hintCard_; }
    Setting_panel* settingPanel() const { return settingPanel_; }

protected:
    bool setUpScene() override;

private:
    static platform::Sprite* at(const std::vector<platform::Sprite*>& v, int i) {
        return i >= 1 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : nullptr;
    }
    platform::Sprite* addStretched(const std::string& file, const platform::Vec2& at, int z);
    void pick(int position);
    bool dropRight();
    void sendBack();
    void complete();

    Setting_panel* settingPanel_ = nullptr;
    int32_t picture_ = 1;
    int32_t hintedSilhouette_ = 0;
    platform::Vec2 touchPoint_;
    platform::Vec2 homeSlot_;
    int32_t pieceCount_ = 0;
    std::vector<int32_t> order_;  // tray position -> piece
    int32_t placedCounter_ = 0;
    int32_t selectedThumb_ = 0;
    platform::Sprite* background_ = nullptr;
    platform::Sprite* colourPanel_ = nullptr;
    platform::Sprite* shadow_ = nullptr;
    std::vector<platform::Sprite*> parts_;   // piece -> its place on the shadow, tag 100 + piece
    std::vector<platform::Sprite*> thumbs_;  // tray position -> thumbnail, tag 200 + piece
    platform::Sprite* fullPicture_ = nullptr;
    HintCard hintCard_;
};
