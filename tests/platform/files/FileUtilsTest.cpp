/*
 * Checks how file names turn into paths and how files are read and written, using real files in a
 * temporary folder. The fixture points the shared FileUtils at a writable and a package folder
 * there, the tests lay out files with put(), and the results are read back through FileUtils.
 * Since that object is shared by the whole process, each test has to begin and end with a reset.
 */
#include "platform/files/FileUtils.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using platform::FileUtils;
using platform::LogCapture;

namespace {
namespace fs = std::filesystem;

// Goes by the string's length, not by a terminator, so zero bytes in the text are kept.
std::vector<uint8_t> bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// A writable directory and a package folder under a fresh temp dir; the
// process-wide FileUtils is set to them and put back to its defaults after.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "dino-files-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs the string's
        // own buffer, and the root is taken from it only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        writable = root + "/writable/";
        package = root + "/package/";
        fs::create_directories(writable);
        fs::create_directories(package);
        files.reset();
        files.setWritablePath(writable);
        files.setSearchPaths({files.getWritablePath()});
        files.setResourceRoots({package});
        // Messages logged once per name would otherwise stay silent if an earlier test had already
        // caused them, and the counts below would be off.
        platform::Log::resetOnce();
    }
    void TearDown() override {
        files.reset();
        fs::remove_all(root);
    }
    static void put(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        // Binary mode keeps the bytes as given. The stream is a temporary, so the file is flushed
        // and closed by the end of this statement and can be read at once.
        std::ofstream(path, std::ios::binary) << text;
    }

    FileUtils& files = FileUtils::instance();
    std::string root, writable, package;
};

TEST_F(FileUtilsTest, NamesResolveWritableFirstThenPackageThenMemory) {
    put(writable + "Image_Save.png", "saved");
    put(package + "Image_Save.png", "shipped");
    put(package + "Main_BG.mp3", "music");
    put(package + "Story1/Egg1.png", "story egg");
    files.addMemoryFile("Main_BG.mp3", bytes("fixture"));
    files.addMemoryFile("Fixture.json", bytes("{}"));

    // An empty path stands for a name that is not found, and then the text read is empty too.
    // Memory files answer with a "memory:" path instead of one on disk.
    struct Case { const char* name; std::string path; std::string text; } cases[] = {
        {"Image_Save.png", writable + "Image_Save.png", "saved"},
        {"Main_BG.mp3", package + "Main_BG.mp3", "music"},  // disk before memory
        {"Story1/Egg1.png", package + "Story1/Egg1.png", "story egg"},
        {"Fixture.json", "memory:Fixture.json", "{}"},
        {"Missing.png", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.fullPathForFilename(c.name), c.path);
        EXPECT_EQ(files.isFileExist(c.name), !c.path.empty());
        EXPECT_EQ(files.getStringFromFile(c.name), c.text);
        if (!c.path.empty()) {
            // A resolved path must work as a name as well, including the "memory:" form.
            EXPECT_EQ(files.getStringFromFile(c.path), c.text);
        }
    }

    // Replacing the search paths never hides the package.
    files.setSearchPaths({});
    // With no search path left, the saved copy in the writable folder is out of reach and the
    // shipped one answers.
    EXPECT_EQ(files.fullPathForFilename("Image_Save.png"), package + "Image_Save.png");
    files.clearMemoryFiles();
    EXPECT_EQ(files.fullPathForFilename("Fixture.json"), "");
}

// A file is read whole whatever its size: empty, one byte, a few bytes
// either side of the 64 KB a read once took, and a megabyte.
TEST_F(FileUtilsTest, FilesOfEverySizeAreReadWhole) {
    for (size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{1} << 20}) {
        SCOPED_TRACE(size);
        std::string text(size, '\0');
        // The first term alone repeats every 256 bytes, so a 64 KB block read twice or out of
        // place would look right. The second term grows by 65 or 66 over 65536 bytes, which makes
        // such blocks differ.
        for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 131 + i / 997) & 0xFF);
        const std::string name = "Sized" + std::to_string(size) + ".bin";
        put(package + name, text);
        EXPECT_EQ(files.getDataFromFile(name), bytes(text));
    }
}

TEST_F(FileUtilsTest, SearchPathsKeepTheirOrder) {
    // The writable path already ends with a slash, so this holds a double one. The list is
    // expected to keep it and only add the slash at the end.
    const std::string story = writable + "/Story0";  // as the download callback builds it
    put(story + "/Egg1.png", "downloaded");
    put(package + "Egg1.png", "shipped");
    put(package + "hd/Egg1.png", "hd");

    files.addSearchPath(story);
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{writable, story + "/"}));
    // The writable folder comes first but has no such file at its top level, so the second entry
    // answers, ahead of the package.
    EXPECT_EQ(files.getStringFromFile("Egg1.png"), "downloaded");
    files.addSearchPath(story);  // the same folder twice is kept twice
    EXPECT_EQ(files.getSearchPaths().size(), 3u);

    // The second argument puts the folder at the front, so its picture now wins over the
    // downloaded one.
    files.addSearchPath("hd", true);  // relative: under each package root
    EXPECT_EQ(files.getSearchPaths().front(), "hd/");
    EXPECT_EQ(files.fullPathForFilename("Egg1.png"), package + "hd/Egg1.png");
}

TEST_F(FileUtilsTest, LookupIsByExactCase) {
    put(package + "Egg1_Front_1.png", "egg");
    put(package + "Sub/Dino.json", "{}");
    // The wrong case is tried in the file name, in the extension and in the folder, as each part
    // of the path has to match.
    for (const char* wrong : {"egg1_front_1.png", "EGG1_FRONT_1.PNG", "sub/Dino.json", "Sub/dino.json"}) {
        EXPECT_EQ(files.fullPathForFilename(wrong), "") << wrong;
    }
    EXPECT_NE(files.fullPathForFilename("Egg1_Front_1.png"), "");
    EXPECT_NE(files.fullPathForFilename("Sub/Dino.json"), "");
}

TEST_F(FileUtilsTest, NamesThatLeaveTheirFolderAreRefused) {
    // The file lies right beside the two folders, so "../secret.txt" would really reach it; an
    // empty answer therefore means refusal, not a missing file.
    put(root + "/secret.txt", "secret");
    put(package + "..dots.png", "ok");
    put(package + "a..b/c.png", "ok");
    const std::string refused[] = {"../secret.txt", "../../secret.txt", "x/../../secret.txt",
                                   "..", package + "../secret.txt"};
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(files.fullPathForFilename(name), "");
        EXPECT_TRUE(files.getDataFromFile(name).empty());
        // Both lookups above met the same bad name, yet one message is expected.
        EXPECT_EQ(log.count("leaves its folder"), 1);  // once per name
        EXPECT_FALSE(files.writeStringToFile("x", name));
    }
    // Dots inside a name are fine.
    EXPECT_EQ(files.getStringFromFile("..dots.png"), "ok");
    EXPECT_EQ(files.getStringFromFile("a..b/c.png"), "ok");
    // An absolute name is used as it is.
    EXPECT_EQ(files.fullPathForFilename(root + "/secret.txt"), root + "/secret.txt");
}

TEST_F(FileUtilsTest, WritesAreAtomicAndHeard) {
    std::vector<std::string> heard;
    files.addWriteListener([&](const std::string& p) { heard.push_back(p); });

    const std::string target = files.getWritablePath() + "Image_Save.png";
    put(target, "old picture");
    ASSERT_TRUE(files.writeDataToFile(bytes("new picture"), target));
    EXPECT_EQ(files.getStringFromFile("Image_Save.png"), "new picture");
    ASSERT_TRUE(files.writeStringToFile("deep", "shots/1/shot.png"));  // relative: in the writable dir
    EXPECT_EQ(files.getStringFromFile("shots/1/shot.png"), "deep");
    // Listeners get the full path even when the write was given a relative name. The file laid
    // down by put() is not reported, as it bypasses FileUtils.
    EXPECT_EQ(heard, (std::vector<std::string>{target, writable + "shots/1/shot.png"}));

    // Nothing but the targets is left behind.
    int entries = 0;
    // Adds 1 for a regular file and 0 for a folder, so "shots" and "shots/1" do not count and the
    // two written files remain.
    for (const auto& e : fs::recursive_directory_iterator(writable)) entries += e.is_regular_file();
    EXPECT_EQ(entries, 2);

    // A folder in the way of the write fails cleanly and keeps the old file.
    fs::create_directories(writable + "blocked.png.tmp");
    put(writable + "blocked.png", "kept");
    LogCapture log;
    EXPECT_FALSE(files.writeStringToFile("lost", "blocked.png"));
    EXPECT_EQ(files.getStringFromFile("blocked.png"), "kept");
    EXPECT_EQ(log.count("AtomicFile"), 1);
    // Still the two earlier writes: a failed one is not announced.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(FileUtilsTest, TheWritablePathEndsWithASlashAndDefaultsToTheUserDataFolder) {
    files.setWritablePath(root + "/w");
    EXPECT_EQ(files.getWritablePath(), root + "/w/");

    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied now because setenv may invalidate the pointer from getenv; later the pointer is only
    // tested for null.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (root + "/xdg/").c_str(), 1);
    // Drops the path set above, so that the default is worked out from the changed variable.
    files.reset();
    EXPECT_EQ(files.getWritablePath(), root + "/xdg/dino-game/");
    EXPECT_FALSE(fs::exists(root + "/xdg"));  // made only when something is written
    // The environment belongs to the whole process, so it is put back for later tests, with an
    // unset variable kept apart from an empty one.
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    files.reset();
    EXPECT_TRUE(files.getSearchPaths().empty());
    EXPECT_TRUE(files.getResourceRoots().empty());
}

} // namespace
