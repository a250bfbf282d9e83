#include <gtest/gtest.h>

#include "model/command_line.h"
#include "platform/win32/windows_api.h"
#include "platform/win32/services.h"
#include "tests/win32/scratch_folder.h"

namespace quendo::win32 {
namespace {

using namespace std::chrono_literals;
using testing::is_file;
using testing::is_folder;
using testing::write_file;

text read_utf16(const text& path) {
    HANDLE file = CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return u"(missing)";
    wchar_t buffer[2048];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(file);
    return from_wide(buffer, read / sizeof(wchar_t));
}

int run_and_wait(services& os, const text& command) { return os.run_hidden(command)->wait(); }

class Processes : public ::testing::Test {
protected:
    windows_services os;
    testing::scratch_folder scratch;
    const text helper = testing::test_program_folder() + u"\\record_line.exe";
};

TEST_F(Processes, TheCommandLineReachesTheProgramAsComposed) {
    const text line_file = testing::test_program_folder() + u"\\line.txt";
    DeleteFileW(wide(line_file));
    const text command = quoted(helper) + u" /cCopy  \"中文 路径\\\"x  /s";
    EXPECT_EQ(run_and_wait(os, command), 42);
    EXPECT_EQ(read_utf16(line_file), command);
}

TEST_F(Processes, RunHiddenReturnsBeforeTheProgramHasDoneAnything) {
    const text line_file = testing::test_program_folder() + u"\\line.txt";
    DeleteFileW(wide(line_file));
    auto started = os.run_hidden(quoted(helper) + u" --linger");
    EXPECT_EQ(started->wait_for(0ms), std::nullopt);
    EXPECT_FALSE(is_file(line_file));
    EXPECT_EQ(started->wait_for(30s), 42);
    EXPECT_TRUE(is_file(line_file));
}

// A program that makes no progress in its folder is given up after the bound, with the
// programs it started (here the interpreter's child, which holds a file open); one that
// ends by itself within the bound is not.
TEST_F(Processes, AWatchedProgramWithoutProgressIsEndedWithItsChildren) {
    write_file(scratch / u"held.dat");
    const text holder = testing::test_program_folder() + u"\\hold_file.exe";
    // Neither path holds a blank: the interpreter takes them as they are.
    const text command = command_prefix(os) + holder + u" " + (scratch / u"held.dat");
    auto started = os.run_watched(command, scratch.path(), 1s);
    EXPECT_EQ(started->wait_for(0ms), std::nullopt);
    EXPECT_TRUE(started->wait_for(60s).has_value());
    EXPECT_TRUE(started->given_up());
    // The holder has gone with the interpreter: the file opens without sharing again.
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int tries = 0; tries < 100 && file == INVALID_HANDLE_VALUE; ++tries) {
        file = CreateFileW(wide(scratch / u"held.dat"), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) Sleep(100);
    }
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);

    auto lingering = os.run_watched(quoted(helper) + u" --linger", scratch.path(), 30s);
    EXPECT_EQ(lingering->wait(), 42);
    EXPECT_FALSE(lingering->given_up());
}

// The handle the Windows front end waits on while it keeps its windows painted.
TEST_F(Processes, TheNativeWaitHandleIsSignalledOnceTheProgramHasEnded) {
    auto started = os.run_hidden(quoted(helper) + u" --linger");
    const auto handle = started->native_wait_handle();
    ASSERT_TRUE(handle);
    const auto program = reinterpret_cast<HANDLE>(*handle);
    EXPECT_EQ(WaitForSingleObject(program, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(program, 30000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(started->wait(), 42);
}

TEST_F(Processes, ABareNameStartsFromTheSystemFolderOnly) {
    // Stand-ins named like the system's programs, in the working folder and beside the
    // utility, must never be the ones started.
    CopyFileW(wide(helper), wide(scratch / u"regsvr32.exe"), FALSE);
    CopyFileW(wide(helper), wide(testing::test_program_folder() + u"\\regsvr32.exe"), FALSE);
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    SetCurrentDirectoryW(wide(scratch.path()));
    const int exit_code = run_and_wait(os, u"regsvr32 " + scratch / u"missing._ocx" + u" /s");
    SetCurrentDirectoryW(before);
    DeleteFileW(wide(testing::test_program_folder() + u"\\regsvr32.exe"));
    EXPECT_NE(exit_code, 42);
    EXPECT_NE(exit_code, 0) << "the system's regsvr32 fails on a missing file";
}

TEST_F(Processes, Regsvr32RegistersAControlSilently) {
    const text control = testing::test_program_folder() + u"\\test_control.dll";
    CopyFileW(wide(control), wide(scratch / u"comdlg32._ocx"), FALSE);
    EXPECT_EQ(run_and_wait(os, u"regsvr32 " + scratch / u"comdlg32._ocx" + u" /s"), 0);
}

TEST_F(Processes, AnInterpreterUnderAFolderWithABlankRunsAsAWhole) {
    // The system's interpreter under "<scratch>\cmd dir\", and a stand-in where the part
    // before the blank would name a program: "<scratch>\cmd" + ".exe".
    CreateDirectoryW(wide(scratch / u"cmd dir"), nullptr);
    const text interpreter = scratch / u"cmd dir\\cmd.exe";
    ASSERT_TRUE(CopyFileW(wide(os.system_folder() + u"\\cmd.exe"), wide(interpreter), FALSE));
    CopyFileW(wide(helper), wide(scratch / u"cmd.exe"), FALSE);
    CreateDirectoryW(wide(scratch / u"gone"), nullptr);
    wchar_t saved[MAX_PATH];
    const DWORD saved_length = GetEnvironmentVariableW(L"ComSpec", saved, MAX_PATH);
    SetEnvironmentVariableW(L"ComSpec", wide(interpreter));
    const int exit_code =
        run_and_wait(os, command_prefix(os) + u" rd " + quoted(scratch / u"gone") + u" /s /q");
    SetEnvironmentVariableW(L"ComSpec", saved_length > 0 ? saved : nullptr);
    EXPECT_EQ(exit_code, 0);
    EXPECT_FALSE(is_folder(scratch / u"gone"));
}

TEST_F(Processes, TheInterpreterCopiesAndRemovesTrees) {
    CreateDirectoryW(wide(scratch / u"QuendoCSM"), nullptr);
    CreateDirectoryW(wide(scratch / u"QuendoCSM\\空"), nullptr);
    CreateDirectoryW(wide(scratch / u"QuendoCSM\\bin"), nullptr);
    write_file(scratch / u"QuendoCSM\\bin\\试卷.exe");
    const text target = scratch / u"Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSM\\";
    const text prefix = command_prefix(os);
    ASSERT_TRUE(prefix.ends_with(u"cmd.exe\" /d /c"));

    EXPECT_EQ(run_and_wait(os, prefix + system_program(os, u"xcopy.exe") + u" /e /y " +
                                   quoted(scratch / u"QuendoCSM") + u" " + quoted(target)),
              0);
    EXPECT_TRUE(is_file(target + u"bin\\试卷.exe"));
    EXPECT_TRUE(is_folder(target + u"空")) << "empty folders are copied too";

    EXPECT_EQ(run_and_wait(os, prefix + u"Copy /y " + quoted(scratch / u"QuendoCSM\\bin\\试卷.exe") + u" " +
                                   quoted(scratch / u"copy._ocx")),
              0);
    EXPECT_TRUE(is_file(scratch / u"copy._ocx"));

    EXPECT_EQ(
        run_and_wait(os, prefix + u"rd " + quoted(scratch / u"Program Files\\ZELK_NumBrel") + u" /s /q"), 0);
    EXPECT_FALSE(is_folder(scratch / u"Program Files\\ZELK_NumBrel"));
}

TEST_F(Processes, XcopyOfAMissingSourceExitsWith4) {
    EXPECT_EQ(run_and_wait(os, command_prefix(os) + system_program(os, u"xcopy.exe") + u" /e /y " +
                                   quoted(scratch / u"QuendoEnB") + u" " + quoted(scratch / u"out\\")),
              4);
}

// Whatever folder the utility was started in (the distribution folder, as a double
// click starts it), what it starts runs in the system folder: no program found there
// by a bare name can come from elsewhere.
TEST_F(Processes, ProgramsStartInTheSystemFolder) {
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    SetCurrentDirectoryW(wide(scratch.path()));
    const int exit_code = run_and_wait(os, command_prefix(os) + u"cd > " + quoted(scratch / u"cwd.txt"));
    SetCurrentDirectoryW(before);
    ASSERT_EQ(exit_code, 0);
    HANDLE file = CreateFileW(wide(scratch / u"cwd.txt"), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[MAX_PATH] = {};
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer - 1, &read, nullptr);
    CloseHandle(file);
    std::string folder(buffer, read);
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
    EXPECT_TRUE(equal_ignoring_case(from_utf8(folder), os.system_folder())) << folder;
}

// Checked before the menu shows, so that a program that cannot start is told at once.
TEST_F(Processes, TheProgramCheckRefusesAFolderOrAFileThatIsNoProgram) {
    CreateDirectoryW(wide(scratch / u"folder.exe"), nullptr);
    write_file(scratch / u"text.exe", "not a program");
    const struct {
        text program;
        int error;
    } cases[] = {{scratch / u"folder.exe", 53}, {scratch / u"text.exe", 5}};
    for (const auto& c : cases) {
        try {
            os.check_program(quoted(c.program) + u" /s");
            ADD_FAILURE() << to_utf8(c.program) << " passed";
        } catch (const run_time_error& e) {
            EXPECT_EQ(e.number(), c.error) << to_utf8(c.program);
        }
    }
    EXPECT_NO_THROW(os.check_program(quoted(helper) + u" /s"));
}

TEST_F(Processes, ALineThatNamesNoProgramOrAMissingOneFailsWith53) {
    for (const text& command : {text(), text(u" /cCopy /y \"a\" \"b\""), scratch / u"nothing.exe /s",
                                scratch / u"no such folder\\x.exe /s", text(u"quendo_no_such_program x")}) {
        try {
            os.run_hidden(command);
            ADD_FAILURE() << to_utf8(command) << " started";
        } catch (const run_time_error& e) {
            EXPECT_EQ(e.number(), 53) << to_utf8(command);
        }
    }
}

}  // namespace
}  // namespace quendo::win32
