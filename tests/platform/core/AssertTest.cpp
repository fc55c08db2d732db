// The debug assertion logs where it failed and lets the program go on.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"

using namespace platform;

// The log is read through a LogCapture, and the counter shows that execution went on past both
// failed assertions.
TEST(DebugAssertion, LogsItsMessageFileAndLineAndGoesOn) {
    Log::setEchoToStderr(false);
    LogCapture log;
    int reached = 0;
    DINO_ASSERT(1 + 1 == 2, "never written");
    // This must stay directly above the failing assertion, because the expected line number is its
    // own line plus one.
    const int line = __LINE__ + 1;
    DINO_ASSERT(reached == 1, "the canvas has no pixels");
    ++reached;  // not aborted
    DINO_ASSERT(false, "twice");
    ++reached;
    // Echo is switched back on before the checks, as a failing ASSERT_EQ would return early and
    // leave it off.
    Log::setEchoToStderr(true);

    EXPECT_EQ(reached, 2);
    // Three assertions but two lines: the one that holds logs nothing.
    ASSERT_EQ(log.lines().size(), 2u);
    const std::string& first = log.lines()[0];
    EXPECT_NE(first.find("Assertion failed: the canvas has no pixels"), std::string::npos) << first;
    EXPECT_NE(first.find(std::string(__FILE__) + ":" + std::to_string(line)), std::string::npos) << first;
    EXPECT_NE(log.lines()[1].find("twice"), std::string::npos);
    EXPECT_EQ(log.count("never written"), 0);
}
