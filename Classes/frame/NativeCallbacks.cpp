/*
 * Connects the host's callbacks to static handlers. install() fills the shared handler table, and
 * callbacks that arrive later go through it; most handlers only log, while isFileDownloaded also
 * changes the file search path and the stored settings.
 */
#include "NativeCallbacks.h"

#include <cstdio>
#include <cstring>

#include "SharedState.h"
#include "platform/core/Log.h"
#include "platform/files/FileUtils.h"
#include "platform/host/HostCallbacks.h"
#include "platform/store/KeyValueStore.h"

using namespace platform;

void NativeCallbacks::install() {
    HostCallbacks::Handlers& h = HostCallbacks::handlers();
    h.rewardUser = &NativeCallbacks::rewardUser;
    h.bannerAdLoaded = &NativeCallbacks::BannerAdLoaded;
    h.adBannerSize = &NativeCallbacks::adBannerSize;
    h.isFileDownloaded = &NativeCallbacks::isFileDownloaded;
}

void NativeCallbacks::rewardUser(const std::string& text) {
    // strcmp gives 0 on equality, so a logged result of 0 means the host sent exactly "NotShow".
    int result = std::strcmp(text.c_str(), "NotShow");
    log("Result %d", result);
    if (result == 0) log("Not Showwing");
}

void NativeCallbacks::BannerAdLoaded(float value) { log("Banner Ad Loaded %f", value); }

void NativeCallbacks::isFileDownloaded(const std::string& text) {
    log("It works! isFileDownloaded");
    if (text != "true") {
        log("It works! isFileDownloaded");
        KeyValueStore& store = KeyValueStore::instance();
        int n = store.getIntegerForKey(kKeyCurrentDownload, 0);
        log("temp_cnt   %d", n);
        char folder[32];
        // With a stored number of 3 this gives "/Story3"; even the longest int fits in the 32
        // bytes.
        std::snprintf(folder, sizeof folder, "/Story%d", n);
        std::string path = FileUtils::instance().getWritablePath() + folder;
        FileUtils::instance().addSearchPath(path);
        log("Path %s", path.c_str());
        char key[48];
        // The stored key is itself the format and takes the same number, so folder and mark belong
        // to one story.
        std::snprintf(key, sizeof key, kKeyIsDownloadStory, n);
        store.setIntegerForKey(key, 1);
        // Writes the mark out now rather than leaving it to a later save.
        store.flush();
    } else {
        log("It Not works! isFileDownloaded");
    }
}
