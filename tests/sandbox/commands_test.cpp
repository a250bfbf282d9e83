// The emulated commands on a real machine: Copy, xcopy, rd, regsvr32 and reg query, as
// a table of command lines and what they leave behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <span>
#include <sstream>

#include "platform/sandbox/wincmd/commands.h"
#include "tests/sandbox/file_contents.h"
#include "tests/sandbox/temporary_machine.h"

namespace quendo::wincmd {
namespace {

namespace fs = std::filesystem;
using quendo::testing::read_file;
using quendo::testing::write_file;
using sandbox::testing::temporary_machine;
using sandbox::testing::working_folder;

// Each test gets a fresh prepared machine and a package with a nested file, Chinese names and an
// empty folder two levels deep. Copies can therefore be checked for empty folders, depth and
// non-ASCII names.
class Commands : public ::testing::Test {
protected:
    Commands() {
        sandbox::prepare_machine(t.folder());
        write_file(t.dist() / "QuendoCSS/QuendoCSS.exe", "program");
        write_file(t.dist() / "QuendoCSS/FormPaper/试卷一.doc", "paper");
        write_file(t.dist() / "QuendoCSS/Report/2026/报告.txt", "report");
        fs::create_directories(t.dist() / "QuendoCSS/空文件夹/更深");
        // dist is the Windows spelling of the package folder, so tests build command lines as the
        // utility would.
        dist = to_text(m.paths().to_windows(t.dist()));
    }
    // Runs `cmd` with the text after its name; its exit code.
    int cmd(const text& arguments) {
        // Both streams are emptied first, so err.str() in a failure message shows only the last
        // command's output.
        out.str({}), err.str({});
        return run_cmd(m, parse_cmd(arguments), out, err);
    }
    // A command line and the exit code `cmd` must give it.
    struct exit_code_case {
        text arguments;
        int exit_code;
    };
    void expect_exit_codes(std::span<const exit_code_case> cases) {
        for (const auto& c : cases)
            EXPECT_EQ(cmd(c.arguments), c.exit_code) << to_utf8(c.arguments) << "\n" << err.str();
    }
    // With no argument, the path is the installation folder itself.
    fs::path installed(const char* below = "") {
        return t.drive_c() / "Program Files/ZELK_NumBrel/Quendo/QuendoCSS" / below;
    }
    // The trailing backslash marks the destination as a folder. The C:\nofolder row in
    // XcopyExitCodesAsOnWindows, which has neither the backslash nor /i, is refused.
    const text install = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";

    temporary_machine t;
    sandbox::machine m{t.folder()};
    text dist;
    std::ostringstream out, err;
};

// /e brings the empty folders too, and the copy keeps each file's modification time.
TEST_F(Commands, XcopyCopiesTheWholeTreeWithEmptyFoldersAndChineseNames) {
    EXPECT_EQ(cmd(u"/cxcopy /e /y \"" + dist + u"\\QuendoCSS\" \"" + install + u"\""), 0) << err.str();
    EXPECT_EQ(read_file(installed("QuendoCSS.exe")), "program");
    EXPECT_EQ(read_file(installed("FormPaper/试卷一.doc")), "paper");
    EXPECT_EQ(read_file(installed("Report/2026/报告.txt")), "report");
    EXPECT_TRUE(fs::is_directory(installed("空文件夹/更深")));
    EXPECT_EQ(fs::last_write_time(installed("QuendoCSS.exe")),
              fs::last_write_time(t.dist() / "QuendoCSS/QuendoCSS.exe"));
    // Each copied file is listed by its Windows path, the totals last.
    const std::string source = to_utf8(dist) + "\\QuendoCSS\\";
    // The expected lines fix the order in which the three files must be printed.
    EXPECT_EQ(out.str(), source + "QuendoCSS.exe\n" + source + "FormPaper\\试卷一.doc\n" + source +
                             "Report\\2026\\报告.txt\n3 File(s) copied\n");
}

// Without /y and with nobody answering, xcopy returns xcopy_unanswered at once and prints its
// prompt to err.
TEST_F(Commands, XcopyIntoAnExistingTreeOverwritesOnlyWithY) {
    write_file(installed("QuendoCSS.exe"), "old");
    write_file(installed("mine.txt"), "kept");
    // This entry differs only in case from the package's FormPaper/试卷一.doc. The copy must write
    // into it rather than make a second folder, as checked below.
    write_file(installed("formpaper/试卷一.DOC"), "old paper");
    EXPECT_EQ(cmd(u"/cxcopy /e \"" + dist + u"\\QuendoCSS\" \"" + install + u"\""), xcopy_unanswered);
    EXPECT_EQ(read_file(installed("QuendoCSS.exe")), "old");  // nobody answered: not overwritten, no hang
    EXPECT_NE(
        err.str().find(
            "Overwrite C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\QuendoCSS.exe (Yes/No/All)?"),
        std::string::npos)
        << err.str();
    EXPECT_EQ(cmd(u"/cxcopy /e /y \"" + dist + u"\\QuendoCSS\" \"" + install + u"\""), 0);
    EXPECT_EQ(read_file(installed("QuendoCSS.exe")), "program");
    EXPECT_EQ(read_file(installed("mine.txt")), "kept");
    // Entries of the tree are found in any case too.
    EXPECT_EQ(read_file(installed("formpaper/试卷一.DOC")), "paper");
    EXPECT_FALSE(fs::exists(installed("FormPaper")));
    // The existing folders are found in any case; none is made beside them.
    EXPECT_EQ(cmd(u"/cxcopy /e /y \"" + dist +
                  u"\\QuendoCSS\" \"c:\\PROGRAM FILES\\zelk_numbrel\\quendo\\QUENDOCSS\\\""),
              0);
    // Three entries remain at the root of drive C, so the capitalised destination made no new
    // folder beside the existing ones.
    EXPECT_EQ(std::distance(fs::directory_iterator(t.drive_c()), fs::directory_iterator()), 3);
}

TEST_F(Commands, XcopyExitCodesAsOnWindows) {
    fs::create_directories(t.dist() / "Empty");
    write_file(t.drive_c() / "blocked", "a file where a folder should be");
    // In order: a package missing from dist; an empty tree; a destination under a plain file; dist
    // copied into a folder inside itself; a destination that could be a file or a folder; the same
    // destination with /i; and an unknown switch.
    const exit_code_case cases[] = {
        {u"/cxcopy /e /y \"" + dist + u"\\QuendoCTM\" \"" + install + u"\"", xcopy_bad_source_or_syntax},
        {u"/cxcopy /e /y \"" + dist + u"\\Empty\" \"C:\\e\\\"", xcopy_nothing_to_copy},
        {u"/cxcopy /e /y \"" + dist + u"\\QuendoCSS\" \"C:\\blocked\\x\\\"", xcopy_write_error},
        {u"/cxcopy /e /y \"" + dist + u"\" \"" + dist + u"\\QuendoCSS\\inside\\\"",
         xcopy_bad_source_or_syntax},
        {u"/cxcopy /e /y \"" + dist + u"\\QuendoCSS\" \"C:\\nofolder\"",
         xcopy_bad_source_or_syntax},  // file or folder?
        {u"/cxcopy /e /y /i \"" + dist + u"\\QuendoCSS\" \"C:\\withi\"", xcopy_copied},
        {u"/cxcopy /z a b", xcopy_bad_source_or_syntax},
    };
    expect_exit_codes(cases);
    // The empty source still returns xcopy_nothing_to_copy.
    EXPECT_TRUE(fs::exists(t.drive_c() / "e"));  // /e makes even an empty tree
    EXPECT_FALSE(fs::exists(t.drive_c() / "nofolder"));
    EXPECT_EQ(read_file(t.drive_c() / "withi/QuendoCSS.exe"), "program");
    // The copy into itself was refused before anything was made inside the source.
    EXPECT_FALSE(fs::exists(t.dist() / "QuendoCSS/inside"));
}

// /s without /e drops empty folders. No /s copies only the top level. A wildcard copies only the
// matching files.
TEST_F(Commands, XcopyWithSSkipsEmptyFoldersAndWithoutItCopiesOneLevel) {
    EXPECT_EQ(cmd(u"/cxcopy /s /y \"" + dist + u"\\QuendoCSS\" \"C:\\s\\\""), 0);
    EXPECT_TRUE(fs::exists(t.drive_c() / "s/Report/2026/报告.txt"));
    EXPECT_FALSE(fs::exists(t.drive_c() / "s/空文件夹"));
    EXPECT_EQ(cmd(u"/cxcopy /y \"" + dist + u"\\QuendoCSS\" \"C:\\one\\\""), 0);
    EXPECT_TRUE(fs::exists(t.drive_c() / "one/QuendoCSS.exe"));
    EXPECT_FALSE(fs::exists(t.drive_c() / "one/FormPaper"));
    EXPECT_EQ(cmd(u"/cxcopy /y \"" + dist + u"\\QuendoCSS\\*.exe\" \"C:\\pattern\\\""), 0);
    EXPECT_TRUE(fs::exists(t.drive_c() / "pattern/QuendoCSS.exe"));
}

TEST_F(Commands, CopyCopiesOneFile) {
    const text ocx = dist + u"\\QuendoCSS\\QuendoCSS.exe";
    // /y overwrites without a prompt.
    EXPECT_EQ(cmd(u"/cCopy /y \"" + ocx + u"\" \"c:\\windows\\system32\\comdlg32._ocx\""), 0) << err.str();
    EXPECT_EQ(read_file(t.drive_c() / "WINDOWS/system32/comdlg32._ocx"), "program");
    EXPECT_NE(out.str().find("        1 file(s) copied."), std::string::npos);
    // The destination is an existing folder, so the file goes into it under its own name.
    EXPECT_EQ(cmd(u"/cCopy /y \"" + ocx + u"\" \"C:\\WINDOWS\""), 0);  // into a folder
    EXPECT_EQ(read_file(t.drive_c() / "WINDOWS/QuendoCSS.exe"), "program");

    write_file(t.drive_c() / "old.txt", "old");
    // Without /y the existing file would need an answer. None comes, so the exit is 1 and the file
    // is unchanged.
    EXPECT_EQ(cmd(u"/cCopy \"" + ocx + u"\" \"C:\\old.txt\""), 1);  // nobody answers
    EXPECT_EQ(read_file(t.drive_c() / "old.txt"), "old");
    EXPECT_EQ(cmd(u"/cCopy /y \"" + dist + u"\\missing.ocx\" \"C:\\x\""), 1);
    EXPECT_NE(err.str().find("The system cannot find the file specified."), std::string::npos);
    EXPECT_EQ(cmd(u"/cCopy /y \"" + ocx + u"\" \"C:\\Missing\\x\""), 1);
    EXPECT_NE(err.str().find("The system cannot find the path specified."), std::string::npos);
    // Copying a file onto its own path fails, and the source keeps its contents.
    EXPECT_EQ(cmd(u"/cCopy /y \"" + ocx + u"\" \"" + ocx + u"\""), 1);
    EXPECT_EQ(read_file(t.dist() / "QuendoCSS/QuendoCSS.exe"), "program");
}

TEST_F(Commands, RelativePathsAreTakenFromTheWorkingFolder) {
    // working_folder sets the working folder to dist for this test, so relative names are resolved
    // from there.
    working_folder in_dist(t.dist());
    EXPECT_EQ(cmd(u"/cCopy /y QuendoCSS\\QuendoCSS.exe comdlg32._ocx"), 0);
    EXPECT_EQ(read_file(t.dist() / "comdlg32._ocx"), "program");
    // QUENDOCSS finds the QuendoCSS folder despite the different case.
    EXPECT_EQ(cmd(u" /c rd QUENDOCSS /s /q"), 0);
    EXPECT_FALSE(fs::exists(t.dist() / "QuendoCSS"));
}

TEST_F(Commands, RdRemovesTreesAndReportsAsWindowsDoes) {
    ASSERT_EQ(cmd(u"/cxcopy /e /y \"" + dist + u"\\QuendoCSS\" \"" + install + u"\""), 0);
    // A read-only file must not stop the tree's removal.
    fs::permissions(installed("QuendoCSS.exe"), fs::perms::owner_read);
    // A link in the tree goes; what it points to stays.
    fs::create_directory_symlink(t.dist(), installed("link"));
    EXPECT_EQ(cmd(u" /c rd \"" + install + u"\"/s/q"), 0);
    EXPECT_FALSE(fs::exists(installed()));
    EXPECT_TRUE(fs::exists(t.dist() / "QuendoCSS/QuendoCSS.exe"));

    fs::create_directories(t.drive_c() / "full/sub");
    write_file(t.drive_c() / "file", "x");
    // rd on C:\full without /s runs while sub is still inside it. The last row then removes the
    // empty sub alone, leaving full. The two drive-root rows must leave the root, and WINDOWS, in
    // place.
    const exit_code_case cases[] = {
        {u"/c rd \"C:\\gone\" /s /q", 2}, {u"/c rd \"C:\\full\"", 145},  {u"/c rd \"C:\\file\" /s /q", 267},
        {u"/c rd \"C:\\full\" /s", 1},  // would ask; nobody answers
        {u"/c rd \"C:\\\" /s /q", 32},    {u"/c rd \"Z:\\\" /s /q", 32}, {u"/c rd \"C:\\full\\sub\"", 0},
    };
    expect_exit_codes(cases);
    EXPECT_TRUE(fs::exists(t.drive_c() / "full"));
    EXPECT_FALSE(fs::exists(t.drive_c() / "full/sub"));
    EXPECT_TRUE(fs::exists(t.drive_c() / "WINDOWS"));
}

TEST_F(Commands, RdRemovesATreeDeeperThanTheOpenFilesAllowed) {
    // 1,100 levels, made one below the other without ever naming the whole path.
    const fs::path top = t.drive_c() / "deep";
    fs::create_directories(top);
    // At most two directory descriptors are open at a time while building the tree, whatever its
    // depth.
    int level = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
    for (int depth = 0; depth < 1100; ++depth) {
        ASSERT_EQ(::mkdirat(level, "d", 0755), 0);
        const int below = ::openat(level, "d", O_RDONLY | O_DIRECTORY);
        // Depths 0, 100, …, 1000 each get a file, 11 files in all, so rd must remove files at
        // depth as well as folders.
        if (depth % 100 == 0) ::close(::openat(level, "file", O_WRONLY | O_CREAT, 0644));
        ::close(level);
        level = below;
    }
    ::close(level);
    // In a process of its own that may open 1,024 files at once, as `ulimit -n 1024` leaves it.
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit few{1024, 1024};
        ::setrlimit(RLIMIT_NOFILE, &few);
        ::_exit(cmd(u"/c rd \"C:\\deep\" /s /q"));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal is reported with the signal number instead of an exit status.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(top));
}

// Linux names that are not UTF-8, as archives made on other systems leave them; names
// alike but for their bad bytes.
const struct {
    // The label is also written as the file's contents, so two names that got mixed up show as
    // wrong contents.
    const char* what;
    std::string name;
} malformed_names[] = {
    {"GBK 啊", "\xB0\xA1.txt"},
    {"GBK 阿", "\xB0\xA2.txt"},
    {"GBK 埃", "\xB0\xA3.txt"},
    {"Latin-1 é", "caf\xE9.txt"},
    {"Latin-1 è", "caf\xE8.txt"},
    {"an overlong slash",
     "a\xC0\xAF"
     "b.txt"},
    {"an encoded surrogate", "\xED\xB2\x80.txt"},
    {"above U+10FFFF", "\xF4\x90\x80\x80.txt"},
};

TEST_F(Commands, NamesThatAreNotUtf8StayApartThroughXcopyAndRd) {
    for (const auto& n : malformed_names) write_file(t.dist() / "QuendoCSS/raw" / n.name, n.what);
    EXPECT_EQ(cmd(u"/cxcopy /e /y \"" + dist + u"\\QuendoCSS\" \"" + install + u"\""), 0) << err.str();
    // The expected count is the package's 3 files plus one per name: 3 + 8 = 11.
    EXPECT_NE(out.str().find(std::to_string(3 + std::size(malformed_names)) + " File(s) copied"),
              std::string::npos)
        << out.str();
    for (const auto& n : malformed_names) EXPECT_EQ(read_file(installed("raw") / n.name), n.what) << n.what;
    // As many entries as names means no two bad names were merged into one.
    EXPECT_EQ(std::distance(fs::directory_iterator(installed("raw")), fs::directory_iterator()),
              std::ssize(malformed_names));
    // Each name, as a Windows text, names its own file again.
    for (const auto& n : malformed_names) {
        // from_utf8 of the raw bytes gives a text that Copy resolves back to the same file, so
        // each name survives the round trip.
        EXPECT_EQ(cmd(u"/cCopy /y \"" + install + u"raw\\" + from_utf8(n.name) + u"\" \"C:\\one.txt\""), 0)
            << n.what;
        EXPECT_EQ(read_file(t.drive_c() / "one.txt"), n.what);
    }
    EXPECT_EQ(cmd(u"/c rd \"" + install + u"\" /s /q"), 0) << err.str();
    EXPECT_FALSE(fs::exists(installed()));
}

TEST_F(Commands, AFileIsNeverCopiedOntoItself) {
    const fs::path package_file = t.dist() / "QuendoCSS/QuendoCSS.exe";
    // write_file makes the parent folders, and the file is then removed so the hard link can take
    // its place.
    write_file(installed("QuendoCSS.exe"), "old");
    fs::remove(installed("QuendoCSS.exe"));
    // The installed file is now the package file under a second name. Each copy below would write
    // a file onto itself.
    fs::create_hard_link(package_file, installed("QuendoCSS.exe"));
    const struct {
        const char* what;
        text arguments;
    } cases[] = {
        {"into its own folder",
         u"/cxcopy \"" + dist + u"\\QuendoCSS\\QuendoCSS.exe\" \"" + dist + u"\\QuendoCSS\\\" /y"},
        {"onto a hard link to it", u"/cxcopy /e /y \"" + dist + u"\\QuendoCSS\" \"" + install + u"\""},
        {"Copy onto a hard link to it",
         u"/cCopy /y \"" + dist + u"\\QuendoCSS\\QuendoCSS.exe\" \"" + install + u"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(cmd(c.arguments), 0);
        EXPECT_NE(err.str().find("The file cannot be copied onto itself."), std::string::npos) << err.str();
        // The package file must keep its contents after every refused copy.
        EXPECT_EQ(read_file(package_file), "program");
    }
}

// Links already in the target are replaced by real files and folders. Nothing is written to the
// places they pointed to.
TEST_F(Commands, XcopyReplacesLinksInTheTargetAndNeverWritesThroughThem) {
    write_file(t.root() / "outside/file.txt", "outside");
    fs::create_directories(t.root() / "outside/folder");
    fs::create_directories(installed());
    fs::create_symlink(t.root() / "outside/file.txt", installed("QuendoCSS.exe"));
    fs::create_directory_symlink(t.root() / "outside/folder", installed("FormPaper"));
    EXPECT_EQ(cmd(u"/cxcopy /e /y \"" + dist + u"\\QuendoCSS\" \"" + install + u"\""), 0) << err.str();
    EXPECT_EQ(read_file(t.root() / "outside/file.txt"), "outside");
    EXPECT_TRUE(fs::is_empty(t.root() / "outside/folder"));
    EXPECT_FALSE(fs::is_symlink(installed("QuendoCSS.exe")));
    EXPECT_EQ(read_file(installed("QuendoCSS.exe")), "program");
    EXPECT_FALSE(fs::is_symlink(installed("FormPaper")));
    EXPECT_EQ(read_file(installed("FormPaper/试卷一.doc")), "paper");

    // A target folder that is itself a link is refused whole.
    fs::create_directory_symlink(t.root() / "outside/folder", t.drive_c() / "linked");
    // A destination folder that is itself a link is refused with xcopy_write_error, and nothing
    // appears in the link's target.
    EXPECT_EQ(cmd(u"/cxcopy /e /y \"" + dist + u"\\QuendoCSS\" \"C:\\linked\\\""), xcopy_write_error);
    EXPECT_TRUE(fs::is_empty(t.root() / "outside/folder"));
}

TEST_F(Commands, XcopyPutsNamesAlikeButForTheirCaseInOneFileOrFolderAsWindowsDoes) {
    write_file(t.dist() / "cased/Readme.txt", "first");
    write_file(t.dist() / "cased/README.txt", "second");
    write_file(t.dist() / "cased/Sub/a.txt", "a");
    write_file(t.dist() / "cased/sub/b.txt", "b");
    write_file(t.dist() / "cased/Ạ.txt", "Vietnamese");  // letters beyond Latin-1, Greek and Cyrillic
    write_file(t.dist() / "cased/ạ.txt", "vietnamese");
    EXPECT_EQ(cmd(u"/cxcopy /e /y \"" + dist + u"\\cased\" \"C:\\cased\\\""), 0) << err.str();
    const fs::path copied = t.drive_c() / "cased";
    // Names equal but for case fold together: Readme and README, Sub and sub, and the two
    // Vietnamese names. Three entries remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(copied), fs::directory_iterator()), 3);
    // In name order: README.txt is made first, and Readme.txt replaces it under its name.
    EXPECT_EQ(read_file(copied / "README.txt"), "first");
    EXPECT_EQ(read_file(copied / "Sub/a.txt"), "a");
    // Sub's two files come from both spellings of the folder, so the folders were merged, not
    // replaced.
    EXPECT_EQ(read_file(copied / "Sub/b.txt"), "b");
}

// Overwriting must replace the directory entry rather than write into the existing file. Otherwise
// the outside files, sharing those files' data, would change.
TEST_F(Commands, ACopyReplacesTheFilesItOverwritesAndNeverWritesIntoThem) {
    // Installed files hard-linked to files outside the installation folder.
    write_file(t.root() / "outside/program", "outside program");
    write_file(t.root() / "outside/paper", "outside paper");
    fs::create_directories(installed("FormPaper"));
    fs::create_hard_link(t.root() / "outside/program", installed("QuendoCSS.exe"));
    fs::create_hard_link(t.root() / "outside/paper", installed("FormPaper/试卷一.doc"));
    // The destination ends in FormPaper without a backslash, and it is an existing folder, so the
    // file goes inside it.
    EXPECT_EQ(
        cmd(u"/cCopy /y \"" + dist + u"\\QuendoCSS\\FormPaper\\试卷一.doc\" \"" + install + u"FormPaper\""),
        0)
        << err.str();
    EXPECT_EQ(read_file(t.root() / "outside/paper"), "outside paper");
    EXPECT_EQ(cmd(u"/cxcopy /e /y \"" + dist + u"\\QuendoCSS\" \"" + install + u"\""), 0) << err.str();
    EXPECT_EQ(read_file(t.root() / "outside/program"), "outside program");
    EXPECT_EQ(read_file(t.root() / "outside/paper"), "outside paper");
    EXPECT_EQ(read_file(installed("QuendoCSS.exe")), "program");
    EXPECT_EQ(read_file(installed("FormPaper/试卷一.doc")), "paper");
    // Nothing of the replacing is left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(installed("FormPaper")), fs::directory_iterator()), 1);
}

TEST_F(Commands, UnknownCommandsAreReportedAsTheInterpreterDoes) {
    // An unknown command exits 1 with the interpreter's exact message, ending in a newline.
    EXPECT_EQ(cmd(u"/cdel C:\\x"), 1);
    EXPECT_EQ(
        err.str(),
        "'del' is not recognized as an internal or external command,\noperable program or batch file.\n");
}

TEST_F(Commands, Regsvr32RecordsTheRegistrationAndRegQueryShowsIt) {
    write_file(t.drive_c() / "WINDOWS/system32/comdlg32._ocx", "control");
    std::ostringstream o, e;
    // The flags are silent and not unregister. The file, spelled in other case, still finds the
    // comdlg32._ocx just written.
    EXPECT_EQ(run_regsvr32(m, {{u"c:\\windows\\system32\\COMDLG32._ocx"}, true, false}, o, e), 0);
    EXPECT_EQ(o.str(), "");  // /s: silent
    // A missing file gives exit code 3.
    EXPECT_EQ(run_regsvr32(m, {{u"c:\\windows\\system32\\missing._ocx"}, true, false}, o, e), 3);
    EXPECT_EQ(run_reg_query(m, {u"HKLM\\SOFTWARE\\quendo-wincmd\\regsvr32", std::nullopt, false}, o, e), 0);
    // The value is named by the file's own spelling, C:\WINDOWS\system32\comdlg32._ocx, not by the
    // spelling passed in.
    EXPECT_NE(o.str().find("\nHKEY_LOCAL_MACHINE\\SOFTWARE\\quendo-wincmd\\regsvr32\n"
                           "    C:\\WINDOWS\\system32\\comdlg32._ocx    REG_SZ    "),
              std::string::npos)
        << o.str();
    // The second flag is set, so this unregisters the file recorded above.
    EXPECT_EQ(run_regsvr32(m, {{u"C:\\WINDOWS\\system32\\comdlg32._ocx"}, false, true}, o, e), 0);
}

TEST_F(Commands, RegQueryPrintsValuesAsRegExeDoes) {
    {
        // The values are written through a registry object that ends with these braces, before any
        // query runs.
        sandbox::registry r(m.registry_file());
        const sandbox::key_path app{u"HKEY_CURRENT_USER", u"Software", u"VB and VBA Program Settings",
                                    u"ZELK_NumBrel"};
        auto section = app;
        section.push_back(u"QuendoCSS");
        r.set_value(section, u"path", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\");
        r.set_value(section, u"installed", u"261213 0845");
        r.set_value(section, u"username", u"张三");
    }
    std::ostringstream o, e;
    // The key is matched in any case and printed as stored. Values follow in the order they were
    // set, framed by blank lines.
    EXPECT_EQ(
        run_reg_query(
            m, {u"hkcu\\software\\vb and vba program settings\\zelk_numbrel\\QUENDOCSS", std::nullopt, false},
            o, e),
        0);
    EXPECT_EQ(o.str(),
              "\nHKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\\QuendoCSS\n"
              "    path    REG_SZ    C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\\n"
              "    installed    REG_SZ    261213 0845\n"
              "    username    REG_SZ    张三\n\n");
    o.str({});
    // The parent key has no values of its own, so only its subkey's name is listed.
    EXPECT_EQ(
        run_reg_query(m, {u"HKCU\\Software\\VB and VBA Program Settings\\ZELK_NumBrel", std::nullopt, false},
                      o, e),
        0);
    EXPECT_EQ(o.str(),
              "\nHKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\n\n"
              "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\\QuendoCSS\n");
    o.str({});
    // /v PATH with /s searches the subkeys and matches path in any case. The number of matches is
    // printed last.
    EXPECT_EQ(
        run_reg_query(m, {u"HKCU\\Software\\VB and VBA Program Settings\\ZELK_NumBrel", u"PATH", true}, o, e),
        0);
    EXPECT_EQ(o.str(),
              "\nHKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\\QuendoCSS\n"
              "    path    REG_SZ    C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\\n"
              "\nEnd of search: 1 match(es) found.\n");
    // A missing key exits 1 with the error on e, not o.
    EXPECT_EQ(
        run_reg_query(
            m, {u"HKCU\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\\QuendoEnB", std::nullopt, false},
            o, e),
        1);
    EXPECT_EQ(e.str(), "ERROR: The system was unable to find the specified registry key or value.\n");
}

}  // namespace
}  // namespace quendo::wincmd

namespace quendo::wincmd {
namespace {

// quendo-wincmd as a user starts it from a shell; its output and exit status.
std::pair<std::string, int> from_shell(const std::string& command_line) {
    // 2>&1 merges the error output into what is read. The result holds the output and WEXITSTATUS
    // of the status pclose returns.
    std::string output;
    FILE* p = ::popen((command_line + " 2>&1").c_str(), "r");
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) output.append(buffer, n);
    const int status = ::pclose(p);
    return {output, WEXITSTATUS(status)};
}

TEST(Emulator, FromAShellItMakesAFreshMachineAndActsByItsFirstArgument) {
    temporary_machine t;
    write_file(t.root() / "a/sub/x.txt", "x");
    fs::create_directories(t.root() / "a/empty");
    // QUENDO_MACHINE names the machine folder for the emulator. The single quotes keep the path
    // whole for the shell.
    const std::string machine =
        "QUENDO_MACHINE='" + t.folder().string() + "' '" + temporary_machine::emulator().string() + "'";
    std::string source = "Z:" + t.root().string() + "/a";
    // The Linux path becomes a Z: path with backslashes; for example, /tmp/x/a gives Z:\tmp\x\a.
    std::replace(source.begin(), source.end(), '/', '\\');
    const auto [copied, copy_status] =
        from_shell(machine + " cmd '/cxcopy /e /y \"" + source + "\" \"C:\\b\\\"'");
    EXPECT_EQ(copy_status, 0) << copied;
    EXPECT_EQ(read_file(t.drive_c() / "b/sub/x.txt"), "x");
    EXPECT_TRUE(fs::is_directory(t.drive_c() / "b/empty"));
    // The environment file appears after the first command, made as the machine is set up.
    EXPECT_TRUE(fs::exists(t.folder() / "environment"));

    const auto [query, query_status] =
        from_shell(machine + " reg 'query \"HKCU\\Software\\VB and VBA Program Settings\"'");
    // The key does not exist on a new machine, so reg exits 1 and its message arrives on the
    // merged output.
    EXPECT_EQ(query_status, 1);
    EXPECT_EQ(query, "ERROR: The system was unable to find the specified registry key or value.\n");
    EXPECT_EQ(from_shell(machine + " cmd /c rd C:\\b /s /q").second, 0);  // several arguments: one line
    EXPECT_FALSE(fs::exists(t.drive_c() / "b"));
    // An unknown first argument exits 1.
    EXPECT_EQ(from_shell(machine + " notepad").second, 1);
}

}  // namespace
}  // namespace quendo::wincmd
