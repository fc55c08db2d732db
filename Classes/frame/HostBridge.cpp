/*
 * Turns game requests into calls of static methods on the host activity, each named by a method
 * string and a JNI signature. Calls without arguments go through callHost(), or through
 * callLogged() when an answer should leave a debug line; the two that carry a string call the host
 * directly. The found flag of HostAnswer tells whether the method existed, and a missing one is
 * not reported to the caller as an error.
 */
#include "HostBridge.h"

#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/host/HostClasses.h"

using platform::Host;
using platform::HostAnswer;
using platform::log;

namespace {

// In JNI notation this is no parameters and a void result.
constexpr const char* kVoid = "()V";

HostAnswer callHost(const char* method, const char* signature = kVoid) {
    return Host::instance().call(platform::hostclass::kHostActivity, method, signature);
}

// A plain "()V" call that writes its debug line when the host answered.
void callLogged(const char* method) {
    if (callHost(method).found) log("HostBridge: %s", method);
}

} // namespace

void HostBridge::ShowFullAd() { callLogged("showFullAd"); }
void HostBridge::ShowNativeFullAd() { callLogged("showNativeFullAd"); }

void HostBridge::ShowRewardedAd(const std::string& key) {
    // The signature names one String parameter and a void result; it has to match the host's
    // method, or the lookup does not find it.
    HostAnswer a = Host::instance().call(platform::hostclass::kHostActivity, "showRewardedVideo",
                                         "(Ljava/lang/String;)V", key);
    if (!a.found) {
        log("ShowRewardedAd..Return");
        return;
    }
    log("Go Reword..key %s", key.c_str());
    log("HostBridge: showRewardedVideo");
}

bool HostBridge::isRewardedVideoLoaded() {
    HostAnswer a = callHost("isRewardedVideoLoaded", "()Z");
    // Gives false both when no ad is loaded and when the host lacks the method.
    return a.found && a.value;
}

void HostBridge::ShowBannerAd() { callHost("showBanner"); }
void HostBridge::HideBannerAd() { callHost("hideBanner"); }
void HostBridge::showBoxAd() { callHost("showBoxAd"); }
void HostBridge::hideBoxAd() { callHost("hideBoxAd"); }
void HostBridge::ExitPopUp() { callLogged("showExitDialog"); }
void HostBridge::MoreApps() { callLogged("moreApps"); }
void HostBridge::openSupport() { callHost("openSupport"); }
void HostBridge::GotoPart() { callLogged("GotoPart"); }
void HostBridge::SaveImageToAlbum() { callLogged("SaveImageToAlbum"); }
void HostBridge::startPlaying() { callHost("startPlaying"); }
void HostBridge::stopPlaying() { callHost("stopPlaying"); }
void HostBridge::startRecording() { callHost("startRecording"); }
void HostBridge::stopRecording() { callHost("stopRecording"); }
void HostBridge::ShowShareDailog() { callLogged("ShowShareDailog"); }
void HostBridge::rateus() { callLogged("rateus"); }
void HostBridge::OpenKeyBackDialog() { callLogged("OpenKeyBackDialog"); }

void HostBridge::logLevelStart(const std::string& text) {
    HostAnswer a = Host::instance().call(platform::hostclass::kHostActivity, "logLevelStart",
                                         "(Ljava/lang/String;)V", text);
    if (!a.found) {
        log("logLevelStart..Return");
        return;
    }
    log("logLevelStart =  %s", text.c_str());
}

void HostBridge::logLevelComplete() {
    // Does not use callLogged(), whose line would carry the "HostBridge: " prefix.
    if (callHost("logLevelComplete").found) log("logLevelComplete");
}
