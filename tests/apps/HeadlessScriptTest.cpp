/*
 * Feeds whole scripts as strings to HeadlessScript::parse and checks what comes back. A good
 * script returns true and fills the vector with commands in text order, each carrying its kind,
 * its arguments and the line it stood on. A malformed line returns false and fills ScriptError
 * with that line's number and a message. The tests share no state: each parse gets a fresh vector
 * and a fresh error.
 */
#include <gtest/gtest.h>

#include "apps/headless/HeadlessScript.h"

using headless::HeadlessScript;
using headless::ScriptCommand;
using headless::ScriptError;
using K = ScriptCommand::Kind;

namespace {

TEST(HeadlessScript, ReadsEveryCommandWithCommentsAndBlankLines) {
    // Line ends, indents and gaps differ here: the drag ends in CRLF, back is indented by a tab,
    // one expect has three spaces after it and the last line lacks a newline. None of this may end
    // up in an argument.
    const char* text =
        "# the road\n"
        "wait 1.5\n"
        "\n"
        "tap 552 328   # Play\n"
        "drag 10 20.5 -30 40 0.25\r\n"
        "\tback\n"
        "background\n"
        "foreground\n"
        "shot pictures/level.png\n"
        "expect scene Care_View\n"
        "expect   no-looping-effect # the tickle is over\n"
        "seed 4294967295";  // no newline at the end
    std::vector<ScriptCommand> cmds;
    ScriptError error;
    ASSERT_TRUE(HeadlessScript::parse(text, cmds, error)) << error.line << ": " << error.message;
    // Twelve lines less the comment line and the blank one.
    ASSERT_EQ(cmds.size(), 10u);
    EXPECT_EQ(cmds[0].kind, K::Wait);
    EXPECT_EQ(cmds[0].seconds, 1.5);
    EXPECT_EQ(cmds[0].line, 2);
    EXPECT_EQ(cmds[1].kind, K::Tap);
    EXPECT_EQ(cmds[1].from.x, 552);
    EXPECT_EQ(cmds[1].from.y, 328);
    EXPECT_EQ(cmds[1].line, 4);
    EXPECT_EQ(cmds[2].kind, K::Drag);
    EXPECT_EQ(cmds[2].from.y, 20.5f);
    EXPECT_EQ(cmds[2].to.x, -30);
    EXPECT_EQ(cmds[2].to.y, 40);
    EXPECT_EQ(cmds[2].seconds, 0.25);
    EXPECT_EQ(cmds[3].kind, K::Back);
    EXPECT_EQ(cmds[4].kind, K::Background);
    EXPECT_EQ(cmds[5].kind, K::Foreground);
    EXPECT_EQ(cmds[6].kind, K::Shot);
    EXPECT_EQ(cmds[6].file, "pictures/level.png");
    EXPECT_EQ(cmds[7].kind, K::ExpectScene);
    EXPECT_EQ(cmds[7].scene, "Care_View");
    EXPECT_EQ(cmds[7].line, 10);
    EXPECT_EQ(cmds[8].kind, K::ExpectNoLoopingEffect);
    EXPECT_EQ(cmds[9].kind, K::Seed);
    // 2^32 - 1, the largest 32-bit unsigned value; one more is refused in the table of malformed
    // lines.
    EXPECT_EQ(cmds[9].seed, 4294967295u);
    EXPECT_EQ(cmds[9].line, 12);
}

TEST(HeadlessScript, ReadsAFingerPressedMovedAndReleased) {
    std::vector<ScriptCommand> cmds;
    ScriptError error;
    ASSERT_TRUE(HeadlessScript::parse("press 225 67\nwait 1.6\nmove 300 260.27 0.25\nrelease\n", cmds, error))
        << error.line << ": " << error.message;
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].kind, K::Press);
    EXPECT_EQ(cmds[0].from, platform::Vec2(225, 67));
    // cmds[1] is the wait. A move's point lands in to, a press's point in from.
    EXPECT_EQ(cmds[2].kind, K::Move);
    EXPECT_EQ(cmds[2].to, platform::Vec2(300, 260.27f));
    EXPECT_EQ(cmds[2].seconds, 0.25);
    EXPECT_EQ(cmds[3].kind, K::Release);
    EXPECT_EQ(cmds[3].line, 4);
}

TEST(HeadlessScript, AMalformedLineIsReportedWithItsNumber) {
    // says is a part of the expected message, not all of it. 'wait 1e3' is refused for its form,
    // though C would read it as 1000. In 'a/../../up.png' the first .. undoes a and the second
    // climbs out of the folder.
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"tapp 1 2", "unknown command 'tapp'"},
        {"tap 1", "expected 'tap X Y'"},
        {"tap 1 2 3", "expected 'tap X Y'"},
        {"back now", "expected 'back'"},
        {"wait", "expected 'wait SECONDS'"},
        {"wait -1", "not a time"},
        {"wait 3601", "not a time"},
        {"wait 1s", "not a time"},
        {"wait nan", "not a time"},
        {"wait 1e3", "not a time"},
        {"tap 1 inf", "not a coordinate"},
        {"tap 1 200000", "not a coordinate"},
        {"drag 0 0 1 1", "expected 'drag X1 Y1 X2 Y2 SECONDS'"},
        {"drag 0 0 1 1 x", "not a time"},
        {"press 1", "expected 'press X Y'"},
        {"move 1 2", "expected 'move X Y SECONDS'"},
        {"move 1 2 -1", "not a time"},
        {"release now", "expected 'release'"},
        {"seed -1", "not a seed"},
        {"seed 4294967296", "not a seed"},
        {"seed 1.5", "not a seed"},
        {"shot /etc/passwd", "not a file name inside the shots folder"},
        {"shot ../up.png", "not a file name inside the shots folder"},
        {"shot a/../../up.png", "not a file name inside the shots folder"},
        {"shot dir/", "not a file name inside the shots folder"},
        {"shot", "expected 'shot FILE'"},
        {"TAP 1 2", "unknown command 'TAP'"},
        {"expect", "expected 'expect scene NAME' or 'expect no-looping-effect'"},
        {"expect scene", "expected 'expect scene NAME'"},
        {"expect scene Care_View LevelComplete", "expected 'expect scene NAME'"},
        {"expect Care_View", "expected 'expect scene NAME'"},
        {"expect no-looping-effect now", "expected 'expect scene NAME'"},
    };
    for (const Case& c : cases) {
        // The bad line stands third, behind a good command and a comment, so error.line must be 3
        // in every row.
        std::string text = std::string("wait 1\n# fine so far\n") + c.line + "\nwait 1\n";
        std::vector<ScriptCommand> cmds;
        ScriptError error;
        // EXPECT lets the remaining rows run after a failure, and c.line names the row.
        EXPECT_FALSE(HeadlessScript::parse(text, cmds, error)) << c.line;
        EXPECT_EQ(error.line, 3) << c.line;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.line << " -> " << error.message;
    }
}

TEST(HeadlessScript, ACommentHidesTheRestOfItsLine) {
    std::vector<ScriptCommand> cmds;
    ScriptError error;
    // A # needs no space before it: 'wait 2#3' is a wait of 2, not 23. The other two lines are
    // empty once the comment is cut, so neither 'tapp' nor 'back' is read.
    ASSERT_TRUE(HeadlessScript::parse("wait 2#3\n#tapp\n   # back\n", cmds, error));
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].seconds, 2);
}

} // namespace
