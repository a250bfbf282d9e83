/*
 * Exercises the file and folder queries of windows_services: path_exists and examine_path, folder
 * listings and lookups in an open folder, obstacle_to_writing, make_folder and delete_matching.
 * Each Files test gets its own scratch folder. The table-driven tests build a new scratch folder
 * for every case from shared case lists and compare the results with the expectations in those
 * lists. Listings and lookups run twice, once with later_windows() and once with a default
 * later_windows_functions, so both search paths must give the same results. Failures show up as
 * run_time_error numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win32/windows_api.h"
#include "platform/win32/services.h"
#include "tests/platform_cases/delete_matching_cases.h"
#include "tests/platform_cases/folder_lookup_cases.h"
#include "tests/win32/scratch_folder.h"

namespace quendo::win32 {
namespace {

using testing::is_file;
using testing::is_folder;
using testing::write_file;

class Files : public ::testing::Test {
protected:
    windows_services os;
    testing::scratch_folder scratch;
};

TEST_F(Files, PathExistsForFilesAndFolders) {
    write_file(scratch / u"安装.txt");
    CreateDirectoryW(wide(scratch / u"QuendoCSS"), nullptr);
    EXPECT_TRUE(os.path_exists(scratch / u"QuendoCSS"));
    EXPECT_TRUE(os.path_exists(scratch / u"QuendoCSS\\"));
    EXPECT_TRUE(os.path_exists(scratch / u"quendocss")) << "names ignore case";
    EXPECT_TRUE(os.path_exists(scratch / u"安装.txt"));
    EXPECT_FALSE(os.path_exists(scratch / u"安装.txt\\")) << "a trailing backslash names a folder";
    EXPECT_FALSE(os.path_exists(scratch / u"QuendoCTM"));
    // A missing folder, and a folder under a missing parent, both give false rather than an error.
    EXPECT_FALSE(os.path_exists(scratch / u"missing\\QuendoCTM\\"));
    EXPECT_FALSE(os.path_exists(u""));
}

TEST_F(Files, ExaminePathTellsPresentFromAbsent) {
    CreateDirectoryW(wide(scratch / u"QuendoCSS"), nullptr);
    write_file(scratch / u"QuendoCSS\\安装.txt");
    // Both an existing folder named with a trailing backslash and a file named in other case count
    // as present.
    EXPECT_EQ(os.examine_path(scratch / u"QuendoCSS\\"), path_state::present);
    EXPECT_EQ(os.examine_path(scratch / u"quendocss\\安装.txt"), path_state::present);
    EXPECT_EQ(os.examine_path(scratch / u"QuendoCTM\\"), path_state::absent);
    EXPECT_EQ(os.examine_path(scratch / u"missing\\QuendoCTM\\"), path_state::absent);
    // A path that goes on below a file counts as absent, not as an error.
    EXPECT_EQ(os.examine_path(scratch / u"QuendoCSS\\安装.txt\\below\\"), path_state::absent);
}

// The folder that holds "real\inner" and "link", a symbolic link to "real" (made
// beforehand by the test's set-up, from Linux).
TEST(Links, ExaminePathSeesALinkAtAnyLevel) {
    windows_services os;
    // The folder comes in through the environment. env_value gives an empty text when the variable
    // is unset, and without the assert the paths below would start at the root of the drive.
    const text folder = os.env_value(u"QUENDO_LINK_FOLDER");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(os.examine_path(folder + u"\\real\\inner\\"), path_state::present);
    EXPECT_EQ(os.examine_path(folder + u"\\link\\"), path_state::linked);
    // linked is reported for the link itself and for any path through it, even a path that does
    // not exist below it, so nothing reached through the link counts as present.
    EXPECT_EQ(os.examine_path(folder + u"\\link\\inner\\"), path_state::linked);
    EXPECT_EQ(os.examine_path(folder + u"\\link\\missing\\"), path_state::linked);
    // An open folder finds no link either.
    const auto open = os.open_folder(folder);
    ASSERT_TRUE(open);
    // find looks up one name in the open folder. It does not find the link, while REAL finds real
    // without regard to case.
    EXPECT_FALSE(open->find(u"link").has_value());
    EXPECT_TRUE(open->find(u"REAL").has_value());
}

// Listings and lookups search with FindExInfoBasic from Windows 7 on, and the standard
// way on XP: both alike.
TEST_F(Files, FolderContentsListsFilesWithTheirSizesAndFolders) {
    write_file(scratch / u"安装.txt", "12345");
    CreateDirectoryW(wide(scratch / u"FormPaper"), nullptr);
    write_file(scratch / u"FormPaper\\inner.dat");
    // A default later_windows_functions has no basic_find, which gives the older search, while
    // later_windows() supplies it. Every expectation below must hold for both.
    for (const auto& later : {later_windows(), later_windows_functions{}}) {
        SCOPED_TRACE(later.basic_find ? "Windows 7 search" : "XP search");
        windows_services os(later);
        // Exactly two entries means the listing holds no . or .. entries and does not go down into
        // FormPaper.
        const auto entries = os.folder_contents(scratch.path() + u"\\");
        ASSERT_TRUE(entries.has_value());
        ASSERT_EQ(entries->size(), 2u);
        for (const auto& e : *entries) {
            if (e.name == u"安装.txt") {
                EXPECT_FALSE(e.is_folder);
                // The size is the byte count of the file's content, 5 for "12345".
                EXPECT_EQ(e.size, 5u);
            } else {
                EXPECT_EQ(e.name, u"FormPaper");
                EXPECT_TRUE(e.is_folder);
            }
        }
        // A folder named without a trailing backslash also lists. A missing path, or one that
        // names a file, gives no value at all rather than an empty list.
        EXPECT_EQ(os.folder_contents(scratch / u"FormPaper")->size(), 1u);
        EXPECT_FALSE(os.folder_contents(scratch / u"missing").has_value());
        EXPECT_FALSE(os.folder_contents(scratch / u"安装.txt").has_value()) << "a file is no folder";
    }
}

TEST_F(Files, LooksUpNamesInAnOpenFolderAsEveryBindingDoes) {
    for (const auto& later : {later_windows(), later_windows_functions{}}) {
        windows_services os(later);
        for (const auto& c : testing::folder_lookup_cases) {
            SCOPED_TRACE(std::string(c.what) + (later.basic_find ? ", Windows 7 search" : ", XP search"));
            // A new scratch folder for each case keeps the files of one case out of the lookups of
            // another.
            const testing::scratch_folder folder;
            for (const text& made : c.folders) CreateDirectoryW(wide(folder / made), nullptr);
            for (const text& file : c.files) write_file(folder / file, "12345");
            testing::expect_folder_lookup(os, folder.path(), c);
        }
    }
}

TEST_F(Files, ABareNameIsLookedUpInTheWorkingFolder) {
    CreateDirectoryW(wide(scratch / u"QuendoEnB"), nullptr);
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    // The working folder is changed only for the bare-name checks and is set back after them. Once
    // it is restored, the same bare name is no longer found, which shows that the lookup follows
    // the working folder.
    SetCurrentDirectoryW(wide(scratch.path()));
    EXPECT_TRUE(os.path_exists(u"QuendoEnB"));
    EXPECT_FALSE(os.path_exists(u"QuendoEnM"));
    SetCurrentDirectoryW(before);
    EXPECT_FALSE(os.path_exists(u"QuendoEnB"));
}

// What the run tells of a file a failed copy did not write: a read-only file is no
// obstacle (the copy's /r writes it over), one held open without sharing is in use.
TEST_F(Files, ObstacleToWritingTellsAFolderAndAFileInUse) {
    CreateDirectoryW(wide(scratch / u"QuendoCSS.exe"), nullptr);
    write_file(scratch / u"free.dat");
    write_file(scratch / u"read-only.dat");
    SetFileAttributesW(wide(scratch / u"read-only.dat"), FILE_ATTRIBUTE_READONLY);
    write_file(scratch / u"held.dat");
    // Share mode 0 makes any other open of the file fail while held stays open.
    HANDLE held =
        CreateFileW(wide(scratch / u"held.dat"), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(os.obstacle_to_writing(scratch / u"QuendoCSS.exe"), write_obstacle::folder);
    EXPECT_EQ(os.obstacle_to_writing(scratch / u"free.dat"), write_obstacle::none);
    EXPECT_EQ(os.obstacle_to_writing(scratch / u"read-only.dat"), write_obstacle::none);
    EXPECT_EQ(os.obstacle_to_writing(scratch / u"missing.dat"), write_obstacle::none);
    // A missing file, even inside a missing folder, is no obstacle: only something already at the
    // path can block the write.
    EXPECT_EQ(os.obstacle_to_writing(scratch / u"missing\\x.dat"), write_obstacle::none);
    EXPECT_EQ(os.obstacle_to_writing(scratch / u"held.dat"), write_obstacle::in_use);
    CloseHandle(held);
    // Once the handle is closed, the same file is no obstacle again, so the check reads the file's
    // state at the time of each call.
    EXPECT_EQ(os.obstacle_to_writing(scratch / u"held.dat"), write_obstacle::none);
    // The read-only attribute is cleared again so that it does not outlast the test.
    SetFileAttributesW(wide(scratch / u"read-only.dat"), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Files, MakeFolderMakesOneLevel) {
    os.make_folder(scratch / u"ZELK_NumBrel");
    // The parent was made by the call before, so only one new level is needed here. The trailing
    // backslash is accepted.
    os.make_folder(scratch / u"ZELK_NumBrel\\Quendo\\");
    EXPECT_TRUE(is_folder(scratch / u"ZELK_NumBrel\\Quendo"));
}

TEST_F(Files, MakeFolderFailures) {
    os.make_folder(scratch / u"there");
    write_file(scratch / u"file");
    // Each path is paired with the error number make_folder must raise. Reaching ADD_FAILURE means
    // the call returned normally.
    const struct {
        text path;
        int error;
    } cases[] = {
        {scratch / u"there", 75},            // exists
        {scratch / u"file", 75},             // a file of that name exists
        {scratch / u"no\\such\\level", 76},  // parent missing
    };
    for (const auto& c : cases) {
        try {
            os.make_folder(c.path);
            ADD_FAILURE() << to_utf8(c.path) << " made";
        } catch (const run_time_error& e) {
            EXPECT_EQ(e.number(), c.error) << to_utf8(c.path);
        }
    }
}

TEST_F(Files, DeleteMatchingAsEveryBindingDoes) {
    for (const auto& c : testing::delete_matching_cases) {
        SCOPED_TRACE(c.what);
        const testing::scratch_folder folder;
        for (const text& made : c.folders) CreateDirectoryW(wide(folder / made), nullptr);
        for (const text& file : c.files) {
            // A file in a subfolder has that level made first. Only the first backslash is looked
            // at, so the case files sit at most one folder deep.
            if (const auto level = file.find(u'\\'); level != text::npos)
                CreateDirectoryW(wide(folder / file.substr(0, level)), nullptr);
            write_file(folder / file);
        }
        for (const text& file : c.read_only) SetFileAttributesW(wide(folder / file), FILE_ATTRIBUTE_READONLY);

        int error = 0;
        try {
            // The pattern is joined to the case's folder. The error number stays 0 if the call
            // returns normally, and is compared either way.
            os.delete_matching(folder / c.pattern);
        } catch (const run_time_error& e) {
            error = e.number();
        }
        EXPECT_EQ(error, c.error);
        for (const text& file : c.files) {
            // Each listed file must still exist exactly when the case's remaining list names it,
            // whether or not an error was raised.
            const bool stays = std::find(c.remaining.begin(), c.remaining.end(), file) != c.remaining.end();
            EXPECT_EQ(is_file(folder / file), stays) << to_utf8(file);
        }
        // Clears the read-only attribute before the next case starts.
        for (const text& file : c.read_only) SetFileAttributesW(wide(folder / file), FILE_ATTRIBUTE_NORMAL);
    }
}

}  // namespace
}  // namespace quendo::win32
