#pragma once
// The helpers every scene shares: the host requests (ads, share, album, the
// store page), and the skeleton factory with its slot switches.
//
// The factory parses each skeleton file once per process: the first call for
// a JSON file keeps its parsed data (with that call's atlas and scale) for the
// life of the process (until a reset to launch state), and every node made
// from it has its own pose, slot colours and tracks on that shared data.
#include <string>

namespace platform::skeleton {
class SkeletonAnimation;
}

class mHelper {
public:
    mHelper() = delete;

    // --- host requests ------------------------------------------------------
    static void showFullScreenAd();
    static void showNativeFullScreenAd();
    static void shareImage();
    static void saveImageToCameraRoll();
    static void MoreApps();
    static void Rate_Us();
    static void Show_Banner();
    static void Hide_Banner();
    static void showBoxAd();
    static void hideBoxAd();
    static void openSupport();
    static void DownloadZip(const std::string& name);
    static bool hasInternetConnection();
    static std::string VersionGet();
    static void ShowRewardedAd(int number);
    static bool isRewardedVideoLoaded() { return false; }
    static void openParentalGate() {}
    static void OpenZip() {}
    static void preloadFullScreenAd() {}
    // The store page of the promoted app, as MoreApps opens it.
    static std::string moreAppsLink();

    // --- skeletons ----------------------------------------------------------
    static platform::skeleton::SkeletonAnimation* createAnimation(const std::string& json, const std::string& atlas,
                                                                 float scale);
    static void hideSlot(platform::skeleton::SkeletonAnimation* skeleton, const char* slot);
    static void showSlot(platform::skeleton::SkeletonAnimation* skeleton, const char* slot);
    static void SetOpacityItem(platform::skeleton::SkeletonAnimation* skeleton, const char* slot, float alpha);
    static float GetItemOpacity(platform::skeleton::SkeletonAnimation* skeleton, const char* slot);
    static void SetColor(platform::skeleton::SkeletonAnimation* skeleton, const char* slot, float r, float g, float b);
    static void printAllAnimation(platform::skeleton::SkeletonAnimation* skeleton);
    static void SetMultiTouch(bool) {}
    static void MultiLanguageString(const std::string&) {}
    // How many skeleton files are parsed and kept (tests).
    static size_t cachedSkeletonCount();
};
