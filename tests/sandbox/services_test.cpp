// The platform operations on a real sandbox machine: files, settings, shortcuts, clock.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <fstream>
#include <regex>

#include "platform/sandbox/registry.h"
#include "tests/platform_cases/delete_matching_cases.h"
#include "tests/platform_cases/empty_settings_names.h"
#include "tests/platform_cases/folder_lookup_cases.h"
#include "tests/sandbox/file_contents.h"
#include "tests/sandbox/temporary_machine.h"

namespace quendo::sandbox {
namespace {

namespace fs = std::filesystem;
using quendo::testing::read_file;
using quendo::testing::write_file;
using testing::temporary_machine;
using testing::working_folder;

// Runs the step and gives back the number carried by the run_time_error it throws, or 0 when it
// returns normally. Any other exception is not caught here and reaches the test itself.
int error_of(const std::function<void()>& step) {
    try {
        step();
    } catch (const run_time_error& e) {
        return e.number();
    }
    return 0;
}

// Each test gets a fresh temporary machine. The services object is built from it when the fixture
// is made.
class Services : public ::testing::Test {
protected:
    temporary_machine t;
    // This initialiser relies on t being declared first. Members are constructed in declaration
    // order, so t already exists when t.services() is called.
    sandbox_services os = t.services();
};

TEST_F(Services, PathExistsAnswersForFilesAndFoldersInAnyCase) {
    write_file(t.drive_c() / "Program Files/ZELK_NumBrel/a.txt");
    write_file(t.dist() / "QuendoCSS/QuendoCSS.exe");
    // Makes the distribution folder the working folder, so that the relative cases below, such as
    // "QuendoCSS", are looked up against it.
    working_folder in_dist(t.dist());
    // The Windows form of the program folder. It is taken from the services, so the absolute case
    // below matches however the machine maps it.
    const text dist = os.app_folder();
    struct {
        text path;
        bool exists;
    } cases[] = {
        {u"C:\\Program Files\\ZELK_NumBrel", true},
        {u"C:\\Program Files\\ZELK_NumBrel\\", true},
        {u"c:\\PROGRAM FILES\\zelk_numbrel\\", true},
        {u"C:\\Program Files\\ZELK_NumBrel\\a.txt", true},
        {u"C:\\Program Files\\ZELK_NumBrel\\A.TXT", true},
        {u"C:\\Program Files\\ZELK_NumBrel\\a.txt\\", false},  // a file is no folder
        {u"C:\\Program Files\\ZELK_NumBrel\\b.txt", false},
        {u"C:\\", true},
        {u"D:\\", false},
        {u"QuendoCSS", true},  // from the working folder
        {u"QuendoCSS\\", true},
        {u"quendocss", true},
        {u"QuendoCTM", false},
        {dist + u"\\QuendoCSS\\QuendoCSS.exe", true},
        {u"", false},
        {u"C:\\a|b", false},
    };
    // The path is streamed after the expectation, so a failing case names the path that failed.
    for (const auto& c : cases) EXPECT_EQ(os.path_exists(c.path), c.exists) << to_utf8(c.path);
}

TEST_F(Services, ExaminePathLooksAtEveryLevelWithoutFollowingLinks) {
    write_file(t.drive_c() / "Real" / "Folder" / "file.txt");
    // "Link" is a folder link directly under C:, so every path through it meets a link above its
    // last level.
    fs::create_directory_symlink(t.drive_c() / "Real", t.drive_c() / "Link");
    fs::create_directories(t.root() / "outside");
    // "Last" is the final level of a path and points outside the machine root.
    fs::create_directory_symlink(t.root() / "outside", t.drive_c() / "Real" / "Folder" / "Last");
    struct examine_case {
        text path;
        path_state state;
    };
    // A link anywhere along the path makes the answer "linked", even when a later level is
    // missing, as "C:\Link\Missing\" shows. A missing level without a link above it gives
    // "absent". An overlong name also gives "absent" rather than an error.
    const examine_case cases[] = {
        {u"C:\\Real\\Folder\\", path_state::present},
        {u"c:\\REAL\\folder\\FILE.TXT", path_state::present},
        {u"C:\\Real\\Missing\\Deeper\\", path_state::absent},
        {u"C:\\Real\\Folder\\file.txt\\below", path_state::absent},  // a file has no levels below
        {u"C:\\Link\\Folder\\", path_state::linked},                 // a link above
        {u"C:\\Real\\Folder\\Last\\", path_state::linked},           // the last level a link
        {u"C:\\Link\\Missing\\", path_state::linked},
        {u"D:\\anything\\", path_state::absent},
        {u"C:\\" + text(300, u'a') + u"\\x\\", path_state::absent},  // no name is that long
        {u"C:\\", path_state::present},
    };
    // Every case is checked in turn, and the path is printed when it fails.
    for (const auto& c : cases) EXPECT_EQ(os.examine_path(c.path), c.state) << to_utf8(c.path);
}

TEST_F(Services, RemoveLinksWithinTakesEachLinkAndNothingItPointsTo) {
    write_file(t.root() / "outside" / "kept.txt");
    write_file(t.drive_c() / "Installed" / "bin" / "QuendoCSS.exe");
    fs::create_directory_symlink(t.root() / "outside", t.drive_c() / "Installed" / "bin" / "folder link");
    fs::create_symlink(t.root() / "outside" / "kept.txt", t.drive_c() / "Installed" / "file link.txt");
    // An empty result means nothing had to be handed back. The links themselves are removed, as
    // the next lines check.
    EXPECT_EQ(os.remove_links_within(u"C:\\Installed\\"), std::vector<text>{});
    // symlink_status is needed because a plain exists() follows the link and would report on its
    // target, which stays.
    EXPECT_FALSE(fs::exists(fs::symlink_status(t.drive_c() / "Installed" / "bin" / "folder link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(t.drive_c() / "Installed" / "file link.txt")));
    EXPECT_TRUE(fs::exists(t.drive_c() / "Installed" / "bin" / "QuendoCSS.exe"));
    // The link's target outside the machine must survive: removal takes the link only.
    EXPECT_TRUE(fs::exists(t.root() / "outside" / "kept.txt"));
    // A folder that is a link is given back whole; a missing one holds nothing.
    fs::create_directory_symlink(t.root() / "outside", t.drive_c() / "Linked");
    // When the given folder is itself a link, it is not walked. It comes back as the single entry
    // of the result.
    EXPECT_EQ(os.remove_links_within(u"C:\\Linked"), std::vector<text>{u"C:\\Linked"});
    // A folder that does not exist yields an empty list rather than an error.
    EXPECT_EQ(os.remove_links_within(u"C:\\Missing\\"), std::vector<text>{});
}

TEST_F(Services, ExaminePathCannotTellBelowAFolderItMayNotSearch) {
    write_file(t.drive_c() / "Locked" / "Inside" / "file.txt");
    // Opens the whole machine tree to other users, so only the lock on "Locked" stands in the
    // child's way.
    fs::permissions(t.root(), fs::perms::all);  // the machine is reachable by anyone
    fs::permissions(t.drive_c() / "Locked", fs::perms::owner_all);
    // As another user than the folder's owner, who may not search it.
    const pid_t child = ::fork();
    if (child == 0) {
        // Exit code 3 means the switch of user was refused. The parent turns that into a skip
        // rather than a failure.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        // The premise is checked first: if this user can still see the folder inside, exit 4 fails
        // the test without asking the services.
        if (::access((t.drive_c() / "Locked" / "Inside").c_str(), F_OK) == 0) ::_exit(4);
        // Below an unsearchable folder the state is unknown, while the folder itself is present.
        // path_exists answers false for the unknown case.
        const bool told = os.examine_path(u"C:\\Locked\\Inside\\") == path_state::unknown &&
                          os.examine_path(u"C:\\Locked\\") == path_state::present &&
                          !os.path_exists(u"C:\\Locked\\Inside\\");
        ::_exit(told ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only the exit code 3 set above counts as "cannot switch user". Any other outcome is judged
    // by the checks below.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot become another user here";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Services, SystemFolderIsTheMachinesOwn) {
    // The environment points both system root variables at another drive, and the services must
    // not take them up.
    std::ofstream(t.folder() / "environment") << "SystemRoot=D:\\Elsewhere\nwindir=D:\\Elsewhere\n";
    // A new services object is made so that the environment just written is read. The fixture's os
    // was built before the file existed.
    EXPECT_EQ(t.services().system_folder(), u"C:\\WINDOWS\\system32");
}

TEST_F(Services, DeletingOneSettingKeepsTheOthers) {
    os.settings_save(u"ZELK_NumBrel", u"QuendoCSS", u"path", u"C:\\a\\");
    os.settings_save(u"ZELK_NumBrel", u"QuendoCSS", u"oldpath", u"D:\\b\\");
    // The key name is compared without case, so "OLDPATH" removes the value stored as "oldpath".
    os.settings_delete_key(u"ZELK_NumBrel", u"QuendoCSS", u"OLDPATH");
    EXPECT_EQ(os.settings_read_all(u"ZELK_NumBrel", u"QuendoCSS"), (settings_pairs{{u"path", u"C:\\a\\"}}));
    // Deleting a key that is gone, or a key in a section that never existed, both raise error 5.
    EXPECT_EQ(error_of([&] { os.settings_delete_key(u"ZELK_NumBrel", u"QuendoCSS", u"oldpath"); }), 5);
    EXPECT_EQ(error_of([&] { os.settings_delete_key(u"ZELK_NumBrel", u"QuendoCTS", u"path"); }), 5);
}

TEST_F(Services, MakeFolderMakesOneLevelAndKeepsTheCaseGiven) {
    // The existing "Program Files" level is matched without case and left as it is. Only the last
    // level is made, in the case it is given.
    os.make_folder(u"c:\\program files\\ZELK_NumBrel\\");
    EXPECT_TRUE(fs::is_directory(t.drive_c() / "Program Files/ZELK_NumBrel"));
    EXPECT_FALSE(fs::exists(t.drive_c() / "program files"));
    os.make_folder(u"C:\\Program Files\\ZELK_NumBrel\\Quendo");
    EXPECT_TRUE(fs::is_directory(t.drive_c() / "Program Files/ZELK_NumBrel/Quendo"));
    // A folder that already exists under another case counts as existing and raises error 75.
    EXPECT_EQ(error_of([&] { os.make_folder(u"C:\\Program Files\\zelk_numbrel\\"); }), 75);  // exists
    // A missing parent, or a drive the machine does not have, both raise 76. Levels are never made
    // along the way.
    EXPECT_EQ(error_of([&] { os.make_folder(u"C:\\Missing\\Child\\"); }), 76);
    EXPECT_EQ(error_of([&] { os.make_folder(u"D:\\x"); }), 76);
    EXPECT_EQ(error_of([&] { os.make_folder(u"C:\\" + text(300, u'x')); }),
              52);  // name too long, as on Windows
}

// Runs the shared table of delete cases against this binding. Each case gets its own folder,
// work1, work2 and so on, so no case sees another's files.
TEST_F(Services, DeleteMatchingAsEveryBindingDoes) {
    int run = 0;
    for (const auto& c : quendo::testing::delete_matching_cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "work" + std::to_string(++run);
        const fs::path folder = t.drive_c() / name;
        // Maps a Windows-style relative name from the table onto the Linux path inside this case's
        // folder by turning backslashes into slashes.
        const auto linux_path = [&](const text& file) {
            std::string path = to_utf8(file);
            std::replace(path.begin(), path.end(), '\\', '/');
            return folder / path;
        };
        fs::create_directories(folder);
        for (const text& made : c.folders) fs::create_directories(linux_path(made));
        for (const text& file : c.files) write_file(linux_path(file));
        // Taking away every write bit makes these files read-only for the cases that expect them
        // to survive.
        for (const text& file : c.read_only)
            fs::permissions(linux_path(file), fs::perms::owner_read | fs::perms::group_read);

        EXPECT_EQ(error_of([&] { os.delete_matching(u"C:\\" + from_utf8(name) + u"\\" + c.pattern); }),
                  c.error);
        // Every file the case made is checked: it must exist exactly when it is listed as
        // remaining.
        for (const text& file : c.files) {
            const bool stays = std::find(c.remaining.begin(), c.remaining.end(), file) != c.remaining.end();
            EXPECT_EQ(fs::exists(linux_path(file)), stays) << to_utf8(file);
        }
    }
}

TEST_F(Services, FileSystemObjectSeesFilesOnlyAndKeepsReadOnlyFilesWithoutForce) {
    write_file(t.drive_c() / "a/file.lnk");
    write_file(t.drive_c() / "a/locked.lnk");
    fs::permissions(t.drive_c() / "a/locked.lnk", fs::perms::owner_read);
    auto fso = os.create_file_system_object();
    EXPECT_TRUE(fso->FileExists(u"C:\\a\\FILE.lnk"));
    EXPECT_FALSE(fso->FileExists(u"C:\\a"));
    EXPECT_FALSE(fso->FileExists(u"C:\\a\\missing.lnk"));
    fso->DeleteFile(u"C:\\a\\file.lnk", false);
    EXPECT_FALSE(fs::exists(t.drive_c() / "a/file.lnk"));
    // Deleting a file that is gone raises the same error, 53, as naming a folder.
    EXPECT_EQ(error_of([&] { fso->DeleteFile(u"C:\\a\\file.lnk", false); }), 53);
    EXPECT_EQ(error_of([&] { fso->DeleteFile(u"C:\\a", false); }), 53);
    // Without force, a read-only file is refused with 70 and left in place. With force, the next
    // call removes it.
    EXPECT_EQ(error_of([&] { fso->DeleteFile(u"C:\\a\\locked.lnk", false); }), 70);
    EXPECT_TRUE(fs::exists(t.drive_c() / "a/locked.lnk"));
    fso->DeleteFile(u"C:\\a\\locked.lnk", true);
    EXPECT_FALSE(fs::exists(t.drive_c() / "a/locked.lnk"));
}

TEST_F(Services, SettingsKeepTheirOrderAndCompareNamesWithoutCase) {
    // A section that was never saved reads as nullopt, not as an empty list.
    EXPECT_EQ(os.settings_read_all(u"ZELK_NumBrel", u"QuendoCSS"), std::nullopt);
    os.settings_save(u"ZELK_NumBrel", u"QuendoCSS", u"path",
                     u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\");
    os.settings_save(u"ZELK_NumBrel", u"QuendoCSS", u"installed", u"2026-12-13");
    os.settings_save(u"ZELK_NumBrel", u"QuendoCSS", u"organization", u"考试中心");
    // The names are matched without case.
    os.settings_save(u"zelk_numbrel", u"quendocss", u"PATH", u"D:\\x\\");  // replaced in its place
    // The first-saved spelling "path" is kept, and only its value changes. The order of first
    // saving is kept too.
    const settings_pairs expected{
        {u"path", u"D:\\x\\"}, {u"installed", u"2026-12-13"}, {u"organization", u"考试中心"}};
    EXPECT_EQ(os.settings_read_all(u"ZELK_NumBrel", u"QuendoCSS"), expected);
    // Another section, or another application name, is not mixed in and reads as absent.
    EXPECT_EQ(os.settings_read_all(u"ZELK_NumBrel", u"QuendoEnB"), std::nullopt);
    EXPECT_EQ(os.settings_read_all(u"Other", u"QuendoCSS"), std::nullopt);

    // Where they live, for reg query and for Windows admins.
    registry r(t.folder() / "registry.sqlite3");
    EXPECT_EQ(
        r.values(*parse_key_path(u"HKCU\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\\QuendoCSS"))
            ->size(),
        3u);

    // A second section is saved so that deleting QuendoCSS can be seen to leave its sibling alone.
    os.settings_save(u"ZELK_NumBrel", u"QuendoEnB", u"path", u"x");
    os.settings_delete(u"ZELK_NumBrel", u"QuendoCSS");
    EXPECT_EQ(os.settings_read_all(u"ZELK_NumBrel", u"QuendoCSS"), std::nullopt);
    // A second delete of the same section raises 5.
    EXPECT_EQ(error_of([&] { os.settings_delete(u"ZELK_NumBrel", u"QuendoCSS"); }), 5);
    EXPECT_TRUE(os.settings_read_all(u"ZELK_NumBrel", u"QuendoEnB"));
    // Deleting by application name alone, in any case, removes every remaining section under it. A
    // repeat then raises 5.
    os.settings_delete(u"zelk_NUMBREL");
    EXPECT_EQ(os.settings_read_all(u"ZELK_NumBrel", u"QuendoEnB"), std::nullopt);
    EXPECT_EQ(error_of([&] { os.settings_delete(u"ZELK_NumBrel"); }), 5);
}

TEST_F(Services, EmptySettingsNamesAreRefusedAsEveryBindingDoes) {
    quendo::testing::expect_empty_settings_names_refused(os, u"ZELK_NumBrel");
}

TEST_F(Services, AppFolderIsTheProgramFolderAsAWindowsPath) {
    // A program folder outside the C: drive maps to Z: followed by each part of its resolved Linux
    // path, joined with backslashes. For example, /tmp/m/dist becomes Z:\tmp\m\dist.
    EXPECT_EQ(
        os.app_folder(), u"Z:" + [&] {
            text out;
            for (const auto& part : fs::weakly_canonical(t.dist()).relative_path())
                out += u"\\" + from_utf8(part.native());
            return out;
        }());
    // A program folder inside the machine's C: drive maps back to its C: path, without a trailing
    // backslash.
    auto inside = t.services(t.drive_c() / "Setup");
    EXPECT_EQ(inside.app_folder(), u"C:\\Setup");
    // The Linux root has no parts, so the result is the bare drive "Z:".
    auto at_root = t.services("/");
    EXPECT_EQ(at_root.app_folder(), u"Z:");
}

TEST_F(Services, ClockTextsHaveTheirFixedForm) {
    // Only the shape is checked, because the values depend on the clock at run time.
    EXPECT_TRUE(std::regex_match(to_utf8(os.date_text()), std::regex(R"(\d{4}-\d\d-\d\d)")));
    EXPECT_TRUE(std::regex_match(to_utf8(os.time_text()), std::regex(R"(\d\d:\d\d:\d\d)")));
}

// What lnkinfo (liblnk-utils) reads in a link file.
std::string lnkinfo(const fs::path& link) {
    // Runs lnkinfo through the shell, with stderr merged in, so that a failing expectation shows
    // whatever the tool said. The result is empty if popen fails.
    std::string output;
    if (FILE* p = ::popen(("lnkinfo '" + link.string() + "' 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) output.append(buffer, n);
        ::pclose(p);
    }
    return output;
}

TEST_F(Services, ShortcutsAreShellLinksThatLnkinfoReads) {
    write_file(t.drive_c() / "Program Files/ZELK_NumBrel/Quendo/QuendoCSS/QuendoCSS.exe", "program");
    auto shell = os.create_shell_object();
    const text desktop = shell->desktop_folder();
    // The desktop sits in the "setup" profile under its localised folder name.
    EXPECT_EQ(desktop, u"C:\\Documents and Settings\\setup\\桌面");
    const text icon = os.app_folder() + u"\\NumBrel48.ico";
    shell->save_shortcut(desktop + u"\\QuendoCSS程序.lnk",
                         u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\QuendoCSS.exe", icon,
                         std::nullopt);
    shell->save_shortcut(desktop + u"\\QuendoCSS试卷.lnk",
                         u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\FormPaper\\", icon, 1);

    const fs::path folder = t.drive_c() / "Documents and Settings/setup/桌面";
    const std::string program = lnkinfo(folder / "QuendoCSS程序.lnk");
    EXPECT_NE(
        program.find("Local path\t\t\t: C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\QuendoCSS.exe\n"),
        std::string::npos)
        << program;
    EXPECT_NE(program.find("Icon location\t\t\t: " + to_utf8(icon) + "\n"), std::string::npos) << program;
    // The target's size is stored in the link: the 7 bytes of "program" written above.
    EXPECT_NE(program.find("File size\t\t\t: 7 bytes"), std::string::npos) << program;

    const std::string papers = lnkinfo(folder / "QuendoCSS试卷.lnk");
    // The trailing backslash given for the folder target is not stored in the local path.
    EXPECT_NE(
        papers.find("Local path\t\t\t: C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\FormPaper\n"),
        std::string::npos)
        << papers;
    EXPECT_NE(papers.find("Is directory (FILE_ATTRIBUTE_DIRECTORY)"), std::string::npos) << papers;
    // lnkinfo of this version does not show the show command: read it from the header.
    const std::string bytes = read_file(folder / "QuendoCSS试卷.lnk");
    ASSERT_GT(bytes.size(), 0x40u);
    // The show command of 1 passed above is expected in the header byte at offset 0x3C.
    EXPECT_EQ(bytes[0x3C], 1);

    // Saving again replaces the link; a missing folder or a name without .lnk fails.
    shell->save_shortcut(desktop + u"\\QuendoCSS程序.lnk", u"C:\\Other.exe", icon, std::nullopt);
    // Saving under the same name replaces the target.
    EXPECT_NE(lnkinfo(folder / "QuendoCSS程序.lnk").find(": C:\\Other.exe\n"), std::string::npos);
    // Exactly the two shortcuts are in the folder, so the save left no temporary file beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    // A missing folder raises 76, and the save does not create it.
    EXPECT_EQ(
        error_of([&] { shell->save_shortcut(u"C:\\Nowhere\\a.lnk", u"C:\\a.exe", icon, std::nullopt); }), 76);
    EXPECT_FALSE(fs::exists(t.drive_c() / "Nowhere"));
    // A name without .lnk, and an icon path of 70000 characters, are both refused with 5.
    EXPECT_EQ(error_of([&] { shell->save_shortcut(desktop + u"\\a.txt", u"C:\\a.exe", icon, std::nullopt); }),
              5);
    EXPECT_EQ(error_of([&] {
                  shell->save_shortcut(desktop + u"\\a.lnk", u"C:\\a.exe", text(70000, u'x'), std::nullopt);
              }),
              5);

    // The target as the shell reads it back; nothing from what is no link.
    EXPECT_EQ(shell->shortcut_target(desktop + u"\\QUENDOCSS试卷.lnk"),
              u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\FormPaper");
    EXPECT_EQ(shell->shortcut_target(desktop + u"\\QuendoCSS程序.lnk"), u"C:\\Other.exe");
    // A missing file, and a file that is not a shell link, both give an empty target rather than
    // an error.
    EXPECT_EQ(shell->shortcut_target(desktop + u"\\missing.lnk"), u"");
    write_file(folder / "not a link.lnk", std::string(200, 'L'));
    EXPECT_EQ(shell->shortcut_target(desktop + u"\\not a link.lnk"), u"");
    EXPECT_EQ(shell->all_users_desktop_folder(), u"C:\\Documents and Settings\\All Users\\桌面");
}

TEST_F(Services, FolderContentsGiveAFilesSizeAndTimeOfLastWritingAsWindowsCountsIt) {
    write_file(t.drive_c() / "d/f.txt", "12345");
    // Only the modification time is set; UTIME_OMIT leaves the access time as it is.
    const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (t.drive_c() / "d/f.txt").c_str(), times, 0), 0);
    const auto entries = os.folder_contents(u"C:\\d");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->at(0).size, 5u);
    // Windows counts time in 100-nanosecond units from its epoch. The seconds are shifted by that
    // epoch's offset and scaled by 10,000,000. The 123456789 nanoseconds become 1234567 units, and
    // the remaining 89 are dropped.
    EXPECT_EQ(entries->at(0).written, (1700000000ULL + 11644473600ULL) * 10000000ULL + 1234567ULL);
}

// Runs the shared folder-lookup table. Each case gets its own work folder, and every file holds 5
// bytes.
TEST_F(Services, LooksUpNamesInAnOpenFolderAsEveryBindingDoes) {
    int run = 0;
    for (const auto& c : quendo::testing::folder_lookup_cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "work" + std::to_string(++run);
        const auto linux_path = [&](const text& entry) {
            std::string path = to_utf8(entry);
            std::replace(path.begin(), path.end(), '\\', '/');
            return t.drive_c() / name / path;
        };
        fs::create_directories(t.drive_c() / name);
        for (const text& made : c.folders) fs::create_directories(linux_path(made));
        for (const text& file : c.files) write_file(linux_path(file), "12345");
        quendo::testing::expect_folder_lookup(os, u"C:\\" + from_utf8(name), c);
    }
}

// Linux can hold names that Windows cannot tell apart, and links that Windows shows as
// nothing: the lookup answers as the folder's listing does.
TEST_F(Services, AnOpenFolderFindsTheFirstOfNamesThatDifferInCaseOnlyAndNoLink) {
    const fs::path folder = t.drive_c() / "d";
    write_file(folder / "b.txt", "12345");
    write_file(folder / "B.txt", "1");
    write_file(folder / "elsewhere.txt", "12");
    // The folder link is made before its target exists. It is never followed, so its state does
    // not matter.
    fs::create_directory_symlink(folder / "real", folder / "Linked");
    fs::create_directory(folder / "real");
    fs::create_symlink(folder / "elsewhere.txt", folder / "link.txt");
    // "C.txt" is a link, while "c.txt" is a real file with 3 bytes, to test a link whose name
    // differs from a real file's only in case.
    fs::create_symlink(folder / "b.txt", folder / "C.txt");
    write_file(folder / "c.txt", "123");

    // The folder is named in another case and with a trailing backslash. Both are accepted.
    const auto open = os.open_folder(u"C:\\D\\");
    ASSERT_TRUE(open);
    const auto found = [&](const text& name) {
        // Renders a hit as its stored name and size, so that each expectation also shows which of
        // the similar names was chosen.
        const auto entry = open->find(name);
        return entry ? to_utf8(entry->name) + " " + std::to_string(entry->size) : std::string("none");
    };
    EXPECT_EQ(found(u"b.txt"), "b.txt 5") << "the very name first";
    EXPECT_EQ(found(u"B.txt"), "B.txt 1");
    EXPECT_EQ(found(u"B.TXT"), "B.txt 1") << "else the first in name order";
    EXPECT_EQ(found(u"link.txt"), "none") << "a link is not followed";
    EXPECT_EQ(found(u"linked"), "none") << "nor a link to a folder";
    EXPECT_EQ(found(u"C.txt"), "c.txt 3") << "a link's name in another case is the file's";
}

TEST_F(Services, AShortcutSaveKilledHalfWayLeavesNothingOnTheDesktop) {
    const fs::path desktop = t.drive_c() / "Documents and Settings/setup/桌面";
    // The save runs in a child process, so only the child is killed when it passes the file-size
    // limit.
    const pid_t saver = ::fork();
    if (saver == 0) {
        // The write of the link file goes past this limit: the kernel kills the process
        // in the middle of the save.
        const rlimit tiny{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        os.create_shell_object()->save_shortcut(u"C:\\Documents and Settings\\setup\\桌面\\QuendoCSS程序.lnk",
                                                u"C:\\a.exe", u"", std::nullopt);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(saver, &status, 0);
    // Ending normally would mean the save wrote less than the limit, and the premise of the test
    // fails.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed: exit " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGXFSZ);
    // The killed save must leave no partial link on the desktop: the link appears there only once
    // it is complete.
    EXPECT_TRUE(fs::is_empty(desktop));
}

TEST(MachineServices, AProgramFolderThatWindowsCannotNameIsRefusedBeforeAnythingIsWritten) {
    // Each name either ends in a dot or space, or holds a character that Windows does not allow in
    // a name.
    const char* folders[] = {"v2.", "v2 ", "a:b", "a?b", "a<b", "a>b", "a*b", "a|b", "a\"b", "a\\b"};
    for (const char* name : folders) {
        SCOPED_TRACE(name);
        // Each name gets its own machine, so what one refusal leaves behind cannot affect the
        // next.
        temporary_machine t;
        // The plain "v2" folder exists, so a name such as "v2." would resolve to it if it were
        // accepted.
        fs::create_directories(t.root() / "v2");  // the sibling it would be read as
        const fs::path program_folder = t.root() / name;
        fs::create_directories(program_folder);
        try {
            // Making the services must throw the std::runtime_error checked below.
            t.services(program_folder);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "this folder's path cannot be named on Windows: " + program_folder.string());
        }
        // The refusal comes before the machine folder is made.
        EXPECT_FALSE(fs::exists(t.folder()));
    }
}

TEST_F(Services, TheDesktopFollowsTheProfileOfTheEnvironment) {
    // A new services object reads this profile, and the desktop follows it, keeping the localised
    // folder name.
    std::ofstream(t.folder() / "environment") << "USERPROFILE=C:\\Users\\李\n";
    auto other = t.services();
    EXPECT_EQ(other.create_shell_object()->desktop_folder(), u"C:\\Users\\李\\桌面");
}

// The message of the run-time error a step raises; empty when it raises none.
std::string message_of(const std::function<void()>& step) {
    try {
        step();
    } catch (const run_time_error& e) {
        return std::to_string(e.number()) + " " + to_utf8(e.description());
    }
    return {};
}

// Links planted in the machine folder where the machine keeps its own files: each is
// refused with an error naming it, and nothing is written to or made at its target.
TEST_F(Services, LinksInPlaceOfTheMachinesOwnFilesAreRefusedAndNothingIsWrittenThroughThem) {
    const fs::path outside = t.root() / "outside";
    fs::create_directories(outside);
    write_file(outside / "kept.txt", "kept");

    // The shortcut's temporary name in tmp/ as it was before: a link there is never
    // written into.
    auto shell = os.create_shell_object();
    const text desktop = shell->desktop_folder();
    // A link is planted under the temporary name the save uses in tmp/, built with this process's
    // id because the save runs in this same process.
    fs::create_symlink(outside / "kept.txt",
                       t.folder() / "tmp" / ("QuendoCSS程序.lnk.new-" + std::to_string(::getpid())));
    // The save still succeeds. The next lines check that the planted link's target kept its
    // content and that the desktop got a real file, not a link.
    shell->save_shortcut(desktop + u"\\QuendoCSS程序.lnk", u"C:\\a.exe", u"C:\\a.ico", std::nullopt);
    EXPECT_EQ(read_file(outside / "kept.txt"), "kept");
    EXPECT_FALSE(fs::is_symlink(t.drive_c() / "Documents and Settings/setup/桌面/QuendoCSS程序.lnk"));

    struct planted {
        const char* name;
        std::function<void()> use;
    };
    // Each of the machine's own files is paired with a call that opens it.
    const planted files[] = {
        {"commands.log",
         [&] { os.run_hidden(u"C:\\WINDOWS\\system32\\cmd.exe /c rd \"C:\\none\"")->wait(); }},
        {"run.lock", [&] { os.run_lock(); }},
        {"environment", [&] { t.services(); }},
        {"registry.sqlite3", [&] { os.settings_save(u"ZELK_NumBrel", u"QuendoCSS", u"path", u"C:\\"); }},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const fs::path file = t.folder() / f.name;
        // The real file is removed first, so that a link can take its place.
        fs::remove(file);
        // One link to a file outside, one to where nothing is yet.
        for (const fs::path& target : {outside / "kept.txt", outside / f.name}) {
            // The target's content is restored each round, so a write through the link in any
            // round would show.
            write_file(outside / "kept.txt", "kept");
            fs::remove(file);
            fs::create_symlink(target, file);
            const std::string message = message_of(f.use);
            // The refusal is error 75, and its message holds the link's full path.
            EXPECT_TRUE(message.starts_with("75 ")) << message;
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_EQ(read_file(outside / "kept.txt"), "kept");
            // Nothing is made at the link's missing target.
            EXPECT_FALSE(fs::exists(outside / f.name));
        }
        fs::remove(file);
    }
}

// A folder where the machine keeps one of its own files: the run-time error names the
// file, and the environment is never taken as empty (the machine would have no Program
// Files and no interpreter).
TEST_F(Services, OwnFilesThatCannotBeOpenedAreNamedInTheError) {
    const struct {
        const char* name;
        std::function<void()> use;
    } files[] = {
        {"run.lock", [&] { os.run_lock(); }},
        {"environment", [&] { t.services(); }},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const fs::path file = t.folder() / f.name;
        fs::remove(file);
        // A folder stands in place of the file, so opening it as a file must fail.
        fs::create_directory(file);
        const std::string message = message_of(f.use);
        // The message is exactly 75, the fixed description, and the full path of the file.
        EXPECT_EQ(message, "75 路径/文件访问错误：" + file.string());
        fs::remove(file);
    }
}

}  // namespace
}  // namespace quendo::sandbox
