/*
 * Drives an installation run through the install form on a recording_platform and checks what the
 * run asks of the platform, and in what order: the registry record, the folder levels, the hidden
 * cmd and xcopy copy, the wait for it and the desktop shortcuts, all under a run lock. Hooks on
 * the fake (on_run, on_wait, run_lock_holder) and on the screen (on_message) let a test read the
 * tick boxes and buttons mid-run, or change the fake machine as another program would. Refused
 * runs must make nothing, and failed copies must keep the record and make no shortcut. The last
 * tests call make_desktop_shortcuts, install_edition and the package presence functions directly,
 * with their own progress listeners.
 */
#include <gtest/gtest.h>

#include <functional>

#include "installer/desktop_shortcuts.h"
#include "installer/install_folder.h"
#include "installer/installation_run.h"
#include "installer/package_presence.h"
#include "tests/installer/installer_fixture.h"

namespace quendo {
namespace {

using testing::install_fixture;
using testing::recording_platform;

const text css_dir = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";
const text desktop = u"C:\\Documents and Settings\\setup\\桌面";
// The icon comes from the fixture's distribution folder Z:\dist, not from the installed copy.
const text icon = u"Z:\\dist\\NumBrel48.ico";

// Position of the first recorded call that starts with `call`.
std::ptrdiff_t position_of(const recording_platform& os, text_view call) {
    const auto it =
        std::find_if(os.calls.begin(), os.calls.end(), [&](const text& c) { return c.starts_with(call); });
    // Returns -1 when no recorded call matches.
    return it == os.calls.end() ? -1 : it - os.calls.begin();
}

// A refused run leaves the machine as it was: no command, no folder, no record.
void expect_nothing_made(const install_fixture& f) {
    // A refusal must come before the copy command, any make_folder and any saved setting.
    EXPECT_TRUE(f.u.os.commands.empty());
    EXPECT_TRUE(f.u.os.calls_of(u"make_folder").empty());
    EXPECT_TRUE(f.u.os.settings.empty());
}

// Nor is any step ticked, and the form lets the user go back.
void expect_refused_on_the_form(install_fixture& f) {
    expect_nothing_made(f);
    EXPECT_EQ(f.ticks(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(f.control(u"btn_quit").enabled);
}

TEST(InstallationRun, InstallsTheChosenEditionAndReportsCompletion) {
    install_fixture f{u"QuendoCSS"};
    std::vector<int> ticks_while_copying;
    bool buttons_enabled_while_copying = true;
    // on_run fires when the copy is started, before the wait, so this captures the form as the
    // copy begins.
    f.u.os.on_run = [&](const text&) {
        ticks_while_copying = f.ticks();
        buttons_enabled_while_copying = f.control(u"btn_go").enabled || f.control(u"btn_quit").enabled;
    };
    std::vector<int> ticks_while_waiting;
    // on_wait fires while the run waits for the copy to end.
    f.u.os.on_wait = [&](const text&) { ticks_while_waiting = f.ticks(); };
    std::vector<int> ticks_at_message;
    f.u.screen.on_message = [&](const text&) { ticks_at_message = f.ticks(); };
    f.choose(0);
    f.go();

    // ComSpec is quoted and followed directly by /d /c and the xcopy path, with no space between.
    // The source is the package folder without a trailing backslash, and the target is the
    // installation folder with one, each in quotes.
    EXPECT_EQ(f.u.os.commands,
              std::vector<text>{u"\"C:\\WINDOWS\\system32\\cmd.exe\" /d /cC:\\WINDOWS\\system32\\xcopy.exe "
                                u"/e /y /h /r \"Z:\\dist\\QuendoCSS\" "
                                u"\"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\\""});
    EXPECT_EQ(f.u.shared.install_dir, css_dir);
    EXPECT_EQ(f.u.shared.edition_folder, u"QuendoCSS\\");
    EXPECT_TRUE(f.u.os.path_exists(css_dir));
    EXPECT_EQ(f.u.os.calls_of(u"make_folder"),
              (std::vector<text>{u"make_folder C:\\Program Files\\ZELK_NumBrel\\",
                                 u"make_folder C:\\Program Files\\ZELK_NumBrel\\Quendo\\",
                                 u"make_folder " + css_dir}));

    ASSERT_EQ(f.u.os.settings.size(), 4u);
    const text keys[] = {u"path", u"installed", u"organization", u"username"};
    // The installed value is compared exactly as given, and organization and username are saved
    // empty.
    const text values[] = {css_dir, u"2612130845", u"", u""};
    for (std::size_t i = 0; i < 4; ++i) {
        // All four values go under app ZELK_NumBrel with the edition's code as the section, in
        // this key order.
        EXPECT_EQ(f.u.os.settings[i].app, u"ZELK_NumBrel");
        EXPECT_EQ(f.u.os.settings[i].section, u"QuendoCSS");
        EXPECT_EQ(f.u.os.settings[i].key, keys[i]);
        EXPECT_EQ(f.u.os.settings[i].value, values[i]);
    }

    // The record first, then the folder, the copy, the wait for the copy and the shortcuts.
    const auto recorded = position_of(f.u.os, u"settings_save");
    const auto made = position_of(f.u.os, u"make_folder " + css_dir);
    const auto copied = position_of(f.u.os, u"run_hidden");
    const auto waited = position_of(f.u.os, u"wait " + f.u.os.commands[0]);
    const auto linked = position_of(f.u.os, u"create_shell_object");
    // The record comes before the folder, so a run stopped after making the folder still leaves a
    // path for the uninstaller, as a later test shows.
    EXPECT_LT(recorded, made);
    EXPECT_LT(made, copied);
    EXPECT_LT(copied, waited);
    EXPECT_LT(waited, linked);

    EXPECT_EQ(ticks_while_copying, (std::vector<int>{0, 0, 0}));
    // While the copy is awaited, the first two boxes are already ticked and the shortcut box is
    // not. All three are ticked before the completion message appears, and both buttons are
    // disabled while the copy starts.
    EXPECT_EQ(ticks_while_waiting, (std::vector<int>{1, 1, 0}));
    EXPECT_FALSE(buttons_enabled_while_copying);
    EXPECT_EQ(ticks_at_message, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"安装完成"});
    EXPECT_FALSE(f.control(u"btn_go").enabled);
    EXPECT_TRUE(f.control(u"btn_quit").enabled);
    // The selection survives the run, yet btn_go is disabled.
    EXPECT_EQ(f.u.shared.selected_item, 0);
    // A second click is not possible until the list is used again.
    f.go();
    EXPECT_EQ(f.u.os.commands.size(), 1u);
}

// The expected shortcuts, in the order the run saves them.
struct tier_case {
    text_view code;
    std::vector<testing::saved_shortcut> shortcuts;
};

TEST(InstallationRun, ShortcutsPerTier) {
    const text b_dir = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoEnB\\";
    const text m_dir = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCTM\\";
    // EnB gets only the program shortcut. CTM and CSS also get paper and report shortcuts, whose
    // folder targets end in a backslash and carry window style 1; the program shortcut leaves the
    // style unset.
    const tier_case cases[] = {
        {u"QuendoEnB", {{desktop + u"\\QuendoEnB程序.lnk", b_dir + u"QuendoEnB.exe", icon, std::nullopt}}},
        {u"QuendoCTM",
         {{desktop + u"\\QuendoCTM程序.lnk", m_dir + u"QuendoCTM.exe", icon, std::nullopt},
          {desktop + u"\\QuendoCTM试卷.lnk", m_dir + u"FormPaper\\", icon, 1},
          {desktop + u"\\QuendoCTM报告.lnk", m_dir + u"Report\\", icon, 1}}},
        {u"QuendoCSS",
         {{desktop + u"\\QuendoCSS程序.lnk", css_dir + u"QuendoCSS.exe", icon, std::nullopt},
          {desktop + u"\\QuendoCSS试卷.lnk", css_dir + u"FormPaper\\", icon, 1},
          {desktop + u"\\QuendoCSS报告.lnk", css_dir + u"Report\\", icon, 1}}},
    };
    for (const auto& c : cases) {
        // All three packages are present in every case, so the item is found by its code rather
        // than by a fixed list position.
        install_fixture f{u"QuendoCTM", u"QuendoEnB", u"QuendoCSS"};
        const auto& items = f.control(u"Combo1").items;
        const auto item =
            std::find_if(items.begin(), items.end(), [&](const text& i) { return i.starts_with(c.code); });
        f.choose(static_cast<int>(item - items.begin()));
        f.go();
        const auto& made = f.u.os.shortcuts;
        ASSERT_EQ(made.size(), c.shortcuts.size()) << to_utf8(c.code);
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i].link, c.shortcuts[i].link);
            EXPECT_EQ(made[i].target, c.shortcuts[i].target);
            EXPECT_EQ(made[i].icon, c.shortcuts[i].icon);
            EXPECT_EQ(made[i].window_style, c.shortcuts[i].window_style);
        }
        // A fresh shell object for each shortcut, asked for the desktop before saving.
        EXPECT_EQ(f.u.os.shell_objects_created, static_cast<int>(c.shortcuts.size()));
        const auto shell_calls =
            f.u.os.calls_of(u"create_shell_object").size() + f.u.os.calls_of(u"desktop_folder").size();
        // One create_shell_object and one desktop_folder call are made per shortcut: 3 shortcuts
        // give 6 calls, and 1 gives 2.
        EXPECT_EQ(shell_calls, 2 * c.shortcuts.size());
        EXPECT_EQ(f.ticks(), (std::vector<int>{1, 1, 1})) << to_utf8(c.code);
    }
}

TEST(DesktopShortcuts, EachSaveIsToldAfterItAndNotBefore) {
    struct counted : install_progress {
        int saved = 0;
        int wait_for(process& command) override { return command.wait(); }
        void shortcut_saved() override { ++saved; }
    };
    for (int failing_save = 1; failing_save <= 3; ++failing_save) {
        recording_platform os;
        counted progress;
        // The n-th save_shortcut call raises error 70. The listener has counted only the n-1 saves
        // before it, and the fake holds those n-1 shortcuts, so a save is reported only after it
        // succeeds.
        os.fail(u"save_shortcut", 70, failing_save);
        EXPECT_THROW(make_desktop_shortcuts(os, *find_edition(u"QuendoCSS"), css_dir, u"Z:\\dist", progress),
                     run_time_error);
        EXPECT_EQ(progress.saved, failing_save - 1) << failing_save;
        EXPECT_EQ(os.shortcuts.size(), static_cast<std::size_t>(failing_save - 1));
    }
}

TEST(InstallationRun, AFailedCopyIsReportedWithItsCodeAndMakesNoShortcut) {
    install_fixture f{u"QuendoCSS"};
    // The copy exits with 4, and the message shows 4 as the error code.
    f.u.os.exit_codes = {4};
    f.choose(0);
    f.go();
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"软件包复制失败，安装未完成（错误代码 4）"});
    EXPECT_TRUE(f.u.os.shortcuts.empty());
    EXPECT_EQ(f.u.os.shell_objects_created, 0);
    // The package box is cleared again, while the settings box stays ticked because the record was
    // written.
    EXPECT_EQ(f.ticks(), (std::vector<int>{0, 1, 0})) << "the package box is cleared again";
    // The record stays, so that the uninstaller can remove what was copied.
    const auto record = f.u.os.settings_read_all(u"ZELK_NumBrel", u"QuendoCSS");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->at(0), (std::pair<text, text>{u"path", css_dir}));
    EXPECT_FALSE(f.control(u"btn_go").enabled);
    EXPECT_TRUE(f.control(u"btn_quit").enabled);
    EXPECT_FALSE(f.u.ui.ended());
    // The same edition can be tried again from the same form.
    f.choose(0);
    // Choosing clears all boxes. The retry, with no exit code set, then completes with three
    // shortcuts.
    EXPECT_EQ(f.ticks(), (std::vector<int>{0, 0, 0}));
    f.go();
    EXPECT_EQ(f.u.screen.messages.back(), u"安装完成");
    EXPECT_EQ(f.u.os.shortcuts.size(), 3u);
}

TEST(InstallationRun, InstallingAgainFromTheSameFormReusesTheFolderAndReplacesTheRest) {
    install_fixture f{u"QuendoCSS"};
    f.choose(0);
    f.go();
    // Calls are cleared so only the second run is seen: it looks up the package and the
    // installation folder, which now exists, so nothing is made.
    f.u.os.calls.clear();
    f.choose(0);
    f.go();
    EXPECT_EQ(f.u.os.commands.size(), 2u);
    EXPECT_EQ(f.u.os.commands[0], f.u.os.commands[1]);
    EXPECT_EQ(f.u.os.calls_of(u"path_exists"),
              (std::vector<text>{u"path_exists Z:\\dist\\QuendoCSS\\", u"path_exists " + css_dir}));
    EXPECT_TRUE(f.u.os.calls_of(u"make_folder").empty());
    // Settings and shortcuts keep their counts, so the second run replaces them rather than adding
    // to them.
    EXPECT_EQ(f.u.os.settings.size(), 4u);
    EXPECT_EQ(f.u.os.shortcuts.size(), 3u);
    EXPECT_EQ(f.u.screen.messages, (std::vector<text>{u"安装完成", u"安装完成"}));
}

TEST(InstallationRun, WithoutAChoiceOnlyClearsTheBoxesAndSaysSo) {
    install_fixture f{u"QuendoCSS"};
    f.control(u"Check1", 1).value = 1;
    f.control(u"btn_go").enabled = true;  // a click that should not have been possible
    // With selected_item still -1, the run only clears the boxes and shows its message; it makes
    // no platform call and leaves both buttons enabled.
    f.go();
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"未选择安装任务"});
    EXPECT_EQ(f.ticks(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(f.u.os.calls.empty());
    EXPECT_TRUE(f.control(u"btn_go").enabled);
    EXPECT_TRUE(f.control(u"btn_quit").enabled);
}

TEST(InstallationRun, FolderComesFromTheEnvironmentOrElseDriveC) {
    const std::pair<std::vector<text>, text> cases[] = {
        {{u"ComSpec=C:\\WINDOWS\\system32\\cmd.exe", u"ProgramFiles=D:\\Program Files"},
         u"C:\\ZELK_NumBrel\\Quendo\\QuendoEnB\\"},
        {{u"ComSpec=C:\\WINDOWS\\system32\\cmd.exe", u"X=D:\\Program Files\\Common Files"},
         u"D:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoEnB\\"},
    };
    for (const auto& [environment, dir] : cases) {
        install_fixture f{u"QuendoEnB"};
        f.u.os.environment = environment;
        f.choose(0);
        f.go();
        EXPECT_EQ(f.u.shared.install_dir, dir);
        EXPECT_TRUE(f.u.os.path_exists(dir));
        EXPECT_TRUE(f.u.os.calls_of(u"make_folder " + dir.substr(0, 3)).empty());  // not the root
        EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"安装完成"});
    }
}

TEST(InstallationRun, DeepProgramFilesFolderIsMadeLevelByLevel) {
    install_fixture f{u"QuendoEnB"};
    text deep = u"C:";
    for (int level = 1; level <= 20; ++level) deep += u"\\level" + decimal(level);
    // The entry goes ahead of the fixture's own environment so that it is the one found.
    f.u.os.environment.insert(f.u.os.environment.begin(), u"Deep=" + deep + u"\\Program Files\\x");
    f.choose(0);
    f.go();
    const text dir = deep + u"\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoEnB\\";
    EXPECT_EQ(f.u.shared.install_dir, dir);
    // 20 levels plus Program Files, ZELK_NumBrel, Quendo and QuendoEnB give 24 folders, none of
    // which existed before.
    EXPECT_EQ(f.u.os.calls_of(u"make_folder").size(), 24u);
    EXPECT_TRUE(f.u.os.path_exists(dir));
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"安装完成"});
}

TEST(InstallationRun, APathHoldingAQuoteIsRefusedBeforeAnythingIsMade) {
    install_fixture f{u"QuendoCSS"};
    // The quote would end the quoted source argument inside the cmd line.
    f.u.os.distribution_folder = u"Z:\\a\" & rd /s /q C:\\ & \"";
    f.choose(0);
    f.go();
    // A path the command line cannot carry is runtime error 52, which ends the utility; the
    // message names the package path.
    EXPECT_TRUE(f.u.ui.ended());
    // The refusal names what it refuses.
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"实时错误 '52':\r\n\r\n文件名或文件号错误：" +
                                                     f.u.os.distribution_folder + u"\\QuendoCSS"});
    expect_nothing_made(f);
}

TEST(InstallationRun, ACopyThatCannotStartEndsTheUtilityAndTheFolderItMadeIsRecorded) {
    install_fixture f{u"QuendoCSS"};
    f.u.os.environment = {u"ProgramFiles=C:\\Program Files"};  // no ComSpec: " /d /c..."
    f.choose(0);
    f.go();
    EXPECT_TRUE(f.u.ui.ended());
    // Without ComSpec, starting the copy fails with error 53. The folder was made first, on drive
    // C:'s root, since no value holds \Program Files\.
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"实时错误 '53':\r\n\r\n文件未找到"});
    const text made = u"C:\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";
    EXPECT_TRUE(f.u.os.path_exists(made));
    // The uninstaller lists the folder and can remove it.
    const auto record = f.u.os.settings_read_all(u"ZELK_NumBrel", u"QuendoCSS");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->at(0), (std::pair<text, text>{u"path", made}));
}

TEST(InstallationRun, ARecordThatCannotBeWrittenEndsTheRunBeforeAnyFolderIsMade) {
    install_fixture f{u"QuendoCSS"};
    f.u.os.fail(u"settings_save", 70);  // the store held by another program, say
    f.choose(0);
    f.go();
    EXPECT_TRUE(f.u.ui.ended());
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"实时错误 '70':\r\n\r\n没有权限"});
    // Error 70 from the first save ends the utility before any folder or command.
    EXPECT_TRUE(f.u.os.calls_of(u"make_folder").empty());
    EXPECT_TRUE(f.u.os.commands.empty());
}

TEST(InstallationRun, HoldsTheRunLockFromBeforeTheFolderUntilTheShortcutsAreMade) {
    install_fixture f{u"QuendoCSS"};
    std::vector<text> calls_at_message;
    f.u.screen.on_message = [&](const text&) { calls_at_message = f.u.os.calls; };
    f.choose(0);
    f.go();
    // The lock is the first call of the run and is released only after the last shortcut.
    const auto taken = position_of(f.u.os, u"run_lock take");
    EXPECT_EQ(taken, 0) << "taken before the environment is read";
    EXPECT_LT(position_of(f.u.os, u"create_shell_object"), position_of(f.u.os, u"run_lock release"));
    // Free again while the message waits for the user.
    ASSERT_FALSE(calls_at_message.empty());
    EXPECT_EQ(calls_at_message.back(), u"run_lock release");
}

TEST(InstallationRun, ALockHeldByAnotherUtilityIsAwaitedAndTheRunGoesOnWithWhatIsThere) {
    install_fixture f{u"QuendoCSS"};
    f.choose(0);
    // The other utility installs the same edition meanwhile: its folder is there.
    f.u.os.run_lock_holder = [&] {
        // run_lock_holder runs while this run waits for the lock. Both buttons must already be
        // disabled, and the folders the other utility made are found afterwards, so none is made.
        EXPECT_FALSE(f.control(u"btn_go").enabled);
        EXPECT_FALSE(f.control(u"btn_quit").enabled);
        f.u.os.folders.insert(u"C:\\Program Files\\ZELK_NumBrel");
        f.u.os.folders.insert(u"C:\\Program Files\\ZELK_NumBrel\\Quendo");
        f.u.os.folders.insert(u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS");
    };
    f.go();
    // The wait on the lock comes before taking it.
    EXPECT_LT(position_of(f.u.os, u"run_lock wait"), position_of(f.u.os, u"run_lock take"));
    EXPECT_TRUE(f.u.os.calls_of(u"make_folder").empty());
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"安装完成"});
}

TEST(InstallationRun, APathThatWouldChangeTheCommandOrCouldNotBeRemovedStopsTheRunBeforeAnythingIsMade) {
    const struct {
        const char* what;
        text distribution;
        std::vector<text> environment;
    } cases[] = {
        {"a variable in the distribution folder", u"Z:\\Quendo %OS% 安装盘", {}},
        {"a lone percent in the distribution folder", u"Z:\\100% 安装盘", {}},
        {"a variable in Program Files", u"Z:\\dist", {u"ProgramFiles=C:\\%QQ%\\Program Files\\x"}},
        {"a percent in Program Files", u"Z:\\dist", {u"X=C:\\a%b\\Program Files\\x"}},
        {"a dot-dot level in Program Files", u"Z:\\dist", {u"X=C:\\a\\..\\Program Files\\x"}},
        {"a dot level in Program Files", u"Z:\\dist", {u"X=C:\\.\\Program Files\\x"}},
    };
    for (const auto& c : cases) {
        install_fixture f{u"QuendoCSS"};
        f.u.os.distribution_folder = c.distribution;
        f.u.os.folders.insert(c.distribution + u"\\QuendoCSS");
        if (!c.environment.empty()) f.u.os.environment = c.environment;
        // ComSpec is appended in every case so the refusal comes from the path check, not from a
        // missing command. The package folder is placed at the odd distribution path so its
        // presence test passes.
        f.u.os.environment.push_back(u"ComSpec=C:\\WINDOWS\\system32\\cmd.exe");
        f.choose(0);
        f.go();
        // Each case is refused as runtime error 52, with a single message, before any command,
        // folder or setting.
        ASSERT_EQ(f.u.screen.messages.size(), 1u) << c.what;
        EXPECT_TRUE(f.u.screen.messages[0].starts_with(u"实时错误 '52':\r\n\r\n文件名或文件号错误："))
            << c.what;
        SCOPED_TRACE(c.what);
        expect_nothing_made(f);
    }
}

// Whatever the run installs, the removal can remove: a folder whose path holds a link
// (a junction, a reparse point) at any level is refused as the removal refuses it.
TEST(InstallationRun, AFolderReachedThroughALinkIsRefusedBeforeAnythingIsMade) {
    // Each level from C:\Program Files down to the installation folder itself is tried as the link
    // in turn. add_folders puts the folder in place, and links marks it as a link.
    for (const text& link :
         {text(u"C:\\Program Files"), text(u"C:\\Program Files\\ZELK_NumBrel"),
          text(u"C:\\Program Files\\ZELK_NumBrel\\Quendo"), css_dir.substr(0, css_dir.size() - 1)}) {
        install_fixture f{u"QuendoCSS"};
        f.u.os.add_folders(link);
        f.u.os.links.insert(link);
        f.choose(0);
        f.go();
        EXPECT_EQ(f.u.screen.messages,
                  std::vector<text>{u"安装未完成：" + css_dir + u"：路径中有链接，不是本软件的安装文件夹"})
            << to_utf8(link);
        // The refusal is an ordinary message, not a runtime error, so the form stays usable.
        expect_refused_on_the_form(f);
    }
}

TEST(InstallationRun, AMissingPackageIsRefusedWithItsOwnMessageBeforeAnythingIsMade) {
    install_fixture f{u"QuendoCSS"};
    // Listed from the working folder; gone from the distribution folder by the click.
    f.u.os.erase(f.u.os.folders, u"Z:\\dist\\QuendoCSS");
    f.choose(0);
    f.go();
    // The missing package gets its own message naming its path in the distribution folder, and the
    // utility keeps running.
    EXPECT_EQ(f.u.screen.messages,
              std::vector<text>{u"软件包不完整，安装未完成：Z:\\dist\\QuendoCSS 不存在"});
    expect_refused_on_the_form(f);
    EXPECT_FALSE(f.u.ui.ended());
}

TEST(InstallationRun, APackageThatIsNotAFolderIsRefusedBeforeAnythingIsMade) {
    install_fixture f;
    f.u.os.files.insert(u"QuendoEnB");  // a plain file named like an edition is listed
    f.u.os.files.insert(u"Z:\\dist\\QuendoEnB");
    // The fixture opened with no packages, so the form is closed and reopened to list the new
    // file.
    f.u.ui.click(u"install", u"btn_quit");
    f.u.ui.click(u"Main", u"Command1", 0);
    ASSERT_EQ(f.control(u"Combo1").items.size(), 1u);
    f.choose(0);
    f.go();
    // A plain file in the package's place is refused with a not-a-folder message, and install
    // stays disabled afterwards.
    EXPECT_EQ(f.u.screen.messages,
              std::vector<text>{u"软件包不完整，安装未完成：Z:\\dist\\QuendoEnB 不是文件夹"});
    expect_refused_on_the_form(f);
    EXPECT_FALSE(f.control(u"btn_go").enabled);
    EXPECT_FALSE(f.u.ui.ended());
}

// A package of `count` files of 10 bytes in two levels, and a copy that leaves in the
// installation folder only the files that `copied` lets through, with the size that
// `size_of` gives them.
struct package_copy {
    install_fixture f{u"QuendoCSS"};
    std::vector<text> files;
    explicit package_copy(int count) {
        f.u.os.folders.insert(u"Z:\\dist\\QuendoCSS\\FormPaper");
        for (int i = 1; i <= count; ++i) {
            // Odd numbers go under FormPaper as paper, even ones at the top as file, so 4 files
            // are FormPaper\paper101.dat, file102.dat, FormPaper\paper103.dat and file104.dat.
            const text name = (i % 2 ? u"FormPaper\\paper" : u"file") + decimal(100 + i) + u".dat";
            files.push_back(name);
            f.u.os.files.insert(u"Z:\\dist\\QuendoCSS\\" + name);
            f.u.os.file_sizes[u"Z:\\dist\\QuendoCSS\\" + name] = 10;
        }
    }
    template <class Copied, class Size>
    void copy(Copied copied, Size size_of) {
        // on_wait stands for what the copy leaves behind: a file let through gets size_of's size
        // in the installation folder, and any other file is erased there.
        f.u.os.on_wait = [this, copied, size_of](const text&) {
            for (const auto& name : files) {
                if (copied(name))
                    f.u.os.file_sizes[css_dir + name] = size_of(name);
                else
                    f.u.os.erase(f.u.os.files, css_dir + name);
            }
        };
        // Choosing and going happen here, after the hook is set, so each test only passes the two
        // rules.
        f.choose(0);
        f.go();
    }
};

TEST(InstallationRun, ACopyThatIsNotWholeIsReportedWithTheFilesItLacksAndMakesNoShortcut) {
    package_copy p(4);
    // file102 is missing, and paper103 has 3 bytes against 10 in the package. Both are named,
    // prefixed with the edition folder and separated by CRLF.
    p.copy([](const text& name) { return name != u"file102.dat"; },
           [](const text& name) -> std::uint64_t { return name == u"FormPaper\\paper103.dat" ? 3 : 10; });
    EXPECT_EQ(p.f.u.screen.messages,
              std::vector<text>{u"软件包复制失败，安装未完成：以下文件未能复制：\r\n"
                                u"QuendoCSS\\FormPaper\\paper103.dat\r\nQuendoCSS\\file102.dat"});
    EXPECT_TRUE(p.f.u.os.shortcuts.empty());
    // As after a failed copy, only the settings box stays ticked.
    EXPECT_EQ(p.f.ticks(), (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(p.f.u.os.settings_read_all(u"ZELK_NumBrel", u"QuendoCSS").has_value()) << "the record stays";
    EXPECT_TRUE(p.f.control(u"btn_quit").enabled);
}

TEST(InstallationRun, AtMostTenFilesAreNamed) {
    package_copy p(12);
    p.copy([](const text&) { return false; }, [](const text&) { return 10; });
    const text& message = p.f.u.screen.messages.at(0);
    // 12 files are not copied and 10 are named: one line break after the heading and nine between
    // the ten names make 10.
    EXPECT_EQ(std::count(message.begin(), message.end(), u'\n'), 10);
}

TEST(InstallationRun, AWholeCopyOrAnEmptyPackageInstallsWithItsShortcuts) {
    // The empty package has nothing to compare, so its copy counts as whole.
    for (const int count : {5, 0}) {
        package_copy p(count);
        p.copy([](const text&) { return true; }, [](const text&) { return 10; });
        EXPECT_EQ(p.f.u.screen.messages, std::vector<text>{u"安装完成"}) << count;
        // No program, no FormPaper or Report in the package: the shortcuts all the same.
        EXPECT_EQ(p.f.u.os.shortcuts.size(), 3u);
    }
}

TEST(InstallationRun, ExitCodeOneIsACompleteCopyOnlyForAPackageWithoutFiles) {
    package_copy p(2);
    // Exit code 1 with two files in the package is a failure shown with its code, even though
    // every file arrived.
    p.f.u.os.exit_codes = {1};
    p.copy([](const text&) { return true; }, [](const text&) { return 10; });
    EXPECT_EQ(p.f.u.screen.messages, std::vector<text>{u"软件包复制失败，安装未完成（错误代码 1）"});
    EXPECT_TRUE(p.f.u.os.shortcuts.empty());
}

// The package QuendoCSS of `f` holds `files` (name, size); the installation folder
// holds `installed`, as an earlier installation left it.
void lay_out(install_fixture& f, std::vector<std::pair<text, std::uint64_t>> files,
             std::vector<std::pair<text, std::uint64_t>> installed = {}) {
    for (const auto& [name, size] : files) {
        f.u.os.files.insert(u"Z:\\dist\\QuendoCSS\\" + name);
        f.u.os.file_sizes[u"Z:\\dist\\QuendoCSS\\" + name] = size;
    }
    // Each folder level of the installation folder is added without its trailing backslash, so an
    // earlier installation's folder exists before its files are put in.
    if (!installed.empty())
        for (const text& folder : folder_prefixes(css_dir))
            f.u.os.folders.insert(folder.substr(0, folder.size() - 1));
    for (const auto& [name, size] : installed) {
        f.u.os.files.insert(css_dir + name);
        f.u.os.file_sizes[css_dir + name] = size;
    }
}

TEST(InstallationRun, TwoPackageFilesLandingOnOneInstalledNameAreNotCopied) {
    install_fixture f{u"QuendoCSS"};
    // README.txt and Readme.txt, and Über.txt and über.txt, each fall on one name when case is
    // ignored. All four are named as not copied, while z.txt, alone on its name, is not named.
    lay_out(f, {{u"README.txt", 5}, {u"Readme.txt", 5}, {u"Über.txt", 3}, {u"über.txt", 3}, {u"z.txt", 1}});
    f.choose(0);
    f.go();
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"软件包复制失败，安装未完成：以下文件未能复制：\r\n"
                                                     u"QuendoCSS\\README.txt\r\nQuendoCSS\\Readme.txt\r\n"
                                                     u"QuendoCSS\\Über.txt\r\nQuendoCSS\\über.txt"});
    EXPECT_TRUE(f.u.os.shortcuts.empty());
}

TEST(InstallationRun, AFileRenamedInCaseLandsOnItsOlderNameAndIsCopied) {
    // Each pair differs only in letter case: Latin with an umlaut, Greek, Cyrillic and fullwidth
    // letters. The package's newer name lands on the installed older name, and the run completes.
    const std::pair<text_view, text_view> renamings[] = {{u"Über.txt", u"über.txt"},
                                                         {u"ΑΒΓ.txt", u"αβγ.txt"},
                                                         {u"МОСКВА.txt", u"москва.txt"},
                                                         {u"ＡＢ.txt", u"ａｂ.txt"}};
    for (const auto& [older, newer] : renamings) {
        install_fixture f{u"QuendoCSS"};
        lay_out(f, {{text(newer), 7}}, {{text(older), 2}});
        f.choose(0);
        f.go();
        EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"安装完成"}) << to_utf8(older);
    }
}

// The run called as the unattended mode calls it: its outcome, the steps it tells and
// the package's files it gives back.
TEST(InstallEdition, TheOutcomeTheStepsToldAndThePackageListed) {
    // The listener records each step it is told, and wait_for only waits on the command.
    struct told : install_progress {
        std::vector<text> steps;
        int wait_for(process& command) override { return command.wait(); }
        void folder_chosen(const text& dir) override { steps.push_back(u"folder " + dir); }
        void copy_started() override { steps.push_back(u"copy"); }
        void copy_not_whole() override { steps.push_back(u"not whole"); }
        void shortcut_saved() override { steps.push_back(u"shortcut"); }
    };
    // folder_chosen is told first in every case, even the refusals, so the folder is chosen before
    // the package and the links are checked.
    const text folder = u"folder " + css_dir;
    const struct {
        const char* what;
        std::function<void(recording_platform&)> arrange;
        run_outcome outcome;
        std::vector<text> steps;
        std::size_t files;
    } cases[] = {
        {"done",
         [](recording_platform&) {},
         run_outcome::done,
         {folder, u"copy", u"shortcut", u"shortcut", u"shortcut"},
         1},
        {"no package",
         [](recording_platform& os) { os.erase(os.folders, u"Z:\\dist\\QuendoCSS"); },
         run_outcome::package_missing,
         {folder},
         0},
        {"a plain file",
         [](recording_platform& os) {
             os.erase(os.folders, u"Z:\\dist\\QuendoCSS");
             os.files = {u"Z:\\dist\\QuendoCSS"};
         },
         run_outcome::package_not_folder,
         {folder},
         0},
        {"a linked folder",
         [](recording_platform& os) {
             os.add_folders(u"C:\\Program Files\\ZELK_NumBrel");
             os.links.insert(u"C:\\Program Files\\ZELK_NumBrel");
         },
         run_outcome::folder_linked,
         {folder},
         0},
        {"a failed copy",
         [](recording_platform& os) { os.exit_codes = {4}; },
         run_outcome::copy_failed,
         {folder, u"copy", u"not whole"},
         0},
        {"a copy that is not whole",
         [](recording_platform& os) {
             // a.dat is removed from the installation folder while the copy is awaited, so the
             // copy is not whole.
             os.on_wait = [&os](const text&) { os.erase(os.files, css_dir + u"a.dat"); };
         },
         run_outcome::files_not_copied,
         {folder, u"copy", u"not whole"},
         0},
    };
    for (const auto& c : cases) {
        recording_platform os;
        // Every case starts from a package of one file, a.dat. result.package lists it only when
        // the run is done.
        os.folders.insert(u"Z:\\dist\\QuendoCSS");
        os.files.insert(u"Z:\\dist\\QuendoCSS\\a.dat");
        c.arrange(os);
        told progress;
        const installation_result result =
            install_edition(os, *find_edition(u"QuendoCSS"), u"Z:\\dist", progress);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(progress.steps, c.steps) << c.what;
        EXPECT_EQ(result.package.size(), c.files) << c.what;
    }
}

// The one answer the install list, the run, /list and the verification read: a plain
// file named like the package is listed, and is no package.
TEST(PackagePresence, AFolderIsThePackageAPlainFileIsOnlyNamedLikeIt) {
    const struct {
        const char* what;
        bool folder, file;
        bool named;
        package_presence presence;
    } cases[] = {
        {"nothing", false, false, false, package_presence::absent},
        {"a plain file", false, true, true, package_presence::not_folder},
        {"a folder", true, false, true, package_presence::folder},
    };
    for (const auto& c : cases) {
        recording_platform os;
        // package_path joins the distribution folder and the code with one backslash.
        const text package = package_path(u"Z:\\dist", u"QuendoCSS");
        EXPECT_EQ(package, u"Z:\\dist\\QuendoCSS");
        if (c.folder) os.folders.insert(package);
        if (c.file) os.files.insert(package);
        // package_named is true for a plain file too, so the list shows such a file; only
        // package_presence_of tells a file from a folder.
        EXPECT_EQ(package_named(os, package), c.named) << c.what;
        EXPECT_EQ(package_presence_of(os, package), c.presence) << c.what;
    }
}

}  // namespace
}  // namespace quendo
