#include <gtest/gtest.h>

#include "platform/win32/windows_api.h"
#include "platform/win32/windows_services.h"
#include "tests/win32/scratch_folder.h"

namespace quendo::win32 {
namespace {

using testing::is_file;
using testing::is_folder;
using testing::write_file;

class files : public ::testing::Test {
protected:
    windows_services os;
    testing::scratch_folder scratch;
};

TEST_F(files, path_exists_for_files_and_folders) {
    write_file(scratch / u"安装.txt");
    CreateDirectoryW(wide(scratch / u"QuendoCSS"), nullptr);
    EXPECT_TRUE(os.path_exists(scratch / u"QuendoCSS"));
    EXPECT_TRUE(os.path_exists(scratch / u"QuendoCSS\\"));
    EXPECT_TRUE(os.path_exists(scratch / u"quendocss")) << "names ignore case";
    EXPECT_TRUE(os.path_exists(scratch / u"安装.txt"));
    EXPECT_FALSE(os.path_exists(scratch / u"安装.txt\\")) << "a trailing backslash names a folder";
    EXPECT_FALSE(os.path_exists(scratch / u"QuendoCTM"));
    EXPECT_FALSE(os.path_exists(scratch / u"missing\\QuendoCTM\\"));
    EXPECT_FALSE(os.path_exists(u""));
}

TEST_F(files, a_bare_name_is_looked_up_in_the_working_folder) {
    CreateDirectoryW(wide(scratch / u"QuendoEnB"), nullptr);
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    SetCurrentDirectoryW(wide(scratch.path()));
    EXPECT_TRUE(os.path_exists(u"QuendoEnB"));
    EXPECT_FALSE(os.path_exists(u"QuendoEnM"));
    SetCurrentDirectoryW(before);
    EXPECT_FALSE(os.path_exists(u"QuendoEnB"));
}

TEST_F(files, make_folder_makes_one_level) {
    os.make_folder(scratch / u"ZELK_NumBrel");
    os.make_folder(scratch / u"ZELK_NumBrel\\Quendo\\");
    EXPECT_TRUE(is_folder(scratch / u"ZELK_NumBrel\\Quendo"));
}

TEST_F(files, make_folder_failures) {
    os.make_folder(scratch / u"there");
    write_file(scratch / u"file");
    const struct {
        text path;
        int error;
    } cases[] = {
        {scratch / u"there", 75},           // exists
        {scratch / u"file", 75},            // a file of that name exists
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

TEST_F(files, delete_matching_deletes_the_matching_files_of_one_folder) {
    for (const auto* name : {u"QuendoCSS程序.lnk", u"QuendoCSS试卷.lnk", u"QuendoCSM程序.lnk",
                             u"QuendoCSS.txt"})
        write_file(scratch / name);
    CreateDirectoryW(wide(scratch / u"QuendoCSS folder.lnk"), nullptr);
    CreateDirectoryW(wide(scratch / u"sub"), nullptr);
    write_file(scratch / u"sub\\QuendoCSS程序.lnk");

    os.delete_matching(scratch / u"QuendoCSS*.lnk");

    EXPECT_FALSE(is_file(scratch / u"QuendoCSS程序.lnk"));
    EXPECT_FALSE(is_file(scratch / u"QuendoCSS试卷.lnk"));
    EXPECT_TRUE(is_file(scratch / u"QuendoCSM程序.lnk"));
    EXPECT_TRUE(is_file(scratch / u"QuendoCSS.txt"));
    EXPECT_TRUE(is_folder(scratch / u"QuendoCSS folder.lnk"));
    EXPECT_TRUE(is_file(scratch / u"sub\\QuendoCSS程序.lnk"));
}

TEST_F(files, delete_matching_fails_with_53_when_no_file_matches) {
    CreateDirectoryW(wide(scratch / u"QuendoEnB.lnk"), nullptr);  // a folder does not count
    for (const text& pattern : {scratch / u"*.lnk", scratch / u"QuendoEnB*.lnk"}) {
        try {
            os.delete_matching(pattern);
            ADD_FAILURE() << "no failure";
        } catch (const run_time_error& e) {
            EXPECT_EQ(e.number(), 53);
        }
    }
}

TEST_F(files, delete_matching_reports_a_file_it_cannot_delete) {
    write_file(scratch / u"a.lnk");
    SetFileAttributesW(wide(scratch / u"a.lnk"), FILE_ATTRIBUTE_READONLY);
    EXPECT_THROW(os.delete_matching(scratch / u"*.lnk"), run_time_error);
    EXPECT_TRUE(is_file(scratch / u"a.lnk"));
}

}  // namespace
}  // namespace quendo::win32
