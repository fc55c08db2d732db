/*
 * Runs checkTree on a scratch copy of the sources, so that planted files stay out of the real
 * tree. The copy is made once for the suite and shared by its cases; plant writes one file, checks
 * the whole copy and deletes the file, so the next case starts from the same sources. One table
 * lists includes that must give exactly one violation, another those that must give none, and a
 * last test points the check at a folder that is not there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "IncludeRules.h"

namespace fs = std::filesystem;
using layers::checkTree;
using layers::Violation;

namespace {

// A copy of the tree's platform, game and apps sources, in which each case
// plants one file and takes it away again.
class PlantedInclude : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string tmpl = (fs::temp_directory_path() / "dino-layers-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's in tmpl itself, so copy_ can be set only
        // afterwards. A failed assertion returns before anything is copied.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        copy_ = tmpl;
        for (const char* folder : {"platform", "Classes", "apps"})
            fs::copy(fs::path(DINO_SOURCE_DIR) / folder, copy_ / folder, fs::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(copy_, ec);
    }

    // The violations of the copy with `text` written into the file `rel`.
    static std::vector<Violation> plant(const std::string& rel, const std::string& text) {
        fs::path file = copy_ / rel;
        // Needed where a case names a new folder, such as apps/newtool. The folder stays behind
        // empty, but checkTree lists only files, so later cases do not see it.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "// planted\n" << text << "\n";
        std::vector<Violation> found = checkTree(copy_);
        fs::remove(file);
        return found;
    }

    static fs::path copy_;
};

fs::path PlantedInclude::copy_;

// The other cases count the violations of the whole copy, so they hold only if it starts with
// none. The file count keeps an empty copy from passing.
TEST_F(PlantedInclude, TheCopyAsItIsPasses) {
    int files = 0;
    std::vector<Violation> found = checkTree(copy_, &files);
    EXPECT_GT(files, 100);
    for (const Violation& v : found) ADD_FAILURE() << layers::describe(v);
}

// The rows cover quoted, angle, relative and oddly spaced includes, and one looked up beside the
// file: "inprocess/InProcessHost.h" planted in platform/host reaches host-inprocess.
TEST_F(PlantedInclude, EachForbiddenEdgeIsCaughtWhereItIsWritten) {
    struct Case {
        const char* file;
        const char* line;
        const char* why;  // a part of the reason given
    } cases[] = {
        // The platform sees neither the game nor the runners, however it is written.
        {"platform/core/Planted.cpp", "#include \"frame/GameRoutes.h\"", "platform may not include game"},
        {"platform/gfx/Planted.h", "#include \"../../Classes/frame/GameLayer.h\"", "platform may not include game"},
        {"platform/core/Planted.cpp", "#include <story/Care_View.h>", "platform may not include game"},
        {"platform/nodes/Planted.cpp", "  #  include \"apps/headless/HeadlessRunner.h\"",
         "platform may not include headless"},
        // The platform's defaults are its own: no recording backend, no harness.
        {"platform/audio/Planted.cpp", "#include \"platform/audio/recording/RecordingAudio.h\"",
         "platform may not include audio-recording"},
        {"platform/host/Planted.cpp", "#include \"inprocess/InProcessHost.h\"",
         "platform may not include host-inprocess"},
        {"platform/core/Planted.cpp", "#include \"platform/harness/Harness.h\"", "platform may not include harness"},
        // The game stands on the platform alone.
        {"Classes/frame/Planted.cpp", "#include \"platform/harness/Harness.h\"", "game may not include harness"},
        {"Classes/story/Planted.cpp", "#include \"platform/audio/recording/AudioEvent.h\"",
         "game may not include audio-recording"},
        {"Classes/frame/Planted.cpp", "#include \"apps/demo/DemoLayer.h\"", "game may not include demo"},
        {"Classes/frame/Planted.cpp", "#include \"platform/host/jni/JniHost.h\"", "game may not include host-jni"},
        // The device library holds no test backend.
        {"apps/jni/Planted.cpp", "#include \"platform/audio/recording/RecordingAudio.h\"",
         "jni may not include audio-recording"},
        {"apps/jni/Planted.cpp", "#include \"platform/harness/Harness.h\"", "jni may not include harness"},
        // Backends do not lean on one another.
        {"platform/audio/sdl/Planted.cpp", "#include \"platform/audio/recording/AudioEvent.h\"",
         "audio-sdl may not include audio-recording"},
        // The JNI and SDL2 headers stay with the layers that wrap them.
        {"platform/core/Planted.cpp", "#include <jni.h>", "platform may not include jni.h"},
        {"Classes/frame/Planted.cpp", "#include <SDL.h>", "game may not include SDL.h"},
        {"apps/headless/Planted.cpp", "#include <SDL2/SDL_mixer.h>", "headless may not include SDL2/SDL_mixer.h"},
        {"platform/gfx/Planted.cpp", "#include <GLES2/gl2.h>", "platform may not include GLES2/gl2.h"},
        {"Classes/frame/Planted.cpp", "#include \"platform/gfx/gles/GlesPresenter.h\"", "game may not include gles"},
        // What the check cannot place is refused, not let through.
        {"Classes/frame/Planted.cpp", "#include \"frame/NoSuchHelper.h\"", "names no file of the tree"},
        {"apps/newtool/Planted.cpp", "#include \"platform/core/Node.h\"", "lies in no layer"},
        {"platform/core/Planted.cpp", "#include \"../../../outside.h\"", "names no file of the tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        std::vector<Violation> found = plant(c.file, c.line);
        // Fatal, because found[0] below needs an element; a miss ends the test and leaves the
        // later rows untried.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].file, c.file);
        // Only a part is compared, since the full reason goes on with the target, as in "platform
        // may not include game (Classes/frame/GameRoutes.h)".
        EXPECT_NE(found[0].why.find(c.why), std::string::npos) << found[0].why;
        if (std::string(c.why) != "lies in no layer") {
            EXPECT_EQ(found[0].line, 2);
        }
    }
}

// Guards against a check that refuses too much. "GameRoutes.h" is found beside the planted file,
// "frame/GameLayer.h" through Classes/, and <memory> matches no system row.
TEST_F(PlantedInclude, TheEdgesTheDesignAllowsPass) {
    struct Case {
        const char* file;
        const char* line;
    } cases[] = {
        {"Classes/frame/Planted.cpp", "#include \"platform/core/Node.h\""},
        {"Classes/story/Planted.cpp", "#include \"frame/GameLayer.h\""},
        {"Classes/frame/Planted.cpp", "#include \"GameRoutes.h\""},
        {"platform/audio/Planted.cpp", "#include \"platform/audio/null/NullAudio.h\""},
        {"platform/harness/Planted.cpp", "#include \"platform/audio/recording/RecordingAudio.h\""},
        {"platform/harness/Planted.cpp", "#include \"platform/host/inprocess/InProcessHost.h\""},
        {"platform/host/jni/Planted.cpp", "#include <jni.h>"},
        {"apps/headless/Planted.cpp", "#include \"platform/harness/Harness.h\""},
        {"apps/desktop/Planted.cpp", "#include \"apps/demo/DemoApplication.h\""},
        {"apps/desktop/Planted.cpp", "#include <SDL.h>"},
        {"apps/jni/Planted.cpp", "#include \"platform/host/jni/JniHost.h\""},
        {"apps/jni/Planted.cpp", "#include \"platform/gfx/gles/GlesPresenter.h\""},
        {"platform/gfx/gles/Planted.cpp", "#include <EGL/egl.h>"},
        {"apps/demo/Planted.cpp", "#include <memory>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        // Not fatal, so the remaining rows are still tried after a failure.
        for (const Violation& v : plant(c.file, c.line)) ADD_FAILURE() << layers::describe(v);
    }
}

TEST(IncludeCheck, AFolderThatIsNotTheTreeReadsNothing) {
    // Starts at -1, so that the 0 expected below shows checkTree wrote the count even with no
    // folder to walk.
    int files = -1;
    EXPECT_TRUE(checkTree(fs::path(DINO_SOURCE_DIR) / "no-such-folder", &files).empty());
    EXPECT_EQ(files, 0);
}

} // namespace
