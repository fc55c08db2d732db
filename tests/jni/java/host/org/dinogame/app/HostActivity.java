package org.dinogame.app;

/**
 * The host's main activity as the native library sees it: the static methods
 * it calls (each one only writes the call down) and the natives it exports.
 */
public final class HostActivity {
    private HostActivity() {}

    // --- callbacks into the game, on whatever thread the host likes ---
    public static native void rewardUser(String result);
    public static native void BannerAdLoaded(float height);
    public static native void adBannerSize();

    // --- what the game asks of the host ---
    public static void showFullAd() { HostLog.record("showFullAd", null); }
    public static void showNativeFullAd() { HostLog.record("showNativeFullAd", null); }
    public static void showRewardedVideo(String key) { HostLog.record("showRewardedVideo", key); }
    public static boolean isRewardedVideoLoaded() {
        HostLog.record("isRewardedVideoLoaded", null);
        return true;
    }
    public static void showBanner() { HostLog.record("showBanner", null); }
    public static void hideBanner() { HostLog.record("hideBanner", null); }
    public static void showBoxAd() { HostLog.record("showBoxAd", null); }
    public static void hideBoxAd() { HostLog.record("hideBoxAd", null); }
    public static void showExitDialog() { HostLog.record("showExitDialog", null); }
    public static void moreApps() { HostLog.record("moreApps", null); }
    public static void openSupport() { HostLog.record("openSupport", null); }
    public static void GotoPart() { HostLog.record("GotoPart", null); }
    public static void SaveImageToAlbum() { HostLog.record("SaveImageToAlbum", null); }
    public static void startPlaying() { HostLog.record("startPlaying", null); }
    public static void stopPlaying() { HostLog.record("stopPlaying", null); }
    public static void startRecording() { HostLog.record("startRecording", null); }
    public static void stopRecording() { HostLog.record("stopRecording", null); }
    public static void ShowShareDailog() { HostLog.record("ShowShareDailog", null); }
    public static void rateus() { HostLog.record("rateus", null); }
    public static void OpenKeyBackDialog() { HostLog.record("OpenKeyBackDialog", null); }
    public static void logLevelStart(String level) { HostLog.record("logLevelStart", level); }
    public static void logLevelComplete() { HostLog.record("logLevelComplete", null); }
}
