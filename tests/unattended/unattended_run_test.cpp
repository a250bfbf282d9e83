// The unattended mode on the recording fake: each action's exit code, the log's lines,
// and failures injected where the machine would fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "app/unattended/escaped_fields.h"
#include "tests/fake/recording_platform.h"
#include "tests/unattended/unattended_host_for_tests.h"

namespace quendo::testing {
namespace {

using step = std::pair<text, text>;

// Each test gets a fresh fake platform and a host bound to it. The host keeps a reference to os,
// which is declared first and so is built first.
struct UnattendedRun : ::testing::Test {
    recording_platform os;
    host_for_tests host{os};

    UnattendedRun() {
        // The start-up step's regsvr32 registration of this file shows in every install log.
        // ARunTimeErrorInTheStartUpStepExits4 clears it.
        os.files.insert(u"C:\\WINDOWS\\system32\\comdlg32._ocx");  // the control is in place
    }
    // A package in the distribution folder, the working folder of the unattended mode,
    // holding its program.
    void package(text_view code) {
        // The code as a relative folder sits in the working folder. Only the copy under Z:\dist,
        // with its program, is taken as the package.
        os.folders.insert(text(code));
        os.folders.insert(u"Z:\\dist\\" + text(code));
        os.files.insert(u"Z:\\dist\\" + text(code) + u"\\" + text(code) + u".exe");
    }
    void record(text_view code, text_view folder) {
        // Writes the path and installed values an install would write. Uninstall, list and verify
        // then see an installed edition without running an install. Tests count these two writes
        // among settings_save calls.
        os.settings_save(u"ZELK_NumBrel", text(code), u"path", text(folder));
        os.settings_save(u"ZELK_NumBrel", text(code), u"installed", u"2612130845");
    }
    // Returns the exit code. log() reads run.log, and indexing logs makes an empty entry for a run
    // given no such file.
    int run(std::vector<text> arguments) { return run_unattended(arguments, host); }
    std::vector<step> log() { return host.steps(u"run.log"); }
    // Looks for an exact (step, outcome) pair anywhere in run.log.
    bool logged(const step& wanted) {
        const auto steps = log();
        return std::find(steps.begin(), steps.end(), wanted) != steps.end();
    }
};

// The product folder, with a trailing backslash; each edition's folder is this plus its code and a
// backslash.
const text product = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\";
// The copy step as logged: cmd.exe runs xcopy from the package folder, given without a trailing
// backslash, to the edition folder, given with one.
const text copy_of_CSS =
    u"command \"C:\\WINDOWS\\system32\\cmd.exe\" /d /cC:\\WINDOWS\\system32\\xcopy.exe /e /y /h /r "
    u"\"Z:\\dist\\QuendoCSS\" \"" +
    product + u"QuendoCSS\\\"";

// The whole install log in order: start echoes the words; then registration; four record writes;
// one folder made per level; the copy; three desktop shortcuts; the message; verification of
// folder and control; and end.
TEST_F(UnattendedRun, InstallLogsEveryStepAndExits0) {
    package(u"QuendoCSS");
    EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/log", u"run.log"}), 0);

    const std::vector<step> expected = {
        {u"start", u"/install QuendoCSS /log run.log"},
        {u"command C:\\WINDOWS\\system32\\regsvr32.exe c:\\windows\\system32\\comdlg32._ocx /s", u"started"},
        {u"command C:\\WINDOWS\\system32\\regsvr32.exe c:\\windows\\system32\\comdlg32._ocx /s",
         u"exit code 0"},
        {u"record ZELK_NumBrel\\QuendoCSS path = " + product + u"QuendoCSS\\", u"written"},
        {u"record ZELK_NumBrel\\QuendoCSS installed = 2612130845", u"written"},
        {u"record ZELK_NumBrel\\QuendoCSS organization = ", u"written"},
        {u"record ZELK_NumBrel\\QuendoCSS username = ", u"written"},
        {u"folder C:\\Program Files\\ZELK_NumBrel\\", u"made"},
        {u"folder " + product, u"made"},
        {u"folder " + product + u"QuendoCSS\\", u"made"},
        {copy_of_CSS, u"started"},
        {copy_of_CSS, u"exit code 0"},
        {u"shortcut " + os.desktop + u"\\QuendoCSS程序.lnk -> " + product + u"QuendoCSS\\QuendoCSS.exe",
         u"saved"},
        {u"shortcut " + os.desktop + u"\\QuendoCSS试卷.lnk -> " + product + u"QuendoCSS\\FormPaper\\",
         u"saved"},
        {u"shortcut " + os.desktop + u"\\QuendoCSS报告.lnk -> " + product + u"QuendoCSS\\Report\\", u"saved"},
        {u"message", u"安装完成"},
        {u"verify QuendoCSS " + product + u"QuendoCSS\\", u"complete"},
        {u"verify control c:\\windows\\system32\\comdlg32._ocx", u"registered"},
        {u"end", u"exit code 0 (done)"},
    };
    // A whole-vector compare, so an added, dropped or reordered step fails.
    EXPECT_EQ(log(), expected);
    EXPECT_TRUE(host.out.lines.empty());
    // With /log given, nothing reaches standard error.
    EXPECT_TRUE(host.error.lines.empty()) << "the log file has the lines";
    // Every line must be timestamp, a tab-free non-empty step, and an outcome that may be empty.
    // The wstring is built code unit by code unit for std::regex.
    const std::wregex line_form(LR"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\t[^\t]+\t[^\t]*)");
    for (const text& line : host.logs[u"run.log"].lines)
        EXPECT_TRUE(std::regex_match(std::wstring(line.begin(), line.end()), line_form)) << to_utf8(line);
}

// Without /log the same lines go to standard error, first "start" and last the end outcome.
TEST_F(UnattendedRun, WithoutALogFileTheLinesGoToStandardError) {
    package(u"QuendoEnB");
    EXPECT_EQ(run({u"-install", u"quendoenb"}), 0);
    ASSERT_FALSE(host.error.lines.empty());
    EXPECT_EQ(fields_of(host.error.lines.front()).at(1), u"start");
    EXPECT_EQ(fields_of(host.error.lines.back()).at(2), u"exit code 0 (done)");
    EXPECT_TRUE(host.out.lines.empty());
}

// Only QuendoCSS is packaged but QuendoCSM is asked for. The refusal names the missing Z:\dist
// folder, exits 2, and writes no record. The single command shows the check comes after the
// start-up registration.
TEST_F(UnattendedRun, InstallOfAPackageNotInTheDistributionFolderExits2) {
    package(u"QuendoCSS");
    EXPECT_EQ(run({u"/install", u"QuendoCSM", u"/log", u"run.log"}), 2);
    EXPECT_TRUE(logged({u"message", u"软件包不完整，安装未完成：Z:\\dist\\QuendoCSM 不存在"}));
    EXPECT_TRUE(os.calls_of(u"settings_save").empty());
    EXPECT_EQ(os.commands.size(), 1u) << "only the start-up step's registration";
}

TEST_F(UnattendedRun, InstallTakesThePackageFromTheDistributionFolderNotTheWorkingFolder) {
    // The folder exists only in the working folder. The refusal still names the Z:\dist path, and
    // the run ends with "exit code 2 (not there)".
    os.folders.insert(u"QuendoCSS");  // in the working folder, not in the distribution folder
    EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/log", u"run.log"}), 2);
    EXPECT_TRUE(logged({u"message", u"软件包不完整，安装未完成：Z:\\dist\\QuendoCSS 不存在"}));
    EXPECT_TRUE(os.calls_of(u"settings_save").empty());
    EXPECT_EQ(log().back(), step(u"end", u"exit code 2 (not there)"));
}

TEST_F(UnattendedRun, AFailedCopyExits3WithTheMessageInTheLog) {
    package(u"QuendoCSS");
    // Exit codes are handed out in command order: 0 for regsvr32, then 4 for the copy. That makes
    // the run end 3 with no shortcuts and a message other than the success text.
    os.exit_codes = {0, 4};  // regsvr32, then the package copy
    EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/log", u"run.log"}), 3);
    EXPECT_TRUE(logged({copy_of_CSS, u"exit code 4"}));
    EXPECT_TRUE(os.shortcuts.empty());
    const auto steps = log();
    EXPECT_EQ(steps[steps.size() - 2].first, u"message");
    EXPECT_NE(steps[steps.size() - 2].second, u"安装完成");
    EXPECT_EQ(steps.back(), step(u"end", u"exit code 3 (failed)"));
}

// A plain file named like an edition is listed, and refused as no package folder: the
// package is not in the distribution folder, as /list and /verify say of it.
TEST_F(UnattendedRun, InstallOfAPlainFileNamedLikeAnEditionExits2) {
    // Plain files at both places. The refusal says the path is not a folder, not that it is
    // missing, and nothing is recorded.
    os.files.insert(u"QuendoCSS");
    os.files.insert(u"Z:\\dist\\QuendoCSS");
    EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/log", u"run.log"}), 2);
    EXPECT_TRUE(logged({u"message", u"软件包不完整，安装未完成：Z:\\dist\\QuendoCSS 不是文件夹"}));
    EXPECT_TRUE(os.calls_of(u"settings_save").empty());
}

TEST_F(UnattendedRun, InstallThroughALinkedProductFolderExits3AndMakesNothing) {
    package(u"QuendoCSS");
    // The product's parent folder exists but is a link. The install refuses with exit 3 before
    // writing any record.
    os.add_folders(u"C:\\Program Files\\ZELK_NumBrel");
    os.links.insert(u"C:\\Program Files\\ZELK_NumBrel");
    EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/log", u"run.log"}), 3);
    EXPECT_TRUE(logged(
        {u"message", u"安装未完成：" + product + u"QuendoCSS\\：路径中有链接，不是本软件的安装文件夹"}));
    EXPECT_TRUE(os.calls_of(u"settings_save").empty());
}

// A second recorded folder on a drive that is gone: /verify reports it, and the install
// that makes the edition whole again clears it, so a repair can succeed.
TEST_F(UnattendedRun, AStaleRecordedFolderIsReportedAndClearedByTheRepair) {
    package(u"QuendoEnB");
    // path names the real folder, while path2 names a folder on D: that does not exist.
    record(u"QuendoEnB", product + u"QuendoEnB\\");
    const text gone = u"D:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoEnB\\";
    os.settings_save(u"ZELK_NumBrel", u"QuendoEnB", u"path2", gone);
    // The verify line carries code, escaped recorded folder, folder_missing and the folder, and
    // exits 3. The install deletes path2, and the same verify then exits 0.
    EXPECT_EQ(run({u"/verify", u"QuendoEnB"}), 3);
    EXPECT_NE(std::find(host.out.lines.begin(), host.out.lines.end(),
                        u"QuendoEnB\t" + tab_field(gone) + u"\tfolder_missing\t" + tab_field(gone)),
              host.out.lines.end());

    EXPECT_EQ(run({u"/install", u"QuendoEnB", u"/log", u"run.log"}), 0);
    EXPECT_TRUE(logged({u"record ZELK_NumBrel\\QuendoEnB path2", u"deleted"}));
    EXPECT_EQ(run({u"/verify", u"QuendoEnB"}), 0);
}

// Program Files moved between two installs: the first folder, still there, stays
// recorded as another folder of the edition, and the removal takes both.
TEST_F(UnattendedRun, AReinstallElsewhereKeepsTheEarlierFolderRecorded) {
    package(u"QuendoEnB");
    EXPECT_EQ(run({u"/install", u"QuendoEnB"}), 0);
    // Drops every environment entry that mentions Program Files and adds only CommonProgramFiles
    // on D:. As path shows, the second install then lands under D:\Program Files.
    std::erase_if(os.environment, [](const text& e) { return e.find(u"Program Files") != text::npos; });
    os.environment.push_back(u"CommonProgramFiles=D:\\Program Files\\Common Files");
    EXPECT_EQ(run({u"/install", u"QuendoEnB"}), 0);
    // value() throws if the edition has no record.
    const auto record = os.settings_read_all(u"ZELK_NumBrel", u"QuendoEnB").value();
    // Returns the value of the first pair with that key, or empty text when none has it.
    const auto folder_of = [&](text_view key) {
        const auto it =
            std::find_if(record.begin(), record.end(), [&](const auto& p) { return p.first == key; });
        return it == record.end() ? text() : it->second;
    };
    EXPECT_EQ(folder_of(u"path"), u"D:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoEnB\\");
    // The earlier folder, still present, moves to path2 instead of being forgotten.
    EXPECT_EQ(folder_of(u"path2"), product + u"QuendoEnB\\");
    // Stands in for rd: a command that removes one of the two folders erases it from the fake.
    // Without this the folders stay, and the removal ends 3 as
    // AFolderThatStaysExits3AndKeepsTheRecord shows.
    os.on_wait = [&](const text& command) {
        for (const text& folder :
             {product + u"QuendoEnB", text(u"D:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoEnB")})
            if (command.find(u" rd \"" + folder + u"\\\"") != text::npos) os.erase(os.folders, folder);
    };
    // Both folders and the record go, and the run exits 0.
    EXPECT_EQ(run({u"/uninstall", u"QuendoEnB", u"/log", u"remove.log"}), 0);
    EXPECT_FALSE(os.path_exists(product + u"QuendoEnB\\"));
    EXPECT_FALSE(os.settings_read_all(u"ZELK_NumBrel", u"QuendoEnB"));
}

// The closing verification reads the folder under the lock the installation held: a
// removal starting in between waits for it, and never makes the install end 2 or 3.
TEST_F(UnattendedRun, InstallVerifiesUnderTheLockItsInstallationHeld) {
    package(u"QuendoCSS");
    EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/log", u"run.log"}), 0);
    // The run lock is taken once and released once. The closing verification happens while it is
    // held, since release is the last platform call.
    EXPECT_EQ(os.calls_of(u"run_lock"), (std::vector<text>{u"run_lock take", u"run_lock release"}));
    ASSERT_FALSE(os.calls.empty());
    EXPECT_EQ(os.calls.back(), u"run_lock release") << "nothing is read after the lock is free";
}

// The closing verification compares against the files the installation listed for its
// copy: the package is read once.
TEST_F(UnattendedRun, InstallListsThePackageOnce) {
    package(u"QuendoCSS");
    // A nested folder, so that listing recurses. Each folder is listed exactly once, and the
    // closing verification reuses the copy's list.
    os.folders.insert(u"Z:\\dist\\QuendoCSS\\FormPaper");
    os.files.insert(u"Z:\\dist\\QuendoCSS\\FormPaper\\paper.dat");
    EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/log", u"run.log"}), 0);
    EXPECT_EQ(os.calls_of(u"folder_contents Z:\\dist\\QuendoCSS").size(), 1u);
    EXPECT_EQ(os.calls_of(u"folder_contents Z:\\dist\\QuendoCSS\\FormPaper").size(), 1u);
    EXPECT_TRUE(logged({u"verify QuendoCSS " + product + u"QuendoCSS\\", u"complete"}));
}

TEST_F(UnattendedRun, ARunTimeErrorExits4WithItsNumberAndTextLogged) {
    package(u"QuendoCSS");
    // Every settings_save raises error 70. The first record write logs the number and description,
    // the message shows them in its own format, and the run ends 4.
    os.fail(u"settings_save", 70);
    EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/log", u"run.log"}), 4);
    EXPECT_TRUE(logged({u"record ZELK_NumBrel\\QuendoCSS path = " + product + u"QuendoCSS\\",
                        u"run-time error 70: " + error_description(70)}));
    EXPECT_TRUE(logged({u"message", u"实时错误 '70': |  | " + error_description(70)}));
    EXPECT_EQ(log().back(), step(u"end", u"exit code 4 (run-time error)"));
}

// An interpreter path that the command line would change is refused by name.
TEST_F(UnattendedRun, AComSpecHoldingAQuoteOrAPercentIsNamedInTheRefusal) {
    // Each ComSpec holds either a quote or a percent. Logs are cleared so logged() sees only this
    // pass, and the environment is replaced whole, keeping ProgramFiles. The refusal is error 52
    // with the ComSpec appended.
    for (const text& comspec : {text(u"C:\\odd\"dir\\cmd.exe"), text(u"C:\\%QQ%\\cmd.exe")}) {
        host.logs.clear();
        os.environment = {u"ComSpec=" + comspec, u"ProgramFiles=C:\\Program Files"};
        package(u"QuendoCSS");
        EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/log", u"run.log"}), 4);
        EXPECT_TRUE(logged({u"message", u"实时错误 '52': |  | 文件名或文件号错误：" + comspec}))
            << to_utf8(comspec);
    }
}

TEST_F(UnattendedRun, ARunTimeErrorInTheStartUpStepExits4) {
    // No ComSpec and no control file: the start-up step fails with exit 4 before any record is
    // written.
    os.environment = {u"ProgramFiles=C:\\Program Files"};  // no ComSpec: the copy cannot start
    os.files.clear();
    package(u"QuendoCSS");
    EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/log", u"run.log"}), 4);
    EXPECT_TRUE(os.calls_of(u"settings_save").empty());
}

TEST_F(UnattendedRun, ARunThatFindsTheMachineBusyGivesUpWith5) {
    package(u"QuendoCSS");
    record(u"QuendoEnB", product + u"QuendoEnB\\");
    // A non-empty holder means the lock stays taken. Each of the three runs waits its 7 seconds,
    // logs that it gave up, and ends 5.
    os.run_lock_holder = [] {};  // another utility's run that does not end in time
    for (const auto& arguments :
         {std::vector<text>{u"/install", u"QuendoCSS"}, std::vector<text>{u"/uninstall", u"QuendoEnB"},
          std::vector<text>{u"/uninstall", u"all"}}) {
        host.logs.clear();
        auto with_log = arguments;
        // Appends /log run.log /wait 7, so the wait is short and its value shows in the logged
        // outcome.
        with_log.insert(with_log.end(), {u"/log", u"run.log", u"/wait", u"7"});
        EXPECT_EQ(run(with_log), 5) << to_utf8(arguments[0]);
        const text what = u"run lock (another installation or removal on this machine)";
        EXPECT_TRUE(logged({what, u"waiting up to 7 s"}));
        EXPECT_TRUE(logged({what, u"still held: gave up"}));
        EXPECT_EQ(log().back(), step(u"end", u"exit code 5 (another run is busy)"));
    }
    // The two writes are record()'s path and installed. The busy runs wrote and deleted nothing.
    EXPECT_EQ(os.calls_of(u"settings_save").size(), 2u) << "only the two of the test's record";
    EXPECT_TRUE(os.calls_of(u"settings_delete").empty());
}

TEST_F(UnattendedRun, UninstallRemovesTheEditionAndExits0) {
    record(u"QuendoCTM", product + u"QuendoCTM\\");
    os.folders.insert(product + u"QuendoCTM");
    // A command containing " rd " removes the edition folder, as a real removal would.
    os.on_wait = [&](const text& command) {
        if (command.find(u" rd ") != text::npos) os.folders.erase(product + u"QuendoCTM");
    };
    EXPECT_EQ(run({u"/uninstall", u"QuendoCTM", u"/log", u"run.log"}), 0);
    EXPECT_FALSE(os.settings_read_all(u"ZELK_NumBrel", u"QuendoCTM"));
    EXPECT_TRUE(logged({u"record ZELK_NumBrel\\QuendoCTM", u"deleted"}));
    // The record key is deleted and the message is logged with its leading spaces.
    EXPECT_TRUE(logged({u"message", u"         QuendoCTM已经卸载"}));
}

// QuendoCSB's twenty recorded folders fill the form's list before QuendoEnS is read. QuendoEnS
// still loses both its path and oldpath folders, and QuendoCSB keeps all twenty entries.
TEST_F(UnattendedRun, UninstallRemovesEveryFolderOfTheEditionHoweverManyOthersFillTheList) {
    // Twenty folders of an edition the uninstall walk reads first fill the form's list.
    for (int n = 0; n < 20; ++n)
        os.settings_save(u"ZELK_NumBrel", u"QuendoCSB", u"path" + decimal(n),
                         u"D:\\P" + decimal(n) + u"\\ZELK_NumBrel\\Quendo\\QuendoCSB\\");
    const text older = u"D:\\Old\\ZELK_NumBrel\\Quendo\\QuendoEnS\\";
    record(u"QuendoEnS", product + u"QuendoEnS\\");
    os.settings_save(u"ZELK_NumBrel", u"QuendoEnS", u"oldpath", older);
    os.folders.insert(product + u"QuendoEnS");
    os.folders.insert(u"D:\\Old");
    os.folders.insert(u"D:\\Old\\ZELK_NumBrel");
    os.folders.insert(u"D:\\Old\\ZELK_NumBrel\\Quendo");
    // The fake holds folders without a trailing backslash, so one character is cut:
    // "...\QuendoEnS\" becomes "...\QuendoEnS".
    const text older_without_slash = older.substr(0, older.size() - 1);
    os.folders.insert(older_without_slash);
    os.on_wait = [&](const text& command) {
        for (const text& folder : {product + u"QuendoEnS", older_without_slash})
            if (command.find(u" rd \"" + folder) != text::npos) os.folders.erase(folder);
    };
    EXPECT_EQ(run({u"/uninstall", u"QuendoEnS", u"/log", u"run.log"}), 0);
    EXPECT_FALSE(os.path_exists(product + u"QuendoEnS"));
    EXPECT_FALSE(os.path_exists(older));
    EXPECT_FALSE(os.settings_read_all(u"ZELK_NumBrel", u"QuendoEnS"));
    // value_or gives an empty list if the record were gone, so the check reads 0 instead of
    // throwing.
    EXPECT_EQ(os.settings_read_all(u"ZELK_NumBrel", u"QuendoCSB").value_or(settings_pairs{}).size(), 20u);
    EXPECT_TRUE(logged({u"message", u"         QuendoEnS已经卸载"}));
}

TEST_F(UnattendedRun, UninstallOfAnEditionNotInstalledExits2) {
    record(u"QuendoCTM", product + u"QuendoCTM\\");
    // QuendoCTS has no record, so the run logs "not installed", exits 2 and deletes nothing.
    EXPECT_EQ(run({u"/uninstall", u"QuendoCTS", u"/log", u"run.log"}), 2);
    EXPECT_TRUE(logged({u"edition QuendoCTS", u"not installed"}));
    EXPECT_TRUE(os.calls_of(u"settings_delete").empty());
}

TEST_F(UnattendedRun, AFolderThatStaysExits3AndKeepsTheRecord) {
    record(u"QuendoCTM", product + u"QuendoCTM\\");
    // No on_wait is set, so the folder survives the removal command. The run ends 3 and the record
    // is kept.
    os.folders.insert(product + u"QuendoCTM");  // the removal command leaves it
    EXPECT_EQ(run({u"/uninstall", u"QuendoCTM", u"/log", u"run.log"}), 3);
    EXPECT_TRUE(os.settings_read_all(u"ZELK_NumBrel", u"QuendoCTM"));
}

TEST_F(UnattendedRun, UninstallAllRemovesEverythingAndExits0) {
    record(u"QuendoCSS", product + u"QuendoCSS\\");
    record(u"QuendoEnB", product + u"QuendoEnB\\");
    // "all" in capitals still matches. The whole ZELK_NumBrel settings key is deleted.
    EXPECT_EQ(run({u"/UNINSTALL", u"all", u"/log", u"run.log"}), 0);
    EXPECT_TRUE(logged({u"settings ZELK_NumBrel", u"deleted"}));
    EXPECT_TRUE(logged({u"message", u"     已清除原有Quendo系统设置"}));
}

// One line per edition in usage order: CSS first, CSM second, CSB third, EnB ninth. Fields are
// code, caption and package yes/no. A recorded edition adds its escaped folder, the installed
// value and whether the folder exists.
TEST_F(UnattendedRun, ListGivesOneTabSeparatedLinePerEdition) {
    os.folders.insert(u"Z:\\dist\\QuendoCSS");
    os.folders.insert(u"Z:\\dist\\QuendoEnB");
    record(u"QuendoCSS", product + u"QuendoCSS\\");
    os.folders.insert(product + u"QuendoCSS");
    record(u"QuendoCSM", u"D:\\gone\\");
    EXPECT_EQ(run({u"/list"}), 0);
    ASSERT_EQ(host.out.lines.size(), 9u);
    // A backslash is written doubled: the one escape character of a field.
    EXPECT_EQ(host.out.lines[0],
              u"QuendoCSS\t(简体汉字-高级管理)\tyes\tC:\\\\Program Files\\\\ZELK_NumBrel\\\\Quendo"
              u"\\\\QuendoCSS\\\\\t2612130845\tyes");
    // QuendoCSM is recorded at D:\gone\, which is absent: it has no package and shows folder "no".
    EXPECT_EQ(host.out.lines[1], u"QuendoCSM\t(简体汉字-考场管理)\tno\tD:\\\\gone\\\\\t2612130845\tno");
    EXPECT_EQ(host.out.lines[2], u"QuendoCSB\t(简体汉字-模拟练习)\tno");
    EXPECT_EQ(host.out.lines[8], u"QuendoEnB\t(English-Simulation)\tyes");
    // No command runs for a list.
    EXPECT_TRUE(os.commands.empty()) << "the list changes nothing";
}

TEST_F(UnattendedRun, ARecordCannotForgeAFieldOrALineOfTheList) {
    record(u"QuendoCSS", u"C:\\x\tyes\nQuendoCSM\t(forged)\tyes");
    EXPECT_EQ(run({u"/list"}), 0);
    ASSERT_EQ(host.out.lines.size(), 9u);
    EXPECT_EQ(host.out.lines[0],
              u"QuendoCSS\t(简体汉字-高级管理)\tno\tC:\\\\x\\tyes\\nQuendoCSM\\t(forged)\\tyes"
              u"\t2612130845\tno");
}

TEST_F(UnattendedRun, AnOutputThatCannotBeWrittenExits4WithTheReasonOnStandardError) {
    // Standard output refuses every write. The run exits 4, standard error carries the reason, and
    // the log still ends with the run-time error.
    host.out.refused = u"No space left on device";
    EXPECT_EQ(run({u"/list", u"/log", u"run.log"}), 4);
    EXPECT_EQ(host.error.lines,
              std::vector<text>{u"quendo-setup: cannot write standard output: No space left on device"});
    EXPECT_EQ(log().back(), step(u"end", u"exit code 4 (run-time error)"));

    host.out.refused.reset();
    host.error.lines.clear();
    // The refusal is set on the log entry before the run, so the forwarding output that open_log
    // returns reports it.
    host.logs[u"full.log"].refused = u"No space left on device";
    EXPECT_EQ(run({u"/list", u"/log", u"full.log"}), 4);
    EXPECT_EQ(host.error.lines,
              std::vector<text>{u"quendo-setup: cannot write the log full.log: No space left on device"});
}

// The usage nobody could read, or a log on standard error that did not reach it, is a
// report lost: never "done".
TEST_F(UnattendedRun, AStandardStreamThatCannotBeWrittenExits4) {
    host.out.refused = u"No space left on device";
    // The usage cannot be written, so /help exits 4 instead of 0.
    EXPECT_EQ(run({u"/help"}), 4);
    EXPECT_EQ(host.error.lines,
              std::vector<text>{u"quendo-setup: cannot write standard output: No space left on device"});

    host.out.refused.reset();
    // With standard error refused, a log-less install and a list both exit 4.
    host.error.refused = u"No space left on device";
    package(u"QuendoCSS");
    EXPECT_EQ(run({u"/install", u"QuendoCSS"}), 4) << "the log goes to standard error";
    EXPECT_EQ(run({u"/list"}), 4);
}

// A plain file named like an edition is no package: neither list calls it one.
TEST_F(UnattendedRun, ListAndListJsonAgreeOnAPlainFileNamedLikeAnEdition) {
    // A plain file, not a folder, at the package path. /list shows "no" and /list /json shows
    // "package":false.
    os.files.insert(u"Z:\\dist\\QuendoCSS");
    EXPECT_EQ(run({u"/list"}), 0);
    EXPECT_EQ(host.out.lines.at(0), u"QuendoCSS\t(简体汉字-高级管理)\tno");
    host.out.lines.clear();
    EXPECT_EQ(run({u"/list", u"/json"}), 0);
    EXPECT_NE(host.out.lines.at(0).find(
                  u"{\"code\":\"QuendoCSS\",\"caption\":\"(简体汉字-高级管理)\",\"package\":false,"),
              text::npos);
    // Nor does the verification of an installation of it.
    record(u"QuendoCSS", product + u"QuendoCSS\\");
    host.out.lines.clear();
    // Verifying a recorded install of that edition does not exit 0, and it reports package_missing
    // with the Z:\dist path.
    EXPECT_NE(run({u"/verify", u"QuendoCSS"}), 0);
    EXPECT_NE(std::find(host.out.lines.begin(), host.out.lines.end(),
                        u"QuendoCSS\t" + tab_field(product + u"QuendoCSS\\") + u"\tpackage_missing\t" +
                            tab_field(u"Z:\\dist\\QuendoCSS")),
              host.out.lines.end());
}

// A conflict exits 1: the reason prefixed "quendo-setup: ", then the usage. The machine is never
// asked for, so no platform call is made.
TEST_F(UnattendedRun, ABadCommandLineExits1WithTheReasonAndDoesNothing) {
    EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/list"}), 1);
    ASSERT_GE(host.error.lines.size(), 2u);
    EXPECT_EQ(host.error.lines[0], u"quendo-setup: two actions at once: /install and /list");
    EXPECT_TRUE(host.error.lines[1].starts_with(u"Usage: quendo-setup"));
    EXPECT_EQ(host.machine_asked, 0);
    EXPECT_TRUE(os.calls.empty());
}

TEST_F(UnattendedRun, HelpShowsTheUsageOnStandardOutputAndExits0) {
    // /? prints the usage on standard output, exits 0, and never asks for the machine.
    EXPECT_EQ(run({u"/?"}), 0);
    ASSERT_FALSE(host.out.lines.empty());
    EXPECT_TRUE(host.out.lines[0].starts_with(u"Usage: quendo-setup"));
    EXPECT_EQ(host.machine_asked, 0);
}

TEST_F(UnattendedRun, ALogThatCannotBeWrittenExits4BeforeAnythingIsDone) {
    // open_log raises, so the run exits 4 with a single error line. No platform call has been made
    // by then, which shows the log opens before any work.
    host.log_opens = false;
    package(u"QuendoCSS");
    EXPECT_EQ(run({u"/install", u"QuendoCSS", u"/log", u"Q:\\no\\run.log"}), 4);
    ASSERT_EQ(host.error.lines.size(), 1u);
    EXPECT_TRUE(host.error.lines[0].starts_with(u"quendo-setup: cannot write the log Q:\\no\\run.log"));
    EXPECT_TRUE(os.calls.empty());
}

}  // namespace
}  // namespace quendo::testing
