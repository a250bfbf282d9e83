/*
 * Tests the utility's startup: the scan of environment entries that finds the system folder, and
 * the start form's steps of copying comdlg32.ocx into the system folder and registering it with
 * regsvr32. recording_platform logs every call and every started command, so the tests check their
 * order: both programs are checked before the menu, nothing starts until the paint, and the copy
 * is awaited before the registration runs. A missing program, an unset ComSpec or a distribution
 * folder with a quote or a percent sign stops the start with a run-time error before any command
 * runs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/start_form.h"
#include "platform/program_to_start.h"
#include "tests/fake/environment_scan_cases.h"
#include "tests/fake/utility_under_test.h"

namespace quendo {
namespace {

using testing::environment_with;
using testing::utility_under_test;

// Each entry's text after its first "=" must end in cmd.exe in any case; the rest, with only A-Z
// lowered, is the result. Per these cases entries up to number 28 are read; a value of exactly
// "cmd.exe" leaves nothing and the scan goes on.
TEST(SystemFolderScan, FindsTheFirstEntryEndingInCmdExe) {
    const testing::environment_case cases[] = {
        {"the usual ComSpec", {u"ComSpec=C:\\WINDOWS\\system32\\cmd.exe"}, u"c:\\windows\\system32\\"},
        {"no entry ends in cmd.exe", {u"PATH=C:\\WINDOWS", u"OS=Windows_NT"}, u""},
        {"entry 29 is not seen", environment_with(u"ComSpec=C:\\late\\cmd.exe", 29), u""},
        {"entry 28 is", environment_with(u"ComSpec=C:\\at28\\cmd.exe", 28), u"c:\\at28\\"},
        {"the lowest number wins, whatever its name",
         {u"A=D:\\first\\cmd.exe", u"ComSpec=C:\\second\\cmd.exe"},
         u"d:\\first\\"},
        {"a value of only cmd.exe gives nothing and the scan goes on",
         {u"ComSpec=cmd.exe", u"Other=E:\\x\\cmd.exe"},
         u"e:\\x\\"},
        {"capitals anywhere are lowered",
         {u"COMSPEC=C:\\WINNT\\SYSTEM32\\CMD.EXE"},
         u"c:\\winnt\\system32\\"},
        {"only A-Z are lowered", {u"X=C:\\ÄÖ\\Ü1\\CMD.EXE"}, u"c:\\ÄÖ\\Ü1\\"},
        {"only text after the first = counts", {u"X=a=b\\cmd.exe"}, u"a=b\\"},
        {"no = at all keeps the whole text", {u"C:\\loose\\cmd.exe"}, u"c:\\loose\\"},
        {"an entry shorter than cmd.exe", {u"A=cmd", u"B=C:\\cmd.exe"}, u"c:\\"},
    };
    testing::expect_found(cases, system_folder_from_environment);
}

// The match is the second entry, so the scan reads two entries and never the third.
TEST(SystemFolderScan, StopsReadingOnceFound) {
    testing::recording_platform os;
    os.environment = {u"A=1", u"ComSpec=C:\\WINDOWS\\system32\\cmd.exe", u"B=C:\\b\\cmd.exe"};
    system_folder_from_environment(os);
    EXPECT_EQ(os.calls_of(u"env_entry").size(), 2u);
}

// The exact copy command: the quoted interpreter, /d /cCopy /y, then the quoted source in the
// distribution folder and the quoted target in the system folder as the scan found it.
const text control_copy =
    u"\"C:\\WINDOWS\\system32\\cmd.exe\" /d /cCopy /y \"Z:\\dist\\comdlg32\\comdlg32.ocx\" "
    u"\"c:\\windows\\system32\\comdlg32._ocx\"";
// The registration names regsvr32 by its full path and the target without quotes.
const text registration = u"C:\\WINDOWS\\system32\\regsvr32.exe c:\\windows\\system32\\comdlg32._ocx /s";

// With paints on request, starting checks both commands with check_program but starts neither
// until screen.paint().
TEST(StartUp, TheMenuIsShownFirstThenTheControlIsCopiedAwaitedAndRegistered) {
    utility_under_test u;
    u.screen.paints_on_request = true;
    u.ui.start(startup_form_name);
    EXPECT_EQ(u.open_form_names(), std::vector<text>{u"Main"});
    EXPECT_TRUE(u.os.commands.empty()) << "nothing started before the menu is on screen";
    EXPECT_EQ(u.os.calls_of(u"check_program"),
              (std::vector<text>{u"check_program " + control_copy, u"check_program " + registration}));

    u.screen.paint();
    EXPECT_EQ(u.os.commands, (std::vector<text>{control_copy, registration}));
    const auto& calls = u.os.calls;
    const auto copy_awaited = std::find(calls.begin(), calls.end(), u"wait " + control_copy);
    const auto registered = std::find(calls.begin(), calls.end(), u"run_hidden " + registration);
    // Iterators into one call log: the wait for the copy comes before the registration starts.
    EXPECT_LT(copy_awaited, registered) << "the registration needs the file in place";
    EXPECT_NE(std::find(calls.begin(), calls.end(), u"wait " + registration), calls.end())
        << "the registration is awaited";
    EXPECT_EQ(u.open_form_names(), std::vector<text>{u"Main"});
    EXPECT_TRUE(u.screen.messages.empty());
}

// The control is already present, so the only command run, the registration, exits with 3; nothing
// is registered, and the menu stays with no message.
TEST(StartUp, AFailedRegistrationLeavesTheMenu) {
    utility_under_test u;
    u.os.files.insert(u"C:\\WINDOWS\\system32\\comdlg32._ocx");
    u.os.exit_codes = {3};  // regsvr32 cannot load a damaged control
    u.start();
    EXPECT_EQ(u.os.commands, std::vector<text>{registration}) << "a control already there is not replaced";
    EXPECT_TRUE(u.os.registered_servers.empty());
    EXPECT_EQ(u.open_form_names(), std::vector<text>{u"Main"});
    EXPECT_TRUE(u.screen.messages.empty());
}

// The click comes before the paint, yet both commands have run by the time install opens; the
// later paint does not run them again.
TEST(StartUp, AClickBeforeThePaintComesAfterTheRegistration) {
    utility_under_test u;
    u.screen.paints_on_request = true;
    u.ui.start(startup_form_name);
    u.ui.click(u"Main", u"Command1", 0);
    EXPECT_EQ(u.os.commands, (std::vector<text>{control_copy, registration}));
    EXPECT_EQ(u.open_form_names(), std::vector<text>{u"install"});
    u.screen.paint();
    EXPECT_EQ(u.os.commands.size(), 2u) << "the registration runs once";
}

TEST(StartUp, AMissingRegsvr32StopsTheStartBeforeTheMenuAndBeforeTheCopy) {
    utility_under_test u;
    // check_program fails with error 53, so the message shows 53, the program ends and no form
    // opens.
    u.os.fail(u"check_program", 53, 2);
    u.start();
    EXPECT_TRUE(u.os.commands.empty());
    EXPECT_EQ(u.screen.messages, std::vector<text>{u"实时错误 '53':\r\n\r\n文件未找到"});
    EXPECT_TRUE(u.ui.ended());
    EXPECT_TRUE(u.open_form_names().empty());
}

TEST(StartUp, MissingControlIsCopiedThenRegisteredAndTheMenuShown) {
    utility_under_test u;
    u.start();
    EXPECT_EQ(u.os.commands, (std::vector<text>{control_copy, registration}));
    // The target's presence is asked once, by the path the scan gave.
    EXPECT_EQ(u.os.calls_of(u"path_exists"),
              std::vector<text>{u"path_exists c:\\windows\\system32\\comdlg32._ocx"});
    EXPECT_EQ(u.open_form_names(), std::vector<text>{u"Main"});
    EXPECT_TRUE(u.screen.messages.empty());
}

TEST(StartUp, PresentControlIsOnlyRegistered) {
    utility_under_test u;
    u.os.files.insert(u"C:\\WINDOWS\\system32\\comdlg32._ocx");
    u.start();
    EXPECT_EQ(u.os.commands, std::vector<text>{registration});
    EXPECT_EQ(u.open_form_names(), std::vector<text>{u"Main"});
}

// The copy exits with 1; the registration still runs and no message appears.
TEST(StartUp, FailedCopyIsNotReportedAndTheMenuStillComes) {
    utility_under_test u;
    u.os.exit_codes = {1};
    u.start();
    EXPECT_EQ(u.os.commands.size(), 2u);
    EXPECT_EQ(u.open_form_names(), std::vector<text>{u"Main"});
    EXPECT_TRUE(u.screen.messages.empty());
}

// The scan's text is used as the target only when it names the system folder; otherwise the target
// uses the system folder path as the platform gives it. In the last case
// "C:\WINDOWS\system32xcmd.exe" less "cmd.exe" leaves "c:\windows\system32x", which is not that
// folder.
TEST(StartUp, TheControlGoesToTheSystemsOwnFolderWhateverTheScanFinds) {
    struct folder_case {
        const char* what;
        std::vector<text> environment;
        text target;
    };
    const text comspec = u"ComSpec=C:\\WINDOWS\\system32\\cmd.exe";
    const folder_case cases[] = {
        {"the scan finds the system folder: its text is kept",
         {comspec},
         u"c:\\windows\\system32\\comdlg32._ocx"},
        {"an entry before ComSpec names a folder the user writes",
         {u"AAA=C:\\Documents and Settings\\setup\\cmd.exe", comspec},
         u"C:\\WINDOWS\\system32\\comdlg32._ocx"},
        {"no entry ends in cmd.exe: no bare name from the working folder",
         {u"ComSpec=C:\\WINDOWS\\system32\\command.com"},
         u"C:\\WINDOWS\\system32\\comdlg32._ocx"},
        {"a folder that only begins like the system folder",
         {u"X=C:\\WINDOWS\\system32xcmd.exe", comspec},
         u"C:\\WINDOWS\\system32\\comdlg32._ocx"},
    };
    for (const auto& c : cases) {
        utility_under_test u;
        u.os.environment = c.environment;
        u.start();
        ASSERT_EQ(u.os.commands.size(), 2u) << c.what;
        // The copy ends with the target in quotes; the registration passes it bare and adds /s.
        EXPECT_TRUE(u.os.commands[0].ends_with(u" \"" + c.target + u"\"")) << c.what;
        EXPECT_EQ(u.os.commands[1], u"C:\\WINDOWS\\system32\\regsvr32.exe " + c.target + u" /s") << c.what;
    }
}

// ComSpec names an interpreter under a folder with blanks; it must be quoted whole so
// program_to_start reads the full path, not its part before the first blank.
TEST(StartUp, TheInterpreterComSpecNamesStartsAsAWholeNeverAPrefix) {
    utility_under_test u;
    const text interpreter = u"C:\\Program Files\\cmd dir\\cmd.exe";
    std::erase_if(u.os.environment, [](const text& e) { return e.starts_with(u"ComSpec="); });
    u.os.environment.push_back(u"ComSpec=" + interpreter);
    u.start();
    ASSERT_EQ(u.os.commands.size(), 2u);
    EXPECT_TRUE(u.os.commands[0].starts_with(DQ + interpreter + DQ + u" /d /cCopy /y "))
        << to_utf8(u.os.commands[0]);
    EXPECT_EQ(program_to_start(u.os.commands[0], u.os.system_folder_path), interpreter);
}

TEST(StartUp, UnsetComSpecStopsWithTheRunTimeErrorBeforeTheMenu) {
    utility_under_test u;
    // The Path entry still ends in cmd.exe, so the scan finds a folder, but without ComSpec the
    // interpreter is empty.
    u.os.environment = {u"Path=C:\\WINDOWS\\system32\\cmd.exe"};
    u.start();
    EXPECT_TRUE(u.os.commands.empty());
    // The text after "check_program " begins with a blank, meaning an empty program before " /d
    // /cC"; that check fails with error 53.
    EXPECT_EQ(u.os.calls_of(u"check_program").at(0).substr(14, 7), u" /d /cC");
    EXPECT_EQ(u.screen.messages, std::vector<text>{u"实时错误 '53':\r\n\r\n文件未找到"});
    EXPECT_TRUE(u.ui.ended());
    EXPECT_TRUE(u.open_form_names().empty());
}

// Either folder is refused with error 52 and a message naming the folder, before any command runs.
TEST(StartUp, DistributionFolderWithAQuoteOrAPercentIsRefused) {
    for (const text folder : {u"Z:\\odd\"name", u"Z:\\Quendo %OS% 安装盘"}) {
        utility_under_test u;
        u.os.distribution_folder = folder;
        u.start();
        EXPECT_TRUE(u.os.commands.empty()) << to_utf8(folder);
        ASSERT_EQ(u.screen.messages.size(), 1u);
        EXPECT_TRUE(u.screen.messages[0].starts_with(u"实时错误 '52':\r\n\r\n文件名或文件号错误：" + folder))
            << to_utf8(u.screen.messages[0]);
        EXPECT_TRUE(u.ui.ended());
    }
}

}  // namespace
}  // namespace quendo
