#pragma once
// The alphabet game: a dinosaur silhouette carries the outlines of the 26
// letters, and the child drags letter tiles from a tray of three slots onto
// their places. A right drop shows the letter and speaks it; after the 26th
// the alphabet song plays in parts while the letters fade and pulse in
// waves, and at its end the overlay's level-done button lights up.
//
// Letters are numbered 1 (A) to 26 (Z); tray positions 1 to 26 are the order
// in which the tiles enter the tray (A to Y shuffled, Z always last). Tags
// tie tiles to outlines: drag tile 200 + letter, outline 100 + letter.
#include "frame/DragTray.h"
#include "frame/GameLayer.h"
#include "frame/HintCard.h"
#include "minigames/AlphabetPlaces.h"

class ABCD_Shadow : public GameLayer {
public:
    static constexpr int kLetters = alphabet::kLetters;
    static constexpr float kSnap = 25;           // a drop this near an outline is on it
    static constexpr float kNearTray = 150;      // a drop this near home goes back silently
    static constexpr double kSongGap = 3.03;     // between the song's parts
    static constexpr int kSongParts = 8;

    // The back key also stops the song's tracks.
    ABCD_Shadow() : GameLayer(BackExit{.tapSound = "Tap.mp3", .stopsTracks = true, .fade = 0.2}) {}
    static platform::Scene* createScene();

    bool onTouchBegan(platform::Touch* touch, platform::Event* event) override;
    void onTouchMoved(platform::Touch* touch, platform::Event* event) override;
    void onTouchEnded(platform::Touch* touch, platform::Event* event) override;

    // The song and the fade wave, 3.03 s after the 26th letter.
    void Play_FullSong();
    // The song's next part (2 to 8); the sixth brings the pulse wave.
    void PlaySound();
    // The end of the song: the level-done button lights up.
    void ViewDone();

    // --- what the scene shows (tests) ---------------------------------------
    // Letter n's place on the silhouette.
    static platform::Vec2 placeOf(int n);
    // By letter n (1 to 26); nullptr otherwise.
    platform::Sprite* placedLetter(int n) const { return letter(n) ? placed_[n] : nullptr; }
    platform::Sprite* outline(int n) const { return letter(n) ? outlines_[n] : nullptr; }
    // By tray position t (1 to 26); nullptr otherwise.
    platform::Sprite* trayTile(int t) const { return letter(t) ? trayTiles_[t] : nullptr; }
    platform::Sprite* dragTile(int t) const { return letter(t) ? dragTiles_[t] : nullptr; }
    // The letter of tray position t.
    int tileLetter(int t) const { return letter(t) ? tileOrder_[t] : 0; }
    const DragTray& tray() const { return tray_; }
    int placedCount() const { return placedCount_; }
    int pickedTile() const { return tray_.held(); }
    int songPart() const { return songPart_; }
    platform::Sprite* background() const { return background_; }
    const HintCard& hintCard() const { return hint_; }

protected:
    bool setUpScene() override;

private:
    static bool letter(int n) { return n >= 1 && n <= kLetters; }
    // Tray tile t slides in from 250 points right of slot s, to `scale`.
    void slideIn(int t, int s, float scaleX, float scaleY);
    void rightDrop(int t, int n);
    void sendBack(int t, bool wrong);

    platform::Sprite* background_ = nullptr;  // runs the song
    // Used from index 1; entry 0 stays empty.
    platform::Sprite* placed_[kLetters + 1] = {};
    platform::Sprite* outlines_[kLetters + 1] = {};
    platform::Sprite* trayTiles_[kLetters + 1] = {};
    platform::Sprite* dragTiles_[kLetters + 1] = {};
    int tileOrder_[kLetters + 1] = {};
    DragTray tray_;
    HintCard hint_;
    int placedCount_ = 0;
    int songPart_ = 1;
    platform::Vec2 touchPoint_;
};
