#include "mHelper.h"

#include <map>

#include "HostBridge.h"
#include "platform/core/Application.h"
#include "platform/core/LaunchReset.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/host/HostClasses.h"
#include "platform/skeleton/SkeletonAnimation.h"

using platform::Host;
using platform::log;
using platform::skeleton::SkeletonAnimation;
using platform::skeleton::SkeletonRenderer;
using platform::skeleton::Slot;

namespace {

// Settings of the build: the promoted app and this app, as the store knows them.
#ifndef DINO_STORE_PAGE
#define DINO_STORE_PAGE "https://store.example.com/store/apps/details"
#endif
#ifndef DINO_PROMOTED_APP_ID
#define DINO_PROMOTED_APP_ID "org.dinogame.moreapps"
#endif
#ifndef DINO_APP_ID
#define DINO_APP_ID "org.dinogame.app"
#endif

// One renderer per JSON file name, kept for the life of the process: it owns
// the parsed data and the atlas that every node of that file shares.
std::map<std::string, platform::RefPtr<SkeletonRenderer>>& skeletonCache() {
    static auto* cache = new std::map<std::string, platform::RefPtr<SkeletonRenderer>>();
    return *cache;
}

// A reset to launch state empties it, so the next run parses its own files.
// The nodes do not own the data they share; the reset comes after the
// director and its scenes have gone, and no node of an earlier run is left.
const platform::ResetHook kForgetSkeletons("skeleton cache", [] { skeletonCache().clear(); });

Slot* slotOf(SkeletonAnimation* skeleton, const char* name) {
    if (!skeleton || !name) return nullptr;
    Slot* slot = skeleton->findSlot(name);
    if (!slot) log("mHelper: the skeleton has no slot \"%s\"", name);
    return slot;
}

} // namespace

// --- host requests ----------------------------------------------------------

void mHelper::showFullScreenAd() { HostBridge::ShowFullAd(); }
void mHelper::showNativeFullScreenAd() { HostBridge::ShowNativeFullAd(); }
void mHelper::shareImage() { HostBridge::ShowShareDailog(); }
void mHelper::saveImageToCameraRoll() { HostBridge::SaveImageToAlbum(); }
void mHelper::Rate_Us() { HostBridge::rateus(); }
void mHelper::Show_Banner() { HostBridge::ShowBannerAd(); }
void mHelper::Hide_Banner() { HostBridge::HideBannerAd(); }
void mHelper::showBoxAd() { HostBridge::showBoxAd(); }
void mHelper::hideBoxAd() { HostBridge::hideBoxAd(); }

std::string mHelper::moreAppsLink() {
    return std::string(DINO_STORE_PAGE) + "?id=" + DINO_PROMOTED_APP_ID + "&referrer=utm_source%3D" + DINO_APP_ID +
           "%26utm_medium%3DiconAd";
}

void mHelper::MoreApps() { platform::Application::openURL(moreAppsLink()); }

void mHelper::openSupport() { Host::instance().call(platform::hostclass::kHostActivity, "openSupport", "()V"); }

void mHelper::DownloadZip(const std::string& name) {
    auto a = Host::instance().call(platform::hostclass::kGameActivity, "downloadFile", "(Ljava/lang/String;)V", name);
    if (a.found) log("Call ...DownloadZip");
}

bool mHelper::hasInternetConnection() {
    auto a = Host::instance().call(platform::hostclass::kConnectivityHelper, "isConnectedToInternet", "()Z");
    if (!a.found) return false;
    log("is connected: %d", a.value ? 1 : 0);
    return a.value;
}

std::string mHelper::VersionGet() { return platform::Application::getVersion(); }

void mHelper::ShowRewardedAd(int number) { log("Go Reword %s", std::to_string(number).c_str()); }

// --- skeletons ------------------------------------------------------------------

SkeletonAnimation* mHelper::createAnimation(const std::string& json, const std::string& atlas, float scale) {
    auto& cache = skeletonCache();
    auto it = cache.find(json);
    if (it == cache.end() || !it->second) {
        SkeletonRenderer* renderer = SkeletonRenderer::createWithFile(json, atlas, scale);
        it = cache.insert_or_assign(json, platform::RefPtr<SkeletonRenderer>(renderer)).first;
    }
    return SkeletonAnimation::createWithData(it->second->getSkeletonData(), false);
}

void mHelper::hideSlot(SkeletonAnimation* skeleton, const char* slot) {
    if (Slot* s = slotOf(skeleton, slot)) s->color.a = 0;
}

void mHelper::showSlot(SkeletonAnimation* skeleton, const char* slot) {
    if (Slot* s = slotOf(skeleton, slot)) s->color.a = 1;
}

void mHelper::SetOpacityItem(SkeletonAnimation* skeleton, const char* slot, float alpha) {
    if (Slot* s = slotOf(skeleton, slot)) s->color.a = alpha;
}

float mHelper::GetItemOpacity(SkeletonAnimation* skeleton, const char* slot) {
    Slot* s = slotOf(skeleton, slot);
    return s ? s->color.a : 0.0f;
}

void mHelper::SetColor(SkeletonAnimation* skeleton, const char* slot, float r, float g, float b) {
    if (Slot* s = slotOf(skeleton, slot)) {
        s->color.r = r;
        s->color.g = g;
        s->color.b = b;
    }
}

void mHelper::printAllAnimation(SkeletonAnimation* skeleton) {
    log("Animations of the skeleton:");
    if (!skeleton) return;
    for (const auto& a : skeleton->getAnimations()) log("%s -> duration %0.2f ", a.name.c_str(), a.duration);
}

size_t mHelper::cachedSkeletonCount() { return skeletonCache().size(); }
