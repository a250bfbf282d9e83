/*
 * Checks how the installer splits an installation path into its folder levels and makes the
 * missing ones on a recording_platform. The fake logs each path_exists and make_folder call, so
 * each test compares the exact sequence. The fake can be seeded with folders and files, or
 * subclassed to raise from make_folder, to show where the making stops and when a raised error is
 * taken as done.
 */
#include <gtest/gtest.h>

#include "installer/install_folder.h"
#include "tests/fake/recording_platform.h"

namespace quendo {
namespace {

using testing::recording_platform;

const text install_dir = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";

TEST(FolderPrefixes, EveryLeadingPartEndingInABackslashShortestFirst) {
    EXPECT_EQ(folder_prefixes(install_dir),
              (std::vector<text>{u"C:\\", u"C:\\Program Files\\", u"C:\\Program Files\\ZELK_NumBrel\\",
                                 u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\", install_dir}));
    EXPECT_EQ(folder_prefixes(u"C:\\"), std::vector<text>{u"C:\\"});
    EXPECT_EQ(folder_prefixes(u"a\\\\b"), (std::vector<text>{u"a\\", u"a\\\\"}));
}

TEST(InstallFolder, MakesTheMissingLevelsOutermostFirstAndNeverTheRoot) {
    recording_platform os;
    os.calls.clear();
    make_install_folder(os, install_dir);
    EXPECT_EQ(os.calls, (std::vector<text>{
                            u"path_exists " + install_dir,
                            u"path_exists C:\\Program Files\\",
                            u"path_exists C:\\Program Files\\ZELK_NumBrel\\",
                            u"make_folder C:\\Program Files\\ZELK_NumBrel\\",
                            u"path_exists C:\\Program Files\\ZELK_NumBrel\\Quendo\\",
                            u"make_folder C:\\Program Files\\ZELK_NumBrel\\Quendo\\",
                            u"path_exists " + install_dir,
                            u"make_folder " + install_dir,
                        }));
    EXPECT_TRUE(os.path_exists(install_dir));
}

TEST(InstallFolder, AnExistingFolderIsLeftAlone) {
    recording_platform os;
    os.folders.insert(u"C:\\Program Files\\ZELK_NumBrel");
    os.folders.insert(u"C:\\Program Files\\ZELK_NumBrel\\Quendo");
    os.folders.insert(u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS");
    make_install_folder(os, install_dir);
    EXPECT_EQ(os.calls, std::vector<text>{u"path_exists " + install_dir});
}

TEST(InstallFolder, DeepFoldersAreMadeLevelByLevel) {
    text deep = u"C:\\";
    for (int level = 1; level <= 30; ++level) deep += u"d" + decimal(level) + u"\\";
    recording_platform os;
    make_install_folder(os, deep);
    // 30 levels plus the root give 31 prefixes; the root is never made, so 30 folders are made.
    EXPECT_EQ(folder_prefixes(deep).size(), 31u);
    EXPECT_EQ(os.calls_of(u"make_folder").size(), 30u);
    EXPECT_TRUE(os.path_exists(deep));
}

TEST(InstallFolder, AFailingLevelStopsTheMakingThere) {
    recording_platform os;
    os.files.insert(u"C:\\Program Files\\ZELK_NumBrel");  // a file where a folder should be
    try {
        make_install_folder(os, install_dir);
        FAIL() << "made a folder inside a file";
    } catch (const run_time_error& e) {
        EXPECT_EQ(e.number(), 75);  // a folder path with a trailing backslash does not find the file
    }
    // Only the level held by a file is tried; it raises, and no deeper level is attempted.
    EXPECT_EQ(os.calls_of(u"make_folder"),
              std::vector<text>{u"make_folder C:\\Program Files\\ZELK_NumBrel\\"});
}

// A second utility makes the folder between the test and the make.
class racing_platform : public recording_platform {
public:
    void make_folder(const text& path) override {
        recording_platform::make_folder(path);
        raise(error_number::path_file_access);
    }
};

TEST(InstallFolder, AFolderAnotherProgramMadeMeanwhileIsTakenAsMade) {
    racing_platform os;
    make_install_folder(os, install_dir);
    // Each of the three make_folder calls raises after its folder is in place, and the call still
    // returns normally because the folder then exists.
    EXPECT_EQ(os.calls_of(u"make_folder").size(), 3u);
    EXPECT_TRUE(os.path_exists(install_dir));
}

}  // namespace
}  // namespace quendo
