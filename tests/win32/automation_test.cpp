/*
 * Checks the automation objects that windows_services hands out: creating a named dispatch object,
 * the shell object's desktop folder and shortcut saving, and the file-system object's FileExists
 * and DeleteFile. Failures are read as run_time_error numbers through error_of, so each
 * expectation compares a plain int. The FileSystem fixture gives each of its tests a fresh
 * windows_services and its own scratch folder.
 */
#include <gtest/gtest.h>

#include "platform/win32/dispatch_object.h"
#include "platform/win32/services.h"
#include "tests/win32/scratch_folder.h"

namespace quendo::win32 {
namespace {

using testing::is_file;
using testing::is_folder;
using testing::write_file;

// Runs step and returns the number of the run_time_error it throws, or 0 when it returns normally.
// Exceptions of any other type are not caught here, so GoogleTest reports them as failures of the
// test.
int error_of(auto&& step) {
    try {
        step();
    } catch (const run_time_error& e) {
        return e.number();
    }
    return 0;
}

TEST(Automation, AnObjectThatCannotBeCreatedIsError429) {
    EXPECT_EQ(error_of([] { dispatch_object::create(L"Quendo.NoSuchObject"); }), 429);
}

TEST(ShellObject, TheDesktopFolder) {
    windows_services os;
    const text desktop = os.create_shell_object()->desktop_folder();
    ASSERT_FALSE(desktop.empty());
    // The path comes back without a trailing separator, so a name can be appended after one
    // backslash.
    EXPECT_NE(desktop.back(), u'\\');
    EXPECT_TRUE(is_folder(desktop)) << to_utf8(desktop);
}

// Saved into the folder named by QUENDO_SHORTCUT_FOLDER (the build tree), where the
// test command reads them back with lnkinfo.
TEST(ShellObject, ShortcutsForLnkinfo) {
    wchar_t folder[MAX_PATH];
    // GetEnvironmentVariableW returns 0 for an unset variable and a length of MAX_PATH or more
    // when the buffer is too small, so both asserts below guard folder before it is used.
    const DWORD length = GetEnvironmentVariableW(L"QUENDO_SHORTCUT_FOLDER", folder, MAX_PATH);
    ASSERT_GT(length, 0u) << "QUENDO_SHORTCUT_FOLDER not set";
    ASSERT_LT(length, DWORD{MAX_PATH});
    const text out = from_wide(folder, length);
    // The result is ignored because the folder may already exist in the build tree.
    CreateDirectoryW(folder, nullptr);
    CreateDirectoryW(wide(out + u"\\QuendoCSS"), nullptr);
    // The target program and the icon are written first so that both shortcuts point at files that
    // exist.
    write_file(out + u"\\QuendoCSS\\QuendoCSS.exe");
    write_file(out + u"\\NumBrel48.ico");

    windows_services os;
    auto shell = os.create_shell_object();
    shell->save_shortcut(out + u"\\QuendoCSS程序.lnk", u"C:\\old.exe", out + u"\\old.ico", {});
    // Saved again under the same name: replaces the first.
    shell->save_shortcut(out + u"\\QuendoCSS程序.lnk", out + u"\\QuendoCSS\\QuendoCSS.exe",
                         out + u"\\NumBrel48.ico", {});
    // This shortcut targets a folder, named with a trailing backslash, and passes 1 as the last
    // argument where the others pass {}.
    shell->save_shortcut(out + u"\\QuendoCSS试卷.lnk", out + u"\\QuendoCSS\\", out + u"\\NumBrel48.ico", 1);
    EXPECT_TRUE(is_file(out + u"\\QuendoCSS程序.lnk"));
    EXPECT_TRUE(is_file(out + u"\\QuendoCSS试卷.lnk"));
}

class FileSystem : public ::testing::Test {
protected:
    windows_services os;
    testing::scratch_folder scratch;
};

TEST_F(FileSystem, FileExistsIsForFilesOnly) {
    write_file(scratch / u"QuendoCSS程序.lnk");
    auto files = os.create_file_system_object();
    EXPECT_TRUE(files->FileExists(scratch / u"QuendoCSS程序.lnk"));
    EXPECT_FALSE(files->FileExists(scratch / u"QuendoCSS试卷.lnk"));
    // The scratch folder exists, so this shows that FileExists turns down folders and not only
    // missing paths.
    EXPECT_FALSE(files->FileExists(scratch.path())) << "a folder is no file";
}

TEST_F(FileSystem, DeleteFile) {
    write_file(scratch / u"a.lnk");
    auto files = os.create_file_system_object();
    files->DeleteFile(scratch / u"a.lnk", false);
    EXPECT_FALSE(is_file(scratch / u"a.lnk"));
    // The file is already gone after the first call, so the repeat raises error 53 instead of
    // passing quietly.
    EXPECT_EQ(error_of([&] { files->DeleteFile(scratch / u"a.lnk", false); }), 53);
}

TEST_F(FileSystem, AReadOnlyFileIsDeletedOnlyWithForce) {
    write_file(scratch / u"只读.lnk");
    SetFileAttributesW(wide(scratch / u"只读.lnk"), FILE_ATTRIBUTE_READONLY);
    auto files = os.create_file_system_object();
    // Without force, the read-only file raises 70 and stays in place. The same call with force
    // then deletes it.
    EXPECT_EQ(error_of([&] { files->DeleteFile(scratch / u"只读.lnk", false); }), 70);
    EXPECT_TRUE(is_file(scratch / u"只读.lnk"));
    files->DeleteFile(scratch / u"只读.lnk", true);
    EXPECT_FALSE(is_file(scratch / u"只读.lnk"));
}

}  // namespace
}  // namespace quendo::win32
