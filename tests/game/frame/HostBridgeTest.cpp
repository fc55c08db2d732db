/*
 * Checks the calls that HostBridge and mHelper make into the host, using the harness's in-process
 * host, which records the class, method, signature and argument of what it receives. A table
 * covers the calls without arguments; the other tests cover string arguments, boolean answers, a
 * host that lacks the methods and the store link. The recorded list grows with each call, so a
 * test that reads it by index or size depends on what ran since it was last cleared.
 */
#include <gtest/gtest.h>

#include "frame/HostBridge.h"
#include "frame/mHelper.h"
#include "platform/harness/Harness.h"
#include "platform/host/HostClasses.h"
#include "platform/host/inprocess/InProcessHost.h"

using namespace platform;

namespace {

TEST(HostBridge, EveryCallReachesItsHostMethod) {
    struct Case {
        // Plain function pointers are enough because the listed functions are static, take nothing
        // and return nothing. Several mHelper rows name the same host method as a HostBridge row,
        // so both ways in must end at the same call.
        void (*call)();
        const char* method;
        const char* signature;
    } cases[] = {
        {&HostBridge::ShowFullAd, "showFullAd", "()V"},
        {&HostBridge::ShowNativeFullAd, "showNativeFullAd", "()V"},
        {&HostBridge::ShowBannerAd, "showBanner", "()V"},
        {&HostBridge::HideBannerAd, "hideBanner", "()V"},
        {&HostBridge::showBoxAd, "showBoxAd", "()V"},
        {&HostBridge::hideBoxAd, "hideBoxAd", "()V"},
        {&HostBridge::ExitPopUp, "showExitDialog", "()V"},
        {&HostBridge::MoreApps, "moreApps", "()V"},
        {&HostBridge::openSupport, "openSupport", "()V"},
        {&HostBridge::GotoPart, "GotoPart", "()V"},
        {&HostBridge::SaveImageToAlbum, "SaveImageToAlbum", "()V"},
        {&HostBridge::startPlaying, "startPlaying", "()V"},
        {&HostBridge::stopPlaying, "stopPlaying", "()V"},
        {&HostBridge::startRecording, "startRecording", "()V"},
        {&HostBridge::stopRecording, "stopRecording", "()V"},
        {&HostBridge::ShowShareDailog, "ShowShareDailog", "()V"},
        {&HostBridge::rateus, "rateus", "()V"},
        {&HostBridge::OpenKeyBackDialog, "OpenKeyBackDialog", "()V"},
        {&HostBridge::logLevelComplete, "logLevelComplete", "()V"},
        {&mHelper::showFullScreenAd, "showFullAd", "()V"},
        {&mHelper::showNativeFullScreenAd, "showNativeFullAd", "()V"},
        {&mHelper::shareImage, "ShowShareDailog", "()V"},
        {&mHelper::saveImageToCameraRoll, "SaveImageToAlbum", "()V"},
        {&mHelper::Rate_Us, "rateus", "()V"},
    };
    Harness game;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Without this the record would still hold the previous row's call, and both the size
        // check and index 0 below would be wrong from the second row on.
        game.host().clear();
        c.call();
        // An assertion that ends the test, since the next line reads element 0 and must not run on
        // an empty list.
        ASSERT_EQ(game.host().calls().size(), 1u);
        const auto& r = game.host().calls()[0];
        EXPECT_EQ(r.call.className, hostclass::kHostActivity);
        EXPECT_EQ(r.call.method, c.method);
        EXPECT_EQ(r.call.signature, c.signature);
        // The record also says whether the host had the method, so a call that was made but
        // matched nothing would not pass.
        EXPECT_TRUE(r.found);
    }
}

TEST(HostBridge, StringCallsAndAnswersFromTheHost) {
    Harness game;
    HostBridge::ShowRewardedAd("coins");
    HostBridge::logLevelStart("egg 1");
    ASSERT_EQ(game.host().calls().size(), 2u);
    // The JNI signature for one String argument and no result; the table above has "()V" for no
    // argument and no result.
    EXPECT_EQ(game.host().calls()[0].call.signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(game.host().calls()[0].call.argument, "coins");
    EXPECT_TRUE(game.log().contains("Go Reword..key coins"));
    EXPECT_TRUE(game.log().contains("logLevelStart =  egg 1"));

    // With no answer provided the query comes back false; once a handler is provided for the same
    // class, method and signature, its value comes through.
    EXPECT_FALSE(HostBridge::isRewardedVideoLoaded());
    game.host().provide(hostclass::kHostActivity, "isRewardedVideoLoaded", "()Z", [](const HostCall&) { return true; });
    EXPECT_TRUE(HostBridge::isRewardedVideoLoaded());
    game.host().provide(hostclass::kConnectivityHelper, "isConnectedToInternet", "()Z",
                        [](const HostCall&) { return true; });
    EXPECT_TRUE(mHelper::hasInternetConnection());
    EXPECT_TRUE(game.log().contains("is connected: 1"));
}

TEST(HostBridge, AMissingMethodIsSkipped) {
    Harness game;
    // From here the host no longer has every method, so a lookup can fail. The calls must return
    // quietly, and the two queries must answer false.
    game.host().setProvidesAll(false);
    HostBridge::ShowFullAd();
    HostBridge::ShowRewardedAd("coins");
    HostBridge::logLevelStart("x");
    EXPECT_FALSE(HostBridge::isRewardedVideoLoaded());
    EXPECT_FALSE(mHelper::hasInternetConnection());
    // The log shows which path ran: the calls with a string write their "Return" line, and the
    // "Go" line of a completed call must be absent.
    EXPECT_FALSE(game.log().contains("HostBridge: showFullAd"));
    EXPECT_TRUE(game.log().contains("ShowRewardedAd..Return"));
    EXPECT_TRUE(game.log().contains("logLevelStart..Return"));
    EXPECT_FALSE(game.log().contains("Go Reword..key"));
}

TEST(HostBridge, MoreAppsOpensTheStorePageOfThePromotedApp) {
    Harness game;
    mHelper::MoreApps();
    ASSERT_EQ(game.host().count("openURL"), 1);
    const std::string& url = game.host().calls()[0].call.argument;
    // Only the fixed parts of the link are checked, so the test does not depend on which app is
    // promoted. %3D and %26 are the encoded = and &, which keep the campaign fields inside the
    // single referrer parameter.
    EXPECT_NE(url.find("/store/apps/details?id="), std::string::npos);
    EXPECT_NE(url.find("&referrer=utm_source%3D"), std::string::npos);
    EXPECT_NE(url.find("%26utm_medium%3DiconAd"), std::string::npos);
}

} // namespace
