#pragma once
// The calls by which the game asks its host for ads, dialogs, the share
// sheet, the album: each looks up a static method of the host's main
// activity by name and signature and, when the host has it, calls it. A
// method the host lacks makes the call a no-op.
#include <string>

class HostBridge {
public:
    static void ShowFullAd();
    static void ShowNativeFullAd();
    static void ShowRewardedAd(const std::string& key);
    static bool isRewardedVideoLoaded();
    static void ShowBannerAd();
    static void HideBannerAd();
    static void showBoxAd();
    static void hideBoxAd();
    static void ExitPopUp();
    static void MoreApps();
    static void openSupport();
    static void GotoPart();
    static void SaveImageToAlbum();
    static void startPlaying();
    static void stopPlaying();
    static void startRecording();
    static void stopRecording();
    static void ShowShareDailog();
    static void rateus();
    static void OpenKeyBackDialog();
    static void logLevelStart(const std::string& text);
    static void logLevelComplete();
};
