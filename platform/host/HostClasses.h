#pragma once
// The host's Java classes, by the paths JNI names them with. The JNI library
// exports the natives these classes declare under the same names
// (Java_org_dinogame_app_HostActivity_rewardUser, ...), so a change here is a
// change there too.
namespace platform::hostclass {

// The main activity: ads, dialogs, share sheet, album; sends rewardUser,
// BannerAdLoaded and adBannerSize.
inline constexpr const char* kHostActivity = "org/dinogame/app/HostActivity";
// The app's own activity: downloadFile; sends isFileDownloaded.
inline constexpr const char* kGameActivity = "org/dinogame/app/GameActivity";
// isConnectedToInternet.
inline constexpr const char* kConnectivityHelper = "org/dinogame/app/ConnectivityHelper";
// The GL surface's glue: size, frames, touches, keys, pause and resume.
inline constexpr const char* kGameSurface = "org/dinogame/app/GameSurface";

} // namespace platform::hostclass
