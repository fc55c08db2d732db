/*
 * Moves host callbacks from the calling thread to the frame thread. Each public method wraps its
 * value in a closure and gives it to post, which queues it with the Director; the closure then
 * calls the matching handler if one is set.
 */
#include "platform/host/HostCallbacks.h"

#include "platform/core/Director.h"
#include "platform/core/LaunchReset.h"
#include "platform/core/Log.h"

namespace platform {

HostCallbacks::Handlers& HostCallbacks::handlers() {
    static Handlers h;
    return h;
}

namespace {
// The game sets its handlers at launch; a new run has none until it does.
const ResetHook kForgetHandlers("host callbacks", [] { HostCallbacks::handlers() = HostCallbacks::Handlers(); });
} // namespace

// The handlers are looked up when the closure runs, not when it is posted, so a handler set or
// replaced in between is the one that counts. This also keeps the table untouched by the calling
// thread.
void HostCallbacks::post(const char* name, std::function<void(Handlers&)> deliver) {
    if (!Director::runOnFrameThread([deliver = std::move(deliver)] { deliver(handlers()); }))
        log("HostCallbacks: %s arrived before the frame loop exists; dropped", name);
}

void HostCallbacks::rewardUser(const std::string& text) {
    // The text is captured by copy, because the caller's string may be gone by the time the
    // closure runs.
    post("rewardUser", [text](Handlers& h) {
        if (h.rewardUser) h.rewardUser(text);
        else logOnce("host-callback:rewardUser", "HostCallbacks: nobody handles rewardUser");
    });
}

void HostCallbacks::bannerAdLoaded(float value) {
    post("BannerAdLoaded", [value](Handlers& h) {
        if (h.bannerAdLoaded) h.bannerAdLoaded(value);
        else logOnce("host-callback:BannerAdLoaded", "HostCallbacks: nobody handles BannerAdLoaded");
    });
}

void HostCallbacks::adBannerSize() {
    post("adBannerSize", [](Handlers& h) {
        if (h.adBannerSize) h.adBannerSize();
        else logOnce("host-callback:adBannerSize", "HostCallbacks: nobody handles adBannerSize");
    });
}

void HostCallbacks::isFileDownloaded(const std::string& text) {
    post("isFileDownloaded", [text](Handlers& h) {
        if (h.isFileDownloaded) h.isFileDownloaded(text);
        else logOnce("host-callback:isFileDownloaded", "HostCallbacks: nobody handles isFileDownloaded");
    });
}

} // namespace platform
