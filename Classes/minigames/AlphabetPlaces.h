#pragma once
// Where the 26 letters lie on the alphabet game's dinosaur silhouette (the
// silhouette stands 85 points left of the window's centre in the 1024 x 768
// design space). Letter n (1 = A to 26 = Z) is entry n - 1; its outline and
// its placed picture share the place.
namespace alphabet {

struct Place {
    char letter;
    float x, y;
};

inline constexpr int kLetters = 26;
inline constexpr Place kPlaces[kLetters] = {
    {'A', 215.5f, 509.5f}, {'B', 218.5f, 420.5f}, {'C', 209.5f, 339},    {'D', 260.5f, 314.5f},
    {'E', 213, 254},       {'F', 317, 313.5f},    {'G', 301.5f, 251},    {'H', 270, 177.5f},
    {'I', 290.5f, 117},    {'J', 384.5f, 345.5f}, {'K', 388.5f, 284.5f}, {'L', 384, 195},
    {'M', 394.5f, 106},    {'N', 458, 363.5f},    {'O', 463.5f, 287.5f}, {'P', 471.5f, 199},
    {'Q', 490.5f, 110},    {'R', 543.5f, 339},    {'S', 545, 280.5f},    {'T', 563.5f, 199.5f},
    {'U', 566, 141.5f},    {'V', 575.5f, 93},     {'W', 616.5f, 302.5f}, {'X', 616, 227.5f},
    {'Y', 692, 291.5f},    {'Z', 763, 358.5f},
};

} // namespace alphabet
