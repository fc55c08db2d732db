#pragma once
// What the game does with the host's callbacks. They reach the frame loop
// through the platform's host callbacks; each handler runs there.
#include <string>

class NativeCallbacks {
public:
    NativeCallbacks() = delete;
    // Sets the game's handlers for the host's callbacks (at launch).
    static void install();

    static void rewardUser(const std::string& text);
    static void BannerAdLoaded(float value);
    static void adBannerSize() {}
    // Anything but "true" adds the story folder named by the stored
    // "Current_Download" to the search path and marks it downloaded.
    static void isFileDownloaded(const std::string& text);
};
