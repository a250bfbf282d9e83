/*
 * Checks what a temporary_machine sets up once its services are first used: the drive folders, the
 * default environment and the system programs linked to the emulator. The registry store is made
 * only when something opens it. A second test writes the user's own environment file and folders
 * first and checks that they are kept. The last test checks how default_machine_folder picks
 * QUENDO_MACHINE, then XDG_DATA_HOME, then HOME.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/sandbox/temporary_machine.h"

namespace quendo::sandbox {
namespace {

namespace fs = std::filesystem;
using testing::temporary_machine;

TEST(Machine, FirstUseMakesTheMachineWithItsDefaults) {
    temporary_machine t;
    auto os = t.services();
    for (const char* folder :
         {"WINDOWS/system32", "Program Files", "Documents and Settings/All Users/「开始」菜单/程序",
          "Documents and Settings/setup/桌面"})
        EXPECT_TRUE(fs::is_directory(t.drive_c() / folder)) << folder;
    // The store file is absent until a program opens it, and even a read of a section that was
    // never written makes the file, as the next two lines show.
    EXPECT_FALSE(fs::exists(t.folder() / "registry.sqlite3")) << "made by the first program that opens it";
    EXPECT_EQ(os.settings_read_all(u"ZELK_NumBrel", u"QuendoCSS"), std::nullopt);
    EXPECT_TRUE(fs::exists(t.folder() / "registry.sqlite3"));
    EXPECT_EQ(os.env_value(u"ComSpec"), u"C:\\WINDOWS\\system32\\cmd.exe");
    // Environment names are looked up without regard to case, so comspec finds ComSpec.
    EXPECT_EQ(os.env_value(u"comspec"), u"C:\\WINDOWS\\system32\\cmd.exe");
    EXPECT_EQ(os.env_value(u"ProgramFiles"), u"C:\\Program Files");
    EXPECT_EQ(os.env_value(u"ALLUSERSPROFILE"), u"C:\\Documents and Settings\\All Users");
    EXPECT_EQ(os.env_value(u"NOT_SET"), u"");
    // Entries count from 1, and the default environment has 28 of them, so entry 29 and entry 0
    // both give empty text.
    EXPECT_EQ(os.env_entry(1), u"ALLUSERSPROFILE=C:\\Documents and Settings\\All Users");
    EXPECT_EQ(os.env_entry(28), u"windir=C:\\WINDOWS");
    EXPECT_EQ(os.env_entry(29), u"");
    EXPECT_EQ(os.env_entry(0), u"");
    for (const char* program : {"cmd.exe", "regsvr32.exe", "reg.exe"})
        EXPECT_EQ(fs::read_symlink(t.drive_c() / "WINDOWS/system32" / program),
                  temporary_machine::emulator());
}

TEST(Machine, WhatAUserChangedIsNeverOverwritten) {
    temporary_machine t;
    fs::create_directories(t.drive_c() / "windows" / "SYSTEM32");
    {
        // The CRLF ending is dropped and the blank line is skipped, so these become entries 1 and
        // 2, and entry 3 being empty shows that no default is added beside them.
        std::ofstream(t.folder() / "environment") << "ComSpec=C:\\mine\\cmd.exe\r\n\nProgramFiles=D:\\Apps\n";
        std::ofstream(t.drive_c() / "windows" / "SYSTEM32" / "reg.exe") << "mine";
    }
    auto os = t.services();
    EXPECT_EQ(os.env_entry(1), u"ComSpec=C:\\mine\\cmd.exe");
    EXPECT_EQ(os.env_entry(2), u"ProgramFiles=D:\\Apps");
    EXPECT_EQ(os.env_entry(3), u"");
    // The existing folders are used, in their own case; none is made beside them.
    EXPECT_FALSE(fs::exists(t.drive_c() / "WINDOWS"));
    EXPECT_TRUE(fs::is_symlink(t.drive_c() / "windows" / "SYSTEM32" / "cmd.exe"));
    // cmd.exe was missing and so gets its link to the emulator, but the user's own reg.exe stays a
    // plain file.
    EXPECT_FALSE(fs::is_symlink(t.drive_c() / "windows" / "SYSTEM32" / "reg.exe"));
    std::ifstream mine(t.drive_c() / "windows" / "SYSTEM32" / "reg.exe");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");
}

TEST(Machine, TheDefaultPlaceFollowsTheEnvironment) {
    const char* saved_machine = std::getenv("QUENDO_MACHINE");
    const char* saved_xdg = std::getenv("XDG_DATA_HOME");
    // These are copied into strings because the setenv calls below may invalidate the pointers
    // that getenv returned.
    const std::string machine = saved_machine ? saved_machine : "", xdg = saved_xdg ? saved_xdg : "";
    ::setenv("QUENDO_MACHINE", "/somewhere/m", 1);
    EXPECT_EQ(default_machine_folder(), "/somewhere/m");
    ::unsetenv("QUENDO_MACHINE");
    ::setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(default_machine_folder(), "/data/quendo-setup/machine");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(default_machine_folder(), fs::path(std::getenv("HOME")) / ".local/share/quendo-setup/machine");
    if (saved_machine) ::setenv("QUENDO_MACHINE", machine.c_str(), 1);
    if (saved_xdg) ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
}

}  // namespace
}  // namespace quendo::sandbox
