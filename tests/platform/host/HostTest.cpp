/*
 * Exercises the host boundary: a call names a class, a method, a signature and perhaps one string,
 * and comes back as a HostAnswer with found and value. Fixture tests install an InProcessHost
 * through Host::setBackend, place calls through Host::instance() and then read what that backend
 * recorded. The backend and the memory of messages logged once are shared by the whole process, so
 * the fixture sets both up anew for each test and removes the backend afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/host/Host.h"
#include "platform/host/HostClasses.h"
#include "platform/host/inprocess/InProcessHost.h"

using namespace platform;

namespace {

const char* const kActivity = hostclass::kHostActivity;

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without this reset, the log counts expected below would depend on which tests ran
        // earlier in the same process.
        Log::resetOnce();
        Host::setBackend(std::make_unique<InProcessHost>());
        // A borrowed pointer: setBackend takes the backend by unique_ptr, so after a replacement
        // it has to be fetched again with current().
        host = InProcessHost::current();
        // A fatal failure here makes gtest skip the test body, so the tests can use host without
        // checking it.
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override { Host::setBackend(nullptr); }
    InProcessHost* host = nullptr;
};

TEST(HostSignature, CarriesTheFourShapesAndNothingElse) {
    struct Case {
        const char* sig;
        bool valid, takesString, returnsBool;
    } cases[] = {
        {"()V", true, false, false},
        {"()Z", true, false, true},
        {"(Ljava/lang/String;)V", true, true, false},
        {"(Ljava/lang/String;)Z", true, true, true},
        {"()I", false, false, false},
        {"(I)V", false, false, false},
        {"(Ljava/lang/String;Ljava/lang/String;)V", false, false, false},
        {"(Ljava/lang/String;)", false, false, false},
        {"()VV", false, false, false},
        {"", false, false, false},
        {"V", false, false, false},
    };
    for (const Case& c : cases) {
        // A refused signature must leave both flags false as well: "(Ljava/lang/String;)" has a
        // well-formed argument part but no return type, and still takesString is expected to be
        // false.
        HostSignature s = HostSignature::parse(c.sig);
        EXPECT_EQ(s.valid, c.valid) << c.sig;
        EXPECT_EQ(s.takesString, c.takesString) << c.sig;
        EXPECT_EQ(s.returnsBool, c.returnsBool) << c.sig;
    }
}

TEST_F(HostTest, ProvidesEveryMethodByDefaultAndRecordsEachCall) {
    EXPECT_TRUE(host->providesAll());
    HostAnswer a = Host::instance().call(kActivity, "showFullAd", "()V");
    EXPECT_TRUE(a.found);
    // found and value are separate: a "()V" method that exists still answers with value false.
    EXPECT_FALSE(a.value);
    HostAnswer b = Host::instance().call(kActivity, "isRewardedVideoLoaded", "()Z");
    EXPECT_TRUE(b.found);
    EXPECT_FALSE(b.value);  // nobody answers it: false
    Host::instance().call(kActivity, "logLevelStart", "(Ljava/lang/String;)V", "level 3");
    Host::instance().call(kActivity, "showFullAd", "()V");

    ASSERT_EQ(host->calls().size(), 4u);
    // Records keep call order from index 0, so [2] is the logLevelStart call. The two showFullAd
    // calls sit at 0 and 3, which gives the count of 2 below.
    const auto& rec = host->calls()[2];
    EXPECT_EQ(rec.call.className, kActivity);
    EXPECT_EQ(rec.call.method, "logLevelStart");
    EXPECT_TRUE(rec.call.hasArgument);
    EXPECT_EQ(rec.call.argument, "level 3");
    EXPECT_TRUE(rec.found);
    EXPECT_EQ(host->count("showFullAd"), 2);
    EXPECT_EQ(host->count("showExitDialog"), 0);
}

TEST_F(HostTest, WithoutProvidingAllOnlyRegisteredMethodsExist) {
    host->setProvidesAll(false);
    std::vector<std::string> args;
    host->provide(hostclass::kConnectivityHelper, "isConnectedToInternet", "()Z", [](const HostCall&) { return true; });
    // The handler holds args by reference, so it must not run once this test body has ended;
    // TearDown takes the backend away before another test can call it.
    host->provide(kActivity, "showRewardedVideo", "(Ljava/lang/String;)V", [&](const HostCall& c) {
        args.push_back(c.argument);
        return true;  // a "V" method's result is not passed on
    });

    EXPECT_FALSE(Host::instance().call(kActivity, "showFullAd", "()V").found);
    // The same name with another signature, or on another class, is another method.
    EXPECT_FALSE(Host::instance().call(kActivity, "isConnectedToInternet", "()Z").found);
    // Right class and name, but registered as "()Z": the signature is part of what identifies a
    // method.
    EXPECT_FALSE(Host::instance().call(hostclass::kConnectivityHelper, "isConnectedToInternet", "()V").found);

    HostAnswer yes = Host::instance().call(hostclass::kConnectivityHelper, "isConnectedToInternet", "()Z");
    EXPECT_TRUE(yes.found);
    EXPECT_TRUE(yes.value);
    HostAnswer v = Host::instance().call(kActivity, "showRewardedVideo", "(Ljava/lang/String;)V", "key");
    EXPECT_TRUE(v.found);
    EXPECT_FALSE(v.value);
    EXPECT_EQ(args, std::vector<std::string>{"key"});

    // Missing calls are recorded too, marked as not found.
    ASSERT_EQ(host->calls().size(), 5u);
    // The three misses fill records 0 to 2 and the two answered calls 3 and 4.
    EXPECT_FALSE(host->calls()[0].found);
    EXPECT_TRUE(host->calls()[3].found);
}

TEST_F(HostTest, CallsThatDoNotFitTheirSignatureAreRefusedOnceInTheLog) {
    LogCapture log;
    struct Case {
        const char* sig;
        bool withArg;
    } cases[] = {
        {"()V", true},                     // an argument with no room for it
        {"(Ljava/lang/String;)V", false},  // a missing argument
        {"(I)V", false},                   // a shape the boundary does not carry
    };
    // All cases share the method name "m", so the three log lines expected at the end show that a
    // different signature earns a line of its own.
    for (const Case& c : cases) {
        HostAnswer a = c.withArg ? Host::instance().call(kActivity, "m", c.sig, "x")
                                 : Host::instance().call(kActivity, "m", c.sig);
        EXPECT_FALSE(a.found) << c.sig;
    }
    Host::instance().call(kActivity, "m", "(I)V");  // again: no second log line
    EXPECT_TRUE(host->calls().empty());  // never reached the host
    EXPECT_EQ(log.count("is not a call the host boundary carries"), 3);
}

TEST_F(HostTest, ListenersHearEachCallAfterItIsAnswered) {
    std::vector<std::string> heard;
    // The returned handle is what removeListener needs. The "+" or "-" suffix comes from the
    // record's found flag, which shows the answer is already settled when the listener runs.
    int h = host->addListener([&](const InProcessHost::Record& r) {
        heard.push_back(r.call.method + (r.found ? "+" : "-"));
    });
    host->setProvidesAll(false);
    host->provide(kActivity, "showExitDialog", "()V");
    Host::instance().call(kActivity, "showExitDialog", "()V");
    Host::instance().call(kActivity, "moreApps", "()V");
    host->removeListener(h);
    Host::instance().call(kActivity, "showExitDialog", "()V");
    EXPECT_EQ(heard, (std::vector<std::string>{"showExitDialog+", "moreApps-"}));
    host->clear();
    EXPECT_TRUE(host->calls().empty());
}

TEST(NoHost, WithoutABackendEveryCallFindsNothingAndOneLineSaysWhy) {
    // This test doesn't use the fixture, so it has to reset the log memory and remove the backend
    // itself.
    Log::resetOnce();
    LogCapture log;
    Host::setBackend(nullptr);
    EXPECT_EQ(InProcessHost::current(), nullptr);
    HostAnswer ad = Host::instance().call(kActivity, "showFullAd", "()V");
    HostAnswer net = Host::instance().call(kActivity, "isNetworkAvailable", "()Z");
    HostAnswer share = Host::instance().call(kActivity, "shareText", "(Ljava/lang/String;)Z", "hello");
    for (const HostAnswer& a : {ad, net, share}) {
        EXPECT_FALSE(a.found);
        EXPECT_FALSE(a.value);
    }
    // Three calls with different methods and signatures share a single line, unlike the refusals
    // above, which are logged per signature.
    EXPECT_EQ(log.count("no host is installed"), 1);
}

TEST_F(HostTest, ReplacingTheBackendStartsAFreshRecord) {
    Host::instance().call(kActivity, "showFullAd", "()V");
    Host::setBackend(std::make_unique<InProcessHost>());
    // The fixture's host pointer belongs to the replaced backend, so from here on only current()
    // is used.
    ASSERT_NE(InProcessHost::current(), nullptr);
    EXPECT_EQ(InProcessHost::current()->count("showFullAd"), 0);
}

} // namespace
