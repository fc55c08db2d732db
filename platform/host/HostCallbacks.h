#pragma once
// The host's callbacks into the game. They arrive on whatever thread the host
// uses; each is handed to the frame loop (Director::runOnFrameThread) and its
// handler runs there, at the start of the next frame, like all game code.
//
// The game sets the handlers at launch, on the frame thread. A callback that
// finds no handler is logged once and dropped; one that arrives before the
// director exists is logged and dropped.
#include <functional>
#include <string>

namespace platform {

class HostCallbacks {
public:
    struct Handlers {
        std::function<void(const std::string&)> rewardUser;
        std::function<void(float)> bannerAdLoaded;
        std::function<void()> adBannerSize;
        std::function<void(const std::string&)> isFileDownloaded;
    };

    // Read and written on the frame thread only.
    static Handlers& handlers();

    // Safe from any thread.
    static void rewardUser(const std::string& text);
    static void bannerAdLoaded(float value);
    static void adBannerSize();
    static void isFileDownloaded(const std::string& text);

private:
    static void post(const char* name, std::function<void(Handlers&)> deliver);
};

} // namespace platform
