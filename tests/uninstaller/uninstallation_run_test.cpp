/*
 * Tests what the go button runs: the branch the selection picks, the one-edition removal, the
 * remove-everything run, the steps after it, and both removals called directly with a progress.
 * Each test seeds an uninstall_fixture and usually calls removals_succeed so each rd takes its
 * folder away when awaited. It then opens the form, chooses and runs. The checks cover the rd
 * command lines in order, the order of recorded calls, what stays on the platform and in the
 * settings store, the single message shown, and that the form reloads with nothing chosen. Without
 * removals_succeed every rd leaves its folder, which stands for a removal that fails.
 */
#include <gtest/gtest.h>

#include "model/editions.h"
#include "model/install_record.h"
#include "uninstaller/everything_removal.h"
#include "uninstaller/one_edition_removal.h"
#include "tests/uninstaller/uninstall_fixture.h"

namespace quendo {
namespace {

using testing::cleared;
using testing::erase_tree;
using testing::everything;
using testing::not_cleared;
using testing::product_folder;
using testing::start_menu;
using testing::uninstall_fixture;

// The rd command line for a folder and its contents: the interpreter at its fixed path, /d /c, the
// folder in quotes, then /s /q. removals_succeed matches the /s /q ending and erases the whole
// tree.
text rd(const text& folder) {
    return u"\"C:\\WINDOWS\\system32\\cmd.exe\" /d /c rd \"" + folder + u"\" /s /q";
}
// Without /s /q, removals_succeed erases the folder only when it has no contents.
text rd_empty(const text& folder) {
    return u"\"C:\\WINDOWS\\system32\\cmd.exe\" /d /c rd \"" + folder + u"\"";
}
// The product's parent, spelled in the case the everything removal's commands use. erase_tree
// compares paths ignoring case, so it still matches the installed folder.
const text rd_empty_parent = rd_empty(u"C:\\Program Files\\ZELK_Numbrel\\");

// Index of the first equal call, or -1 when there is none; comparing two indexes checks the order
// of calls.
long position_of(const std::vector<text>& calls, const text& call) {
    const auto it = std::find(calls.begin(), calls.end(), call);
    return it == calls.end() ? -1 : static_cast<long>(it - calls.begin());
}

// Index, counted from the front, of the last equal call: for {a, b, a} the reverse search stops at
// the final a and rend - it - 1 gives 2.
long last_position_of(const std::vector<text>& calls, const text& call) {
    const auto it = std::find(calls.rbegin(), calls.rend(), call);
    return it == calls.rend() ? -1 : static_cast<long>(calls.rend() - it - 1);
}

// The state after every run that returns to the form: the form is shown and reloaded, nothing is
// selected, go is disabled, and the utility still runs.
void expect_fresh_list(uninstall_fixture& f, const std::vector<text>& listed) {
    ASSERT_NE(f.u.ui.find(u"uninstall"), nullptr);
    EXPECT_TRUE(f.uninstall().visible());
    EXPECT_EQ(f.listed(), listed);
    EXPECT_EQ(f.u.shared.selected_item, -1);
    EXPECT_FALSE(f.control(u"btn_go").enabled);
    EXPECT_FALSE(f.u.ui.ended());
}

// --- branch choice

TEST(UninstallationRun, WithNothingChosenSaysSoRemovesNothingAndReloads) {
    uninstall_fixture f;
    f.install(u"QuendoCSS");
    f.open();
    f.choose(0);
    // Clears the selection after choosing, so go stays enabled with nothing chosen. The run
    // removes nothing, shows one message and reloads the list, which takes nine record reads, one
    // per edition.
    f.u.shared.selected_item = -1;
    f.go();
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"未选择卸载任务"});
    EXPECT_TRUE(f.u.os.commands.empty());
    EXPECT_TRUE(f.has_record(u"QuendoCSS"));
    EXPECT_EQ(f.u.os.calls_of(u"settings_read_all").size(), 9u);
    expect_fresh_list(f, {u"QuendoCSS", everything});
}

// A recorded path equal to the marker text is treated as that edition's folder, not as
// remove-everything. It is refused as not the product's, no rd runs, and only that record goes.
TEST(UninstallationRun, ARecordedFolderThatReadsLikeTheMarkerRemovesOnlyItsEdition) {
    uninstall_fixture f;
    f.record(u"QuendoCSB", u"path", u"*****");
    f.install(u"QuendoEnS");
    f.open();
    f.choose(0);
    f.go();
    EXPECT_TRUE(f.u.os.commands.empty());
    EXPECT_FALSE(f.has_record(u"QuendoCSB"));
    EXPECT_TRUE(f.has_record(u"QuendoEnS"));
    EXPECT_EQ(f.u.screen.messages.at(0),
              u"         QuendoCSB已经卸载\r\n"
              u"未删除文件夹 *****：不是本软件的安装文件夹");
    expect_fresh_list(f, {u"QuendoEnS", everything});
}

// In both branches the run lock is taken before any other call. It is released once, as the last
// call before the message is shown.
TEST(UninstallationRun, HoldsTheRunLockForTheRemovalAndFreesItBeforeTheMessage) {
    for (const bool everything_entry : {false, true}) {
        uninstall_fixture f;
        f.install(u"QuendoCSS");
        f.removals_succeed();
        f.open();
        std::vector<text> calls_at_message;
        // Snapshots the calls at the moment the message appears.
        f.u.screen.on_message = [&](const text&) { calls_at_message = f.u.os.calls; };
        f.choose(everything_entry ? 1 : 0);
        f.go();
        ASSERT_FALSE(f.u.os.calls.empty());
        EXPECT_EQ(f.u.os.calls.front(), u"run_lock take") << everything_entry;
        ASSERT_FALSE(calls_at_message.empty());
        EXPECT_EQ(calls_at_message.back(), u"run_lock release");
        EXPECT_EQ(position_of(f.u.os.calls, u"run_lock release"),
                  static_cast<long>(calls_at_message.size()) - 1)
            << "released once";
    }
}

// The run_lock_holder hook takes the folder, the shortcut and every record away, as another
// utility holding the lock would. The removal then reports the edition removed and deletes no
// settings, since none are left.
TEST(OneEditionRemoval, AnEditionAnotherUtilityRemovedWhileThisOneWaitedIsReportedRemoved) {
    uninstall_fixture f;
    const text folder = f.install(u"QuendoEnB");
    f.removals_succeed();
    f.open();
    f.choose(0);
    f.u.os.run_lock_holder = [&] {
        testing::erase_tree(f.u.os, folder);
        f.u.os.files.erase(f.u.os.desktop + u"\\QuendoEnB程序.lnk");
        f.u.os.settings.clear();
    };
    f.go();
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"         QuendoEnB已经卸载"});
    EXPECT_TRUE(f.u.os.calls_of(u"settings_delete").empty());
    expect_fresh_list(f, {everything});
}

// --- one edition

TEST(OneEditionRemoval, RemovesABTierEditionPassingOverItsMissingShortcuts) {
    // A B edition gets only its first desktop shortcut. The removal still checks all three desktop
    // names and the start-menu link, but deletes only the two that exist. It runs one rd, reads
    // the folder back afterwards, and removes that edition's record alone.
    uninstall_fixture f;
    const text folder = f.install(u"QuendoCSB");
    f.install(u"QuendoEnS");
    f.u.os.files.insert(start_menu + u"\\QuendoCSB.lnk");
    f.removals_succeed();
    f.open();
    f.choose(0);
    f.go();

    EXPECT_EQ(f.u.os.commands, std::vector<text>{rd(folder)});
    const auto& calls = f.u.os.calls;
    // The folder is examined after its rd has been awaited, so its absence is read back rather
    // than assumed.
    EXPECT_LT(position_of(calls, u"wait " + rd(folder)), last_position_of(calls, u"examine_path " + folder));
    EXPECT_FALSE(f.u.os.path_exists(folder));
    const text desktop = f.u.os.desktop + u"\\";
    EXPECT_EQ(f.u.os.calls_of(u"FileExists"),
              (std::vector<text>{u"FileExists " + desktop + u"QuendoCSB程序.lnk",
                                 u"FileExists " + desktop + u"QuendoCSB试卷.lnk",
                                 u"FileExists " + desktop + u"QuendoCSB报告.lnk",
                                 u"FileExists " + start_menu + u"\\QuendoCSB.lnk"}));
    EXPECT_EQ(f.u.os.calls_of(u"DeleteFile"),
              (std::vector<text>{u"DeleteFile " + desktop + u"QuendoCSB程序.lnk",
                                 u"DeleteFile " + start_menu + u"\\QuendoCSB.lnk"}));
    EXPECT_EQ(f.u.os.calls_of(u"settings_delete"),
              std::vector<text>{u"settings_delete ZELK_NumBrel\\QuendoCSB"});
    // The run creates one shell object and one file system object.
    EXPECT_EQ(f.u.os.shell_objects_created, 1);
    EXPECT_EQ(f.u.os.file_system_objects_created, 1);

    EXPECT_TRUE(f.has_record(u"QuendoEnS"));
    EXPECT_TRUE(f.u.os.path_exists(product_folder + u"\\QuendoEnS\\"));
    EXPECT_TRUE(f.u.os.path_exists(desktop + u"QuendoEnS报告.lnk"));
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"         QuendoCSB已经卸载"});
    expect_fresh_list(f, {u"QuendoEnS", everything});
}

// After XP the specified Start-menu folder does not exist; the shell's all-users
// Programs folder holds the group.
const text vista_programs = u"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";

// With the shell's all-users Programs folder set, the edition's link goes from both the specified
// group and the group under that folder. Another edition's link in the same group stays.
TEST(OneEditionRemoval, TheStartMenuLinkGoesFromBothStartMenus) {
    uninstall_fixture f;
    f.u.os.common_programs = vista_programs;
    f.install(u"QuendoCSB");
    f.u.os.files.insert(start_menu + u"\\QuendoCSB.lnk");
    f.u.os.files.insert(vista_programs + u"\\Pirlash\\QuendoCSB.lnk");
    f.u.os.files.insert(vista_programs + u"\\Pirlash\\QuendoEnS.lnk");
    f.removals_succeed();
    f.open();
    f.choose(0);
    f.go();
    EXPECT_FALSE(f.u.os.has(f.u.os.files, start_menu + u"\\QuendoCSB.lnk"));
    EXPECT_FALSE(f.u.os.has(f.u.os.files, vista_programs + u"\\Pirlash\\QuendoCSB.lnk"));
    EXPECT_TRUE(f.u.os.has(f.u.os.files, vista_programs + u"\\Pirlash\\QuendoEnS.lnk"));
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"         QuendoCSB已经卸载"});
}

// Six commands: the product folder first, then the specified start-menu group, the group under the
// shell's Programs folder, the two Common Files folders, and finally the product's parent without
// /s.
TEST(EverythingRemoval, RemovesTheGroupFromBothStartMenus) {
    uninstall_fixture f;
    f.u.os.common_programs = vista_programs;
    f.removals_succeed();
    f.open();
    f.remove_everything();
    const auto& commands = f.u.os.commands;
    ASSERT_EQ(commands.size(), 6u);
    EXPECT_EQ(commands[1], rd(start_menu));
    EXPECT_EQ(commands[2], rd(vista_programs + u"\\Pirlash"));
    EXPECT_EQ(commands[5], rd_empty_parent);
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{cleared});
}

// With no Programs folder from the shell only the specified group is removed, which gives five
// commands.
TEST(EverythingRemoval, AShellWithoutAProgramsFolderRemovesTheSpecifiedGroupOnly) {
    uninstall_fixture f;
    f.u.os.common_programs.clear();
    f.removals_succeed();
    f.open();
    f.remove_everything();
    ASSERT_EQ(f.u.os.commands.size(), 5u);
    EXPECT_EQ(f.u.os.commands[1], rd(start_menu));
    EXPECT_EQ(f.u.os.commands[4], rd_empty_parent);
}

// DeleteFile fails from its second call on. The read-only desktop shortcut, deleted first, still
// goes. The two other desktop shortcuts and the read-only start-menu link stay, and each is named
// on its own line. The folder went, so the record goes.
TEST(OneEditionRemoval, ReadOnlyShortcutsGoAndOnesThatCannotBeDeletedAreNamed) {
    uninstall_fixture f;
    f.install(u"QuendoCSM");
    const text desktop = f.u.os.desktop + u"\\";
    f.u.os.files.insert(start_menu + u"\\QuendoCSM.lnk");
    f.u.os.read_only_files = {desktop + u"QuendoCSM程序.lnk", start_menu + u"\\QuendoCSM.lnk"};
    f.removals_succeed();
    f.open();
    f.u.os.fail(u"DeleteFile", 70, 2);  // all but the first read-only one stay
    f.choose(0);
    f.go();
    EXPECT_FALSE(f.u.os.path_exists(desktop + u"QuendoCSM程序.lnk"));
    EXPECT_FALSE(f.has_record(u"QuendoCSM"));
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"         QuendoCSM已经卸载\r\n"
                                                     u"未删除快捷方式 " +
                                                     desktop +
                                                     u"QuendoCSM试卷.lnk\r\n"
                                                     u"未删除快捷方式 " +
                                                     desktop +
                                                     u"QuendoCSM报告.lnk\r\n"
                                                     u"未删除快捷方式 " +
                                                     start_menu + u"\\QuendoCSM.lnk"});
    expect_fresh_list(f, {everything});
}

// Without removals_succeed the rd leaves the folder, so the run is reported as incomplete and
// names the folder. The shortcuts are still tried and the record stays, so the edition is listed
// again and a later run can finish.
TEST(OneEditionRemoval, AFolderThatStaysKeepsTheRecordSoTheEditionCanBeRemovedAgain) {
    uninstall_fixture f;
    const text folder = f.install(u"QuendoCSM");
    f.open();  // the removal leaves the folder: a file in use
    f.choose(0);
    f.go();
    EXPECT_EQ(f.u.os.commands, std::vector<text>{rd(folder)});
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"         QuendoCSM卸载未完成：无法删除 " + folder});
    EXPECT_TRUE(f.has_record(u"QuendoCSM"));
    // All three desktop shortcut names are deleted even though the folder stayed.
    EXPECT_EQ(f.u.os.calls_of(u"DeleteFile").size(), 3u);
    expect_fresh_list(f, {u"QuendoCSM", everything});

    f.removals_succeed();
    f.choose(0);
    f.go();
    EXPECT_FALSE(f.has_record(u"QuendoCSM"));
    EXPECT_EQ(f.u.screen.messages.back(), u"         QuendoCSM已经卸载");
    expect_fresh_list(f, {everything});
}

// Three recorded folders are refused before any command or path check. They are the system folder,
// the product folder itself, and a path holding a quote and command separators that still ends
// with the edition's folder names. The shortcuts and the record still go, and the message names
// the folder as not the product's.
TEST(OneEditionRemoval, AFolderThatIsNotOursIsNeverNamedButTheRestGoes) {
    const text folders[] = {u"C:\\WINDOWS\\", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\",
                            u"C:\\x\" & rd /s /q C:\\ & \"\\ZELK_NumBrel\\Quendo\\QuendoCTM\\"};
    for (const auto& folder : folders) {
        uninstall_fixture f;
        f.install(u"QuendoCTM");
        f.u.os.settings.clear();
        f.record(u"QuendoCTM", u"path", folder);
        f.removals_succeed();
        f.open();
        f.choose(0);
        f.go();
        EXPECT_TRUE(f.u.os.calls_of(u"run_hidden").empty()) << to_utf8(folder);
        EXPECT_TRUE(f.u.os.calls_of(u"path_exists").empty());
        // The system folder the first case names is still there.
        EXPECT_TRUE(f.u.os.path_exists(u"C:\\WINDOWS"));
        EXPECT_EQ(f.u.os.calls_of(u"DeleteFile").size(), 3u);
        EXPECT_FALSE(f.has_record(u"QuendoCTM"));
        EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"         QuendoCTM已经卸载\r\n未删除文件夹 " +
                                                         folder + u"：不是本软件的安装文件夹"});
        expect_fresh_list(f, {everything});
    }
}

// A folder an older version of QuendoCSS recorded under a key of its own.
const text older_folder = u"D:\\Old\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";

// Installs QuendoCSS, and records the older folder beside its own, which it returns.
text install_with_an_older_folder(uninstall_fixture& f) {
    const text current = f.install(u"QuendoCSS");
    f.u.os.add_folders(u"D:\\Old\\ZELK_NumBrel\\Quendo\\QuendoCSS");
    f.record(u"QuendoCSS", u"oldpath", older_folder);
    return current;
}

// Row 1 is the older folder. Removing it runs its rd, then rd without /s on the product folder and
// the product's parent above it, which go only when empty. The record keeps the current folder's
// pairs and loses the older key, and no shortcut is deleted. Removing row 0 afterwards takes the
// rest, including the emptied parent under Program Files.
TEST(OneEditionRemoval, AnEditionWithSeveralFoldersKeepsItsRecordUntilItsLastFolderGoes) {
    uninstall_fixture f;
    const text current = install_with_an_older_folder(f);
    f.removals_succeed();
    f.open();
    ASSERT_EQ(f.listed(), (std::vector<text>{u"QuendoCSS", u"QuendoCSS", everything}));
    // Rows follow the record's key order, so the path key's folder is row 0 and oldpath's is row
    // 1.
    f.choose(1);
    f.go();
    // The product folders it lay in, left empty, go too; never with contents.
    EXPECT_EQ(f.u.os.commands,
              (std::vector<text>{rd(older_folder), rd_empty(u"D:\\Old\\ZELK_NumBrel\\Quendo\\"),
                                 rd_empty(u"D:\\Old\\ZELK_NumBrel\\")}));
    // The empty-folder removals stop at the product's parent, so the folder above it is never
    // named in a command.
    EXPECT_TRUE(f.u.os.path_exists(u"D:\\Old"));
    EXPECT_EQ(f.u.screen.messages.back(),
              u"         QuendoCSS已经从 " + older_folder + u" 卸载\r\n其他安装文件夹仍在卸载列表中");
    EXPECT_EQ(f.u.os.settings_read_all(u"ZELK_NumBrel", u"QuendoCSS"),
              (settings_pairs{{u"path", current}, {u"installed", u"2612130845"}}));
    EXPECT_TRUE(f.u.os.calls_of(u"DeleteFile").empty())
        << "the edition's shortcuts serve the folder that stays";
    expect_fresh_list(f, {u"QuendoCSS", everything});
    // After the reload the one row left is the current folder.
    EXPECT_EQ(f.u.shared.edition_rows(0, 1), current);

    f.choose(0);
    f.go();
    EXPECT_EQ(f.u.screen.messages.back(), u"         QuendoCSS已经卸载");
    EXPECT_FALSE(f.has_record(u"QuendoCSS"));
    EXPECT_FALSE(f.u.os.path_exists(current));
    EXPECT_FALSE(f.u.os.path_exists(u"C:\\Program Files\\ZELK_NumBrel")) << "the last edition went";
    EXPECT_TRUE(f.u.os.path_exists(u"C:\\Program Files"));
    EXPECT_EQ(f.u.os.calls_of(u"DeleteFile").size(), 3u);
    expect_fresh_list(f, {everything});
}

// One edition, two folders: the shortcuts that point into the folder removed go with it,
// those serving the folder that stays stay. The same folder recorded twice in other
// letter case is one folder.
TEST(OneEditionRemoval, ShortcutsGoWithTheFolderTheyPointInto) {
    uninstall_fixture f;
    const text current = install_with_an_older_folder(f);
    // A third key names the older folder in lower case. Removing row 1 drops both keys that name
    // it, since they are one folder.
    f.record(u"QuendoCSS", u"oldpath2", u"d:\\old\\zelk_numbrel\\quendo\\quendocss\\");
    const text desktop = f.u.os.desktop + u"\\";
    // The shortcut targets decide which shortcuts go: two point into the older folder, one into
    // the current folder's Report folder.
    f.u.os.shortcuts = {{desktop + u"QuendoCSS程序.lnk", older_folder + u"QuendoCSS.exe", u"", std::nullopt},
                        {desktop + u"QuendoCSS试卷.lnk", older_folder + u"FormPaper", u"", 1},
                        {desktop + u"QuendoCSS报告.lnk", current + u"Report\\", u"", 1}};
    f.removals_succeed();
    f.open();
    f.choose(1);
    f.go();
    EXPECT_EQ(f.u.os.calls_of(u"DeleteFile"),
              (std::vector<text>{u"DeleteFile " + desktop + u"QuendoCSS程序.lnk",
                                 u"DeleteFile " + desktop + u"QuendoCSS试卷.lnk"}));
    EXPECT_TRUE(f.u.os.path_exists(desktop + u"QuendoCSS报告.lnk"));
    EXPECT_EQ(f.keys_of(u"QuendoCSS"), (std::vector<text>{u"path", u"installed"}))
        << "both keys of the folder go";
    expect_fresh_list(f, {u"QuendoCSS", everything});
}

// A product folder that cannot be searched cannot be checked for links, so no rd runs. The run is
// reported incomplete, and the record stays so the edition is listed again.
TEST(OneEditionRemoval, AFolderThatCannotBeLookedAtIsNotGoneAndKeepsItsRecord) {
    uninstall_fixture f;
    const text folder = f.install(u"QuendoCSM");
    f.removals_succeed();
    f.u.os.unsearchable_folders.insert(product_folder);  // no right to search it
    f.open();
    f.choose(0);
    f.go();
    EXPECT_TRUE(f.u.os.commands.empty()) << "what cannot be looked at cannot be checked for links";
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"         QuendoCSM卸载未完成：无法删除 " + folder});
    EXPECT_TRUE(f.has_record(u"QuendoCSM"));
    expect_fresh_list(f, {u"QuendoCSM", everything});
}

// A link at the product's parent or at the edition folder keeps the folder out of every command.
// The message names it as having a link in its path. The run still counts as done for that edition
// and removes its record.
TEST(OneEditionRemoval, AFolderWithALinkAtAnyLevelIsNeverNamed) {
    for (const text& link : {text(u"C:\\Program Files\\ZELK_NumBrel"), product_folder + u"\\QuendoEnM"}) {
        uninstall_fixture f;
        const text folder = f.install(u"QuendoEnM");
        f.u.os.links.insert(link);
        f.removals_succeed();
        f.open();
        f.choose(0);
        f.go();
        EXPECT_TRUE(f.u.os.commands.empty()) << to_utf8(link);
        EXPECT_TRUE(f.u.os.path_exists(folder));
        EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"         QuendoEnM已经卸载\r\n未删除文件夹 " +
                                                         folder + u"：路径中有链接，不是本软件的安装文件夹"});
        EXPECT_FALSE(f.has_record(u"QuendoEnM"));
    }
}

// The interpreter's rd /s may follow a link inside the folder and empty what it points to.
TEST(OneEditionRemoval, TheLinksInsideGoFirstAndAFolderWithOneThatStaysIsNotHandedToRd) {
    // In both passes the links inside the folder are removed before anything else. When the link
    // goes, rd follows. When it stays, the folder never reaches rd, and its record stays with it.
    for (const bool stays : {false, true}) {
        uninstall_fixture f;
        const text folder = f.install(u"QuendoEnM");
        const text link = folder + u"Report";
        f.u.os.folders.insert(link);
        f.u.os.links.insert(link);
        if (stays) f.u.os.stuck_links.insert(link);
        f.removals_succeed();
        f.open();
        f.choose(0);
        f.go();
        const auto& calls = f.u.os.calls;
        EXPECT_NE(position_of(calls, u"remove_links_within " + folder), -1);
        EXPECT_EQ(f.u.os.commands.empty(), stays);
        if (!stays) {
            EXPECT_LT(position_of(calls, u"remove_links_within " + folder),
                      position_of(calls, u"run_hidden " + rd(folder)));
        }
        EXPECT_EQ(f.u.os.links.contains(link), stays);
        EXPECT_EQ(f.has_record(u"QuendoEnM"), stays) << "a folder that stays keeps its record";
    }
}

// With ALLUSERSPROFILE unset the specified start-menu path starts with a backslash. No existence
// check is made on it, and the removal still ends with the plain done message.
TEST(OneEditionRemoval, AStartMenuPathThatIsNotAbsoluteIsNeverLookedAt) {
    uninstall_fixture f;
    f.install(u"QuendoEnM");
    std::erase_if(f.u.os.environment, [](const text& e) { return e.starts_with(u"ALLUSERSPROFILE="); });
    f.removals_succeed();
    f.open();
    f.choose(0);
    f.go();
    for (const text& call : f.u.os.calls_of(u"FileExists"))
        EXPECT_FALSE(call.starts_with(u"FileExists \\")) << to_utf8(call);
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"         QuendoEnM已经卸载"});
}

// Skipping the eleven characters of "run_hidden " leaves the command line, which starts straight
// with its arguments because no interpreter is named once ComSpec is unset. Starting it fails with
// error 53, the utility ends, and the record and shortcuts are untouched.
TEST(OneEditionRemoval, AnInterpreterThatCannotStartStopsTheUtilityWithNothingRemoved) {
    uninstall_fixture f;
    f.install(u"QuendoEnM");
    f.open();
    std::erase_if(f.u.os.environment, [](const text& e) { return e.starts_with(u"ComSpec="); });
    f.choose(0);
    f.go();
    EXPECT_EQ(f.u.os.calls_of(u"run_hidden").at(0).substr(11, 11), u" /d /c rd \"");
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"实时错误 '53':\r\n\r\n文件未找到"});
    EXPECT_TRUE(f.u.ui.ended());
    EXPECT_TRUE(f.has_record(u"QuendoEnM"));
    EXPECT_TRUE(f.u.os.calls_of(u"DeleteFile").empty());
}

// --- everything

struct command_case {
    const char* what;
    // The whole environment the platform reports during the run, in place of its defaults.
    std::vector<text> environment;
    std::vector<text> folders;       // removed, in order
    std::vector<text> not_absolute;  // folders left out of every command, listed as not removed
};

// Each case derives the commands from the environment. The product folder and the Common Files
// folders come from ProgramFiles, and the specified start-menu group from ALLUSERSPROFILE. The
// shell's group gets its own rd when it differs from the specified one. A path left starting with
// a backslash never enters a command and is listed instead. The usual environment runs one rd for
// the start-menu group, since there both groups are one.
TEST(EverythingRemoval, RemovalCommandsFollowTheEnvironment) {
    const text comspec = u"ComSpec=C:\\WINDOWS\\system32\\cmd.exe";
    const text all_users = u"ALLUSERSPROFILE=C:\\Documents and Settings\\All Users";
    const text group = u"\\「开始」菜单\\程序\\Pirlash";
    const command_case cases[] = {
        {"the usual environment",
         {all_users, comspec, u"ProgramFiles=C:\\Program Files"},
         {u"C:\\Program Files\\ZELK_Numbrel\\Quendo\\", start_menu,
          u"C:\\Program Files\\Common Files\\exreg\\", u"C:\\Program Files\\Common Files\\tempex\\"}},
        // Never a path on the root of the working drive, nor one on drive C: in its place.
        {"ProgramFiles unset",
         {all_users, comspec},
         {start_menu},
         {u"\\ZELK_Numbrel\\Quendo\\", u"\\Common Files\\exreg\\", u"\\Common Files\\tempex\\"}},
        {"ProgramFiles empty",
         {all_users, comspec, u"ProgramFiles="},
         {start_menu},
         {u"\\ZELK_Numbrel\\Quendo\\", u"\\Common Files\\exreg\\", u"\\Common Files\\tempex\\"}},
        {"ProgramFiles elsewhere",
         {all_users, comspec, u"ProgramFiles=D:\\Apps"},
         {u"D:\\Apps\\ZELK_Numbrel\\Quendo\\", start_menu, u"D:\\Apps\\Common Files\\exreg\\",
          u"D:\\Apps\\Common Files\\tempex\\"}},
        // The group in the Programs folder that the shell reports goes too.
        {"an all-users value with =",
         {u"ALLUSERSPROFILE=X=E:\\AU", comspec, u"ProgramFiles=D:\\P"},
         {u"D:\\P\\ZELK_Numbrel\\Quendo\\", u"E:\\AU" + group, start_menu, u"D:\\P\\Common Files\\exreg\\",
          u"D:\\P\\Common Files\\tempex\\"}},
        {"ALLUSERSPROFILE unset",
         {comspec, u"ProgramFiles=D:\\P"},
         {u"D:\\P\\ZELK_Numbrel\\Quendo\\", start_menu, u"D:\\P\\Common Files\\exreg\\",
          u"D:\\P\\Common Files\\tempex\\"},
         {group}},
    };
    for (const auto& c : cases) {
        uninstall_fixture f;
        f.u.os.environment = c.environment;
        f.removals_succeed();
        f.open();
        f.remove_everything();
        std::vector<text> commands;
        for (const auto& folder : c.folders) commands.push_back(rd(folder));
        // Then the product's parent, only when empty: no /s.
        const text product = c.folders.front();
        if (product.ends_with(u"\\ZELK_Numbrel\\Quendo\\"))
            commands.push_back(u"\"C:\\WINDOWS\\system32\\cmd.exe\" /d /c rd \"" +
                               product.substr(0, product.size() - product_folder_name.size()) + u"\"");
        EXPECT_EQ(f.u.os.commands, commands) << c.what;
        // The plain done message when every folder could be named; otherwise the heading with one
        // line per folder whose path is incomplete.
        text message = c.not_absolute.empty() ? cleared : text(u"     未能完全清除，以下文件夹未删除：");
        for (const text& folder : c.not_absolute) message += u"\r\n" + folder + u"：路径不完整";
        EXPECT_EQ(f.u.screen.messages, std::vector<text>{message}) << c.what;
        expect_fresh_list(f, {everything});
    }
}

// Removes two installed editions, one edition recorded under another drive's program folder, the
// shortcuts on both desktops, the start-menu group, the Common Files folders and every record of
// the application. Another application's record and a non-matching shortcut stay. Every command is
// awaited before the read-back.
TEST(EverythingRemoval, RemovesEveryRecordedFolderShortcutAndRecordAndWaitsForAll) {
    uninstall_fixture f;
    const text csb = f.install(u"QuendoCSB");
    const text ctm = f.install(u"QuendoCTM");
    // An edition installed under another Program Files folder than the variable names.
    const text elsewhere = u"D:\\Programme\\ZELK_NumBrel\\Quendo\\QuendoEnS\\";
    f.u.os.add_folders(u"D:\\Programme\\ZELK_NumBrel\\Quendo\\QuendoEnS");
    f.record(u"QuendoEnS", u"path", elsewhere);
    f.desktop_shortcut(u"QuendoEnS程序.lnk");
    f.desktop_shortcut(u"Other.lnk");
    // What an earlier /allusers installation put on the desktop every account shows.
    f.u.os.add_folders(f.u.os.all_users_desktop);
    f.u.os.files.insert(f.u.os.all_users_desktop + u"\\QuendoCTM程序.lnk");
    f.u.os.folders.insert(start_menu);
    f.u.os.folders.insert(u"C:\\Program Files\\Common Files");
    f.u.os.folders.insert(u"C:\\Program Files\\Common Files\\exreg");
    f.u.os.settings.push_back({u"Other", u"S", u"k", u"v"});
    f.removals_succeed();
    f.open();
    f.remove_everything();

    const text product = u"C:\\Program Files\\ZELK_Numbrel\\Quendo\\";
    // Recorded edition folders come first in walk order, then the fixed folders, then the product
    // folders the records lay in and their parents, each only when empty.
    const std::vector<text> commands = {
        rd(csb), rd(ctm), rd(elsewhere), rd(product), rd(start_menu),
        rd(u"C:\\Program Files\\Common Files\\exreg\\"), rd(u"C:\\Program Files\\Common Files\\tempex\\"),
        // The product folders the recorded folders lay in, and their parents, when empty.
        rd_empty(u"D:\\Programme\\ZELK_NumBrel\\Quendo\\"), rd_empty_parent,
        rd_empty(u"D:\\Programme\\ZELK_NumBrel\\")};
    EXPECT_EQ(f.u.os.commands, commands);
    const auto& calls = f.u.os.calls;
    for (const auto& command : commands) EXPECT_NE(position_of(calls, u"wait " + command), -1);
    // The edition folders are gone before the product folder's removal starts.
    EXPECT_LT(position_of(calls, u"wait " + rd(elsewhere)), position_of(calls, u"run_hidden " + rd(product)));
    // The last fixed folder's rd is awaited before the first edition folder is read back, so the
    // read-back sees every command's result.
    EXPECT_LT(position_of(calls, u"wait " + rd(u"C:\\Program Files\\Common Files\\tempex\\")),
              last_position_of(calls, u"examine_path " + csb));

    // Shortcuts are taken by one pattern on each desktop rather than one by one, so the shortcut
    // the install made on the shared desktop goes too.
    EXPECT_EQ(f.u.os.calls_of(u"delete_matching"),
              (std::vector<text>{u"delete_matching " + f.u.os.desktop + u"\\Quendo*.lnk",
                                 u"delete_matching " + f.u.os.all_users_desktop + u"\\Quendo*.lnk"}));
    EXPECT_EQ(f.u.os.files,
              (std::set<text>{u"C:\\WINDOWS\\system32\\comdlg32._ocx", f.u.os.desktop + u"\\Other.lnk"}));
    EXPECT_FALSE(f.u.os.path_exists(product_folder));
    EXPECT_FALSE(f.u.os.path_exists(u"C:\\Program Files\\ZELK_NumBrel")) << "the empty parent goes too";
    EXPECT_FALSE(f.u.os.path_exists(u"D:\\Programme\\ZELK_NumBrel"))
        << "so does the one found through a record";
    EXPECT_TRUE(f.u.os.path_exists(u"D:\\Programme"));
    EXPECT_FALSE(f.u.os.path_exists(start_menu));
    EXPECT_TRUE(f.u.os.path_exists(u"C:\\Program Files\\Common Files"));
    ASSERT_EQ(f.u.os.settings.size(), 1u);
    EXPECT_EQ(f.u.os.settings[0].app, u"Other");
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{cleared});
    expect_fresh_list(f, {everything});
}

// Twenty-seven recorded folders, three per edition, are more than the twenty rows listed. The
// everything removal still removes every one of them, and each program folder's emptied parent as
// well.
TEST(EverythingRemoval, RemovesEveryRecordedFolderPastTheTwentyListed) {
    uninstall_fixture f;
    // Three folders for each of the nine editions, each under a Program Files of its own.
    std::vector<text> recorded;
    // uninstall_walk yields the nine edition codes in walk order.
    for (const text& code : uninstall_walk())
        for (int n = 0; n < 3; ++n) {
            const text root = u"D:\\P" + decimal(n) + u"\\ZELK_NumBrel";
            for (const text& folder :
                 {u"D:\\P" + decimal(n), root, root + u"\\Quendo", root + u"\\Quendo\\" + code})
                f.u.os.folders.insert(folder);
            recorded.push_back(root + u"\\Quendo\\" + code + u"\\");
            f.record(code, u"path" + decimal(n), recorded.back());
        }
    f.removals_succeed();
    f.open();
    ASSERT_EQ(f.listed().size(), 21u);
    f.remove_everything();
    for (const text& folder : recorded) {
        EXPECT_NE(std::find(f.u.os.commands.begin(), f.u.os.commands.end(), rd(folder)),
                  f.u.os.commands.end())
            << to_utf8(folder);
        EXPECT_FALSE(f.u.os.path_exists(folder)) << to_utf8(folder);
    }
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(f.u.os.path_exists(u"D:\\P" + decimal(n) + u"\\ZELK_NumBrel")) << n;
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{cleared});
}

// A product folder that is a link and a recorded folder that cannot be searched are both kept out
// of every command. The message first lists the unsearched folder as still existing, then the
// linked edition folder and the product folder as having links. The unsearched folder keeps its
// record, and the linked one's record goes.
TEST(EverythingRemoval, FoldersWithALinkOrThatCannotBeLookedAtAreNeverNamedAndListed) {
    uninstall_fixture f;
    const text linked = f.install(u"QuendoCSB");
    f.u.os.links.insert(product_folder);  // the product folder itself is a link
    const text unseen = u"D:\\Locked\\ZELK_NumBrel\\Quendo\\QuendoEnS\\";
    f.u.os.folders.insert(u"D:\\Locked");
    f.u.os.unsearchable_folders.insert(u"D:\\Locked");
    f.record(u"QuendoEnS", u"path", unseen);
    f.removals_succeed();
    f.open();
    f.remove_everything();
    for (const text& command : f.u.os.commands) {
        EXPECT_EQ(command.find(u"Quendo\\"), text::npos) << to_utf8(command);
        EXPECT_EQ(command.find(u"Locked"), text::npos) << to_utf8(command);
    }
    EXPECT_TRUE(f.u.os.path_exists(linked));
    EXPECT_EQ(f.u.screen.messages,
              std::vector<text>{not_cleared + u"\r\n" + unseen +
                                u"\r\n"
                                u"     未能完全清除，以下文件夹未删除：\r\n" +
                                linked +
                                u"：路径中有链接\r\n"
                                u"C:\\Program Files\\ZELK_Numbrel\\Quendo\\：路径中有链接"});
    // The folder that could not be looked at stays recorded; the linked one is named, as
    // the one-edition removal names it, and its value goes.
    EXPECT_TRUE(f.has_record(u"QuendoEnS"));
    EXPECT_FALSE(f.has_record(u"QuendoCSB"));
}

// The removal's own folder and the second edition go, but the folder on D: stays. The edition
// keeps installed and both keys naming the D: folder, which differ only in case, and loses only
// the key of the folder that went.
TEST(EverythingRemoval, AnEditionKeepsThePairsOfItsFoldersThatStayAndNoOthers) {
    uninstall_fixture f;
    f.install(u"QuendoCSB");
    const text stays = u"D:\\P\\ZELK_NumBrel\\Quendo\\QuendoCSB\\";
    f.u.os.add_folders(u"D:\\P\\ZELK_NumBrel\\Quendo\\QuendoCSB");
    f.record(u"QuendoCSB", u"path2", stays);
    f.record(u"QuendoCSB", u"path3", u"d:\\p\\zelk_numbrel\\quendo\\quendocsb\\");  // the same folder
    f.install(u"QuendoEnM");
    f.removals_succeed();
    f.open();
    f.u.os.on_wait = [&, removes = f.u.os.on_wait](const text& command) {
        if (command.find(u"D:\\P\\") == text::npos) removes(command);  // D: stays
    };
    f.remove_everything();
    EXPECT_FALSE(f.has_record(u"QuendoEnM"));
    EXPECT_EQ(f.keys_of(u"QuendoCSB"), (std::vector<text>{u"installed", u"path2", u"path3"}));
    EXPECT_EQ(f.u.screen.messages.back().find(u"设置"), text::npos) << "kept on purpose, not listed";
}

// The link in the edition folder is removed before that folder's rd. The link under exreg cannot
// be removed, so exreg appears in no command and the message names the link.
TEST(EverythingRemoval, TheLinksInATreeGoFirstAndATreeWithOneThatStaysIsNotHandedToRd) {
    uninstall_fixture f;
    const text folder = f.install(u"QuendoCSB");
    const text link = folder + u"FormPaper";
    f.u.os.folders.insert(link);
    f.u.os.links.insert(link);
    const text held = u"C:\\Program Files\\Common Files\\exreg\\held";
    f.u.os.add_folders(held);
    f.u.os.links.insert(held);
    f.u.os.stuck_links.insert(held);
    f.removals_succeed();
    f.open();
    f.remove_everything();
    const auto& calls = f.u.os.calls;
    EXPECT_LT(position_of(calls, u"remove_links_within " + folder),
              position_of(calls, u"run_hidden " + rd(folder)));
    EXPECT_FALSE(f.u.os.links.contains(link));
    for (const text& command : f.u.os.commands)
        EXPECT_EQ(command.find(u"exreg"), text::npos) << to_utf8(command);
    EXPECT_NE(f.u.screen.messages.at(0).find(u"\r\n" + held + u"：链接未能删除"), text::npos)
        << to_utf8(f.u.screen.messages.at(0));
}

// The product folder found through a record also holds a folder nobody recorded. The recorded
// edition folder goes, the product folder stays because it is not empty, and the message names it.
// Once the other folder is erased, a second run takes the product folder and its parent.
TEST(EverythingRemoval, AProductFolderFoundThroughARecordGoesOnlyWhenEmpty) {
    uninstall_fixture f;
    const text root = u"C:\\Program Files (x86)\\ZELK_NumBrel";
    for (const text& folder : {text(u"C:\\Program Files (x86)"), root, root + u"\\Quendo",
                               root + u"\\Quendo\\QuendoCTS", root + u"\\Quendo\\Unrecorded"})
        f.u.os.folders.insert(folder);
    f.record(u"QuendoCTS", u"path", root + u"\\Quendo\\QuendoCTS\\");
    f.removals_succeed();
    f.open();
    f.remove_everything();
    EXPECT_FALSE(f.u.os.path_exists(root + u"\\Quendo\\QuendoCTS"));
    EXPECT_TRUE(f.u.os.path_exists(root + u"\\Quendo\\Unrecorded")) << "never with contents";
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{not_cleared + u"\r\n" + root + u"\\Quendo\\"});

    erase_tree(f.u.os, root + u"\\Quendo\\Unrecorded");
    // The first run took the record, so it is written again before the form reloads.
    f.record(u"QuendoCTS", u"path", root + u"\\Quendo\\QuendoCTS\\");
    f.u.ui.close(u"uninstall");
    f.u.ui.show(u"uninstall");
    f.remove_everything();
    EXPECT_FALSE(f.u.os.path_exists(root)) << "empty, the product folder and its parent go";
    EXPECT_EQ(f.u.screen.messages.back(), cleared);
}

// With nothing installed the run still clears both desktops and the application's whole settings
// key, and runs the five fixed commands.
TEST(EverythingRemoval, GoesOnWithoutShortcutsOrRecordsToRemove) {
    uninstall_fixture f;
    f.removals_succeed();
    f.open();
    f.remove_everything();
    EXPECT_EQ(f.u.os.calls_of(u"delete_matching").size(), 2u) << "the user's and the all-users desktop";
    EXPECT_EQ(f.u.os.calls_of(u"settings_delete"), std::vector<text>{u"settings_delete ZELK_NumBrel"});
    EXPECT_EQ(f.u.os.commands.size(), 5u);
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{cleared});
    expect_fresh_list(f, {everything});
}

// Both folders outside the product appear in no command, so only the five fixed commands run and
// the data stays. Both records go, and both folders are named as not the product's.
TEST(EverythingRemoval, ARecordedFolderOutsideTheProductIsLeftAlone) {
    uninstall_fixture f;
    f.u.os.folders.insert(u"C:\\Data");
    f.record(u"QuendoCSS", u"path", u"C:\\Data\\");
    f.record(u"QuendoCTS", u"path", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\..\\..\\..\\Data\\");
    f.removals_succeed();
    f.open();
    f.remove_everything();
    for (const auto& command : f.u.os.commands) EXPECT_EQ(command.find(u"Data"), text::npos);
    EXPECT_EQ(f.u.os.commands.size(), 5u);
    EXPECT_TRUE(f.u.os.path_exists(u"C:\\Data\\"));
    // Named, as the one-edition removal names them; their values go with the record.
    EXPECT_TRUE(f.u.os.settings.empty());
    EXPECT_EQ(f.u.screen.messages,
              std::vector<text>{
                  u"     未能完全清除，以下文件夹未删除：\r\nC:\\Data\\：不是本软件的安装文件夹\r\n"
                  u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\..\\..\\..\\Data\\：不是本软件的安装文件夹"});
}

// With no removal taking effect, the message lists the edition folder and the product folder one
// per line. The record stays and the edition is listed again, and a second run shows the same
// message.
TEST(EverythingRemoval, FoldersThatStayAreListedOnePerLine) {
    uninstall_fixture f;
    const text csb = f.install(u"QuendoCSB");
    f.open();  // no removal takes effect
    f.remove_everything();
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{not_cleared + u"\r\n" + csb +
                                                     u"\r\nC:\\Program Files\\ZELK_Numbrel\\Quendo\\"});
    // Its record stays with it, and the next removal tries again, never "cleared".
    EXPECT_TRUE(f.has_record(u"QuendoCSB"));
    expect_fresh_list(f, {u"QuendoCSB", everything});
    f.remove_everything();
    EXPECT_EQ(f.u.screen.messages.size(), 2u);
    EXPECT_EQ(f.u.screen.messages[1], f.u.screen.messages[0]);
}

// Deleting settings fails on every call, and so does deleting shortcuts by pattern. The message
// then lists each edition's settings key and each remaining shortcut under its own heading. The
// parent still holding another folder stays.
TEST(EverythingRemoval, SettingsAndShortcutsThatStayAreListedAsFoldersAre) {
    uninstall_fixture f;
    f.install(u"QuendoCSB");
    f.install(u"QuendoEnM");
    f.u.os.folders.insert(u"C:\\Program Files\\ZELK_NumBrel\\Other");
    f.removals_succeed();
    f.open();
    f.u.os.fail(u"settings_delete", 70);
    f.u.os.fail(u"delete_matching", 70);
    f.remove_everything();
    const text desktop = f.u.os.desktop + u"\\";
    EXPECT_EQ(f.u.screen.messages,
              std::vector<text>{u"     未能完全清除，以下设置仍然存在：\r\n"
                                u"ZELK_NumBrel\\QuendoCSB\r\nZELK_NumBrel\\QuendoEnM\r\n"
                                u"     未能完全清除，以下快捷方式仍然存在：\r\n" +
                                desktop + u"QuendoCSB程序.lnk\r\n" + desktop + u"QuendoEnM报告.lnk\r\n" +
                                desktop + u"QuendoEnM程序.lnk\r\n" + desktop + u"QuendoEnM试卷.lnk"});
    EXPECT_TRUE(f.u.os.path_exists(u"C:\\Program Files\\ZELK_NumBrel\\Other"))
        << "a parent with contents stays";
}

// The interpreter starts only for its first command, the product folder. The four later starts
// fail, settings are deleted once, and only the folders that existed and stayed are listed.
TEST(EverythingRemoval, ARemovalThatCouldNotStartIsNotReportedAsDone) {
    uninstall_fixture f;
    f.u.os.folders.insert(start_menu);
    f.u.os.folders.insert(u"C:\\Program Files\\Common Files");
    f.u.os.folders.insert(u"C:\\Program Files\\Common Files\\tempex");
    f.removals_succeed();
    f.open();
    f.u.os.fail(u"run_hidden", 53, 2);  // the product folder's removal alone starts
    f.remove_everything();
    EXPECT_EQ(f.u.os.commands, std::vector<text>{rd(u"C:\\Program Files\\ZELK_Numbrel\\Quendo\\")});
    EXPECT_EQ(f.u.os.calls_of(u"run_hidden").size(), 5u);
    EXPECT_EQ(f.u.os.calls_of(u"settings_delete").size(), 1u);
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{not_cleared + u"\r\n" + start_menu +
                                                     u"\r\nC:\\Program Files\\Common Files\\tempex\\"});
    expect_fresh_list(f, {everything});
}

// Examining paths fails from the sixth call on, so the read-back cannot prove any of the four
// fixed folders gone, and all four are listed.
TEST(EverythingRemoval, AFolderThatCannotBeLookedAtIsNotProvenGone) {
    uninstall_fixture f;
    f.removals_succeed();
    f.open();
    f.u.os.fail(u"examine_path", 75, 6);  // from the read-back on
    f.remove_everything();
    EXPECT_EQ(f.u.screen.messages,
              std::vector<text>{not_cleared + u"\r\nC:\\Program Files\\ZELK_Numbrel\\Quendo\\\r\n" +
                                start_menu + u"\r\nC:\\Program Files\\Common Files\\exreg\\" +
                                u"\r\nC:\\Program Files\\Common Files\\tempex\\"});
    expect_fresh_list(f, {everything});
}

// A ProgramFiles value containing a percent sign is refused before any command runs. The utility
// shows error 52 naming the folder built from it, then ends.
TEST(EverythingRemoval, AProgramFilesValueWithAPercentIsNeverPutInACommand) {
    uninstall_fixture f;
    f.open();
    std::erase_if(f.u.os.environment, [](const text& e) { return e.starts_with(u"ProgramFiles="); });
    // QQ holds a double quote, which the interpreter would expand in place of %QQ% if the value
    // reached a command line.
    f.u.os.environment.push_back(u"QQ=\"");
    f.u.os.environment.push_back(u"ProgramFiles=C:\\Data%QQ% %QQ%C:\\Data");
    f.remove_everything();
    EXPECT_TRUE(f.u.os.commands.empty());
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"实时错误 '52':\r\n\r\n文件名或文件号错误："
                                                     u"C:\\Data%QQ% %QQ%C:\\Data\\ZELK_Numbrel\\Quendo\\"});
    EXPECT_TRUE(f.u.ui.ended());
}

// The first start of the interpreter fails with error 53. The utility ends before any record or
// shortcut is removed.
TEST(EverythingRemoval, AnInterpreterThatCannotStartStopsTheUtilityBeforeAnythingGoes) {
    uninstall_fixture f;
    f.install(u"QuendoCSB");
    f.open();
    f.u.os.fail(u"run_hidden", 53);
    f.remove_everything();
    EXPECT_EQ(f.u.screen.messages, std::vector<text>{u"实时错误 '53':\r\n\r\n文件未找到"});
    EXPECT_TRUE(f.u.ui.ended());
    EXPECT_TRUE(f.has_record(u"QuendoCSB"));
    EXPECT_TRUE(f.u.os.calls_of(u"delete_matching").empty());
}

// A failing read while the form reloads is passed over after the everything removal, and the form
// shows again. After a one-edition removal the same failure shows its error and ends the utility.
TEST(ClosingSteps, ContinueOnErrorAfterTheEverythingRemovalOnly) {
    {
        uninstall_fixture f;
        f.removals_succeed();
        f.open();
        // The fresh load's discovery, after the removal's reading of the records and its read-back.
        f.u.os.fail(u"settings_read_all", 70, 19);
        f.remove_everything();
        EXPECT_EQ(f.u.screen.messages, std::vector<text>{cleared});
        ASSERT_NE(f.u.ui.find(u"uninstall"), nullptr);
        EXPECT_TRUE(f.uninstall().visible());
        EXPECT_FALSE(f.u.ui.ended());
    }
    {
        uninstall_fixture f;
        f.install(u"QuendoCSB");
        f.removals_succeed();
        f.open();
        f.u.os.fail(u"settings_read_all", 70, 2);  // the first read is the removal's own
        f.choose(0);
        f.go();
        EXPECT_EQ(f.u.screen.messages,
                  (std::vector<text>{u"         QuendoCSB已经卸载", u"实时错误 '70':\r\n\r\n没有权限"}));
        EXPECT_TRUE(f.u.ui.ended());
    }
}

// The removals called as the unattended mode calls them, without a form: the outcome
// its exit code is read from, and each command awaited through the progress.
TEST(RemovalRuns, GiveTheirOutcomeAndAwaitTheirCommandsThroughTheProgress) {
    // A progress that counts each command it is given to await, and forwards the wait to the
    // command itself.
    struct counted : run_progress {
        int waits = 0;
        int wait_for(process& command) override {
            ++waits;
            return command.wait();
        }
    };
    // For each case: whether removals succeed, the folder handed to the removal, and the outcome
    // expected from it.
    const struct {
        const char* what;
        bool removals_succeed;
        text folder;
        run_outcome outcome;
    } cases[] = {
        {"removed", true, product_folder + u"\\QuendoCSM\\", run_outcome::done},
        {"the folder stays", false, product_folder + u"\\QuendoCSM\\", run_outcome::removal_incomplete},
        {"not the product's folder", true, u"D:\\Data\\", run_outcome::folder_not_ours},
    };
    for (const auto& c : cases) {
        testing::uninstall_fixture f;
        f.install(u"QuendoCSM");
        if (c.removals_succeed) f.removals_succeed();
        counted progress;
        // Called directly, without the form, as the unattended mode calls it.
        const run_result result = remove_one_edition(f.u.os, u"QuendoCSM", c.folder, progress);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        // Each command that ran was awaited through the progress exactly once.
        EXPECT_EQ(progress.waits, static_cast<int>(f.u.os.commands.size())) << c.what;
    }
    testing::uninstall_fixture f;
    f.install(u"QuendoCSS");
    f.removals_succeed();
    counted progress;
    // The everything removal is called directly too, and its outcome is done once every rd
    // succeeds.
    EXPECT_EQ(remove_everything(f.u.os, progress).outcome, run_outcome::done);
    EXPECT_EQ(progress.waits, static_cast<int>(f.u.os.commands.size()));
}

}  // namespace
}  // namespace quendo
