#pragma once
// What the three timed games do differently inside the one arcade shell
// (ArcadeShell.h): one column per game, everything else is the shell's own.
// Tree jumping is written as its differences from whack-a-dinosaur, and leaf
// jumping as its differences from tree jumping.
//
// Read a column top to bottom as the shell does: where the overlay panel and
// the HUD go, the how-to card and how it is tapped away, the sounds of pause,
// Play and the end of the round, where each touch is answered, how the end
// panel comes in and is laid out, the best score's key, the back key, and how
// the score and a clock's new time are written on the HUD.
#include <array>

#include "frame/SharedState.h"

struct ArcadeRules {
    // Where the shell's buttons and the game's own play are answered.
    enum class Phase { Began, Ended };
    // How the how-to card leaves when it is tapped.
    enum class CardExit {
        SlideOff,  // opacity 254, down to y -1300 in 0.32 s; the countdown starts at the tap
        FadeOut,   // card and picture fade out in 0.4 s; the countdown starts when the fade ends
    };
    // How a number is written on the HUD.
    enum class Digits {
        Plain,   // "%d": 7 shows as "7"
        Padded,  // "%d" from 10 on, "0%d" below: 7 shows as "07"
    };
    using Sounds = std::array<const char*, 2>;  // played in order; nullptr: none

    const char* game;  // the scene's class, for the log

    // The overlay panel.
    int panelZ;
    bool levelDoneShown;

    // The HUD: the pause button at (W - 55, H - pauseFromTop), less its own
    // height when pauseLessHeight; the score frame at (pause x + scoreFromPause,
    // H - 50), or at (W - scoreFromRight, H - 50) when scoreFromRight > 0.
    float pauseFromTop;
    bool pauseLessHeight;
    float scoreFromPause;
    float scoreFromRight;

    // The how-to card.
    const char* hintPicture;
    int hintPictureTag;  // -1: untagged
    int hintZ;
    Sounds hintSounds;
    CardExit cardExit;

    // Pause and the pause panel's Play.
    Sounds pauseSounds;
    Sounds playSounds;
    // The pause button and the game's own play still answer while the end
    // overlay fades in (below 255); otherwise only while it is 0.
    bool answersWhileEnding;

    // Touches: where the shell's buttons are answered, where the game's play
    // is, and whether the game's busy lock refuses every touch.
    Phase buttons;
    Phase play;
    bool refusesWhileBusy;

    // The end of the round.
    const char* timeUpSound;  // before the end when the time runs out; nullptr: none
    Sounds endSounds;
    bool endBounces;          // the end layer scales in with bounce-out easing
    double endMoveSeconds;    // the end layer's move to (0, 0)
    double endLockSeconds;    // the game's busy lock holds this long; 0: not at all

    // The end panel's layout (x is relative to the window's middle where noted).
    float leftLeafX, leftLeafY, rightLeafX, rightLeafY;
    float trophyFromMiddle;  // trophy back and front at (cx, cy + this)
    float cupY;              // the cup at (cx, cupY)
    float buttonsFromMiddle; // replay at cx + this, level at cx - this, both at cy - 180

    const char* bestKey;
    bool backStopsTracks;  // the back key also stops the multi-track engine

    Digits scoreDigits;  // the score label when the score changes
    Digits clockDigits;  // the timer label when a clock adds time
};

// Whack-a-dinosaur.
inline constexpr ArcadeRules kHoleRules{
    .game = "Hole_Game_View",
    .panelZ = 20,
    .levelDoneShown = false,
    .pauseFromTop = 130,
    .pauseLessHeight = false,
    .scoreFromPause = -150,
    .scoreFromRight = 0,
    .hintPicture = "Min_Hint_Pop_4.png",
    .hintPictureTag = -1,
    .hintZ = 10,
    .hintSounds = {"Enter_Hit.mp3", "Tap.mp3"},
    .cardExit = ArcadeRules::CardExit::SlideOff,
    .pauseSounds = {"Tap.mp3", nullptr},
    .playSounds = {"Tap.mp3", nullptr},
    .answersWhileEnding = false,
    .buttons = ArcadeRules::Phase::Ended,
    .play = ArcadeRules::Phase::Began,
    .refusesWhileBusy = false,
    .timeUpSound = nullptr,
    .endSounds = {"effect_pop_1.mp3", nullptr},
    .endBounces = false,
    .endMoveSeconds = 0.15,
    .endLockSeconds = 0,
    .leftLeafX = 442.5f,
    .leftLeafY = 523.5f,
    .rightLeafX = 597,
    .rightLeafY = 490,
    .trophyFromMiddle = 40,
    .cupY = 518,
    .buttonsFromMiddle = 130,
    .bestKey = kKeyHoleBest,
    .backStopsTracks = true,
    .scoreDigits = ArcadeRules::Digits::Plain,
    .clockDigits = ArcadeRules::Digits::Plain,
};

// Tree jumping: as whack-a-dinosaur but for these.
inline constexpr ArcadeRules kTreeJumpRules = [] {
    ArcadeRules r = kHoleRules;
    r.game = "Tree_Jump";
    r.panelZ = 25;
    r.levelDoneShown = true;
    r.pauseFromTop = 50;
    r.pauseLessHeight = true;
    r.scoreFromPause = 0;
    r.scoreFromRight = 115;
    r.hintPicture = "Tree_Jump_Hint.png";
    r.hintPictureTag = 5;
    r.hintZ = 20;
    r.hintSounds = {"Pop_Close.mp3", nullptr};
    r.cardExit = ArcadeRules::CardExit::FadeOut;
    r.pauseSounds = {"effect_pop_1.mp3", "Tap.mp3"};
    r.playSounds = {"Tap.mp3", "Pop_Close.mp3"};
    r.answersWhileEnding = true;
    r.play = ArcadeRules::Phase::Ended;
    r.endSounds = {"effect_pop_1.mp3", "failed.mp3"};
    r.endBounces = true;
    r.endMoveSeconds = 0.25;
    r.bestKey = kKeyTreeJumpBest;
    r.backStopsTracks = false;
    r.scoreDigits = ArcadeRules::Digits::Padded;
    r.clockDigits = ArcadeRules::Digits::Padded;
    return r;
}();

// Leaf jumping: as tree jumping but for these.
inline constexpr ArcadeRules kWaterJumpRules = [] {
    ArcadeRules r = kTreeJumpRules;
    r.game = "Water_Jump";
    r.levelDoneShown = false;
    r.hintPicture = "Min_Hint_Pop_10.png";
    r.hintPictureTag = -1;
    r.hintZ = 9;
    r.hintSounds = {"Enter_jumping.mp3", "Tap.mp3"};
    r.cardExit = ArcadeRules::CardExit::SlideOff;
    r.buttons = ArcadeRules::Phase::Began;
    r.play = ArcadeRules::Phase::Began;
    r.refusesWhileBusy = true;
    r.timeUpSound = "Completed.mp3";
    r.endSounds = {"effect_pop_1.mp3", nullptr};
    r.endLockSeconds = 0.25;
    r.leftLeafY = 508.5f;
    r.rightLeafY = 475;
    r.trophyFromMiddle = -15;
    r.cupY = 503;
    r.buttonsFromMiddle = 120;
    r.bestKey = kKeyWaterBest;
    return r;
}();
