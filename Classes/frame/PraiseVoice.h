#pragma once
// The praise voice: "Snd%d.mp3" with a fresh draw % 10 + 1 (a voice from 1
// to 10), with a chance the scene gives. The chance is its own fresh draw,
// made before the voice's:
//
//     PraiseVoice::maybe(PraiseVoice::half);   // an even draw plays a voice
//     PraiseVoice::play();                      // always
#include <string>

class PraiseVoice {
public:
    // Plays a voice; its file.
    static std::string play();
    // Draws the chance and, when it wins, plays a voice; the file, or "" when silent.
    static std::string maybe(bool (*chance)());

    // The chances the scenes use, each one fresh draw r.
    static bool half();         // r even
    static bool threeInFive();  // r % 5 is 2 or less
    static bool oneInThree();   // r % 3 is 0
};
