// Package copies that fail on a real sandbox machine: the outcome is reported as a
// failed copy (or the run-time error that stops the run), no shortcut is made, the
// record, written before any folder is made, stays, and completion is never claimed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "installer/installation_check.h"
#include "tests/sandbox/headless_utility.h"

namespace quendo {
namespace {

namespace fs = std::filesystem;
using testing::sandbox_utility;
using testing::write_file;

text copy_failed(int exit_code) {
    return u"软件包复制失败，安装未完成（错误代码 " + decimal(exit_code) + u"）";
}

struct copy_fault {
    const char* what;
    // Done after the edition is chosen, before btn_go.
    std::function<void(const fs::path& package, const fs::path& installed)> make;
    text message;
    bool ends_the_utility = false;
};

const copy_fault copy_faults[] = {
    {"a link to nothing in the package",
     [](const fs::path& package, const fs::path&) {
         fs::create_symlink("nowhere", package / "FormPaper" / "paper2.dat");
     },
     copy_failed(4)},
    {"a link to itself in the package",
     [](const fs::path& package, const fs::path&) { fs::create_symlink("loop.dat", package / "loop.dat"); },
     copy_failed(4)},
    {"a pipe in the package, which would block a reader",
     [](const fs::path& package, const fs::path&) {
         ASSERT_EQ(::mkfifo((package / "Report" / "pipe").c_str(), 0644), 0);
     },
     copy_failed(4)},
    {"a file where a package folder goes",
     [](const fs::path&, const fs::path& installed) { write_file(installed / "FormPaper"); }, copy_failed(5)},
    {"a folder where a package file goes",
     [](const fs::path&, const fs::path& installed) {
         fs::create_directories(installed / "QuendoCSS.exe" / "x");
     },
     copy_failed(5)},
    // A folder cannot be made: the run stops with the platform's error before the copy.
    {"a file where the product folder goes",
     [](const fs::path&, const fs::path& installed) { write_file(installed.parent_path()); },
     u"实时错误 '75':\r\n\r\n路径/文件访问错误", true},
    {"a file where the installation folder goes",
     [](const fs::path&, const fs::path& installed) { write_file(installed); },
     u"实时错误 '75':\r\n\r\n路径/文件访问错误", true},
};

TEST(CopyFaults, AFailedCopyIsReportedWithoutShortcutsAndKeepsTheRecord) {
    for (const auto& fault : copy_faults) {
        SCOPED_TRACE(fault.what);
        sandbox_utility u{"QuendoCSS"};
        u.choose_to_install(u"QuendoCSS");
        fault.make(u.t.dist() / "QuendoCSS", u.product() / "QuendoCSS");
        u.ui.click(u"install", u"btn_go");

        EXPECT_EQ(u.screen.messages, std::vector<text>{fault.message});
        EXPECT_TRUE(u.quendo_shortcuts().empty());
        const auto record = u.os.settings_read_all(text(settings_application), u"QuendoCSS");
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->at(0), (settings_pairs::value_type{
                                     u"path", u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\"}));
        if (!fault.ends_the_utility) {
            EXPECT_EQ(u.ui.find(u"install")->control(u"Check1", 2).value, 0);
            EXPECT_TRUE(u.ui.find(u"install")->control(u"btn_quit").enabled);
        } else {
            EXPECT_TRUE(u.ui.ended());
        }
    }
}

// What did not arrive is found by looking at the installed folder, not in xcopy's words:
// the log names each file and, where it can tell, why; the window keeps its message. A
// file another program holds (on the sandbox machine: a lock on it) is a copy failure of
// its own, files in use.
bool noted(const testing::headless_screen& screen, const text& step, const text& outcome) {
    return std::find(screen.notes.begin(), screen.notes.end(), std::pair<text, text>{step, outcome}) !=
           screen.notes.end();
}

TEST(CopyFaults, AFailedCopyLogsTheFilesThatDidNotArriveAndWhy) {
    const text installed = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";
    {
        SCOPED_TRACE("a folder in a file's way");
        sandbox_utility u{"QuendoCSS"};
        u.choose_to_install(u"QuendoCSS");
        fs::create_directories(u.product() / "QuendoCSS" / "QuendoCSS.exe" / "x");
        u.ui.click(u"install", u"btn_go");
        EXPECT_EQ(u.screen.messages, std::vector<text>{copy_failed(5)});
        EXPECT_TRUE(noted(u.screen, u"file " + installed + u"QuendoCSS.exe",
                          u"not copied: missing; a folder is in its way"));
        // The files xcopy did not reach after it, as they are.
        EXPECT_TRUE(noted(u.screen, u"file " + installed + u"FormPaper\\paper1.dat", u"not copied: missing"));
    }
    {
        SCOPED_TRACE("a repair while the edition's program runs");
        sandbox_utility u{"QuendoCSS"};
        u.install(u"QuendoCSS");
        write_file(u.t.dist() / "QuendoCSS" / "QuendoCSS.exe", "a newer program");
        const int held = ::open((u.product() / "QuendoCSS" / "QuendoCSS.exe").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_SH), 0);
        u.screen.messages.clear();
        u.choose_to_install(u"QuendoCSS");
        u.ui.click(u"install", u"btn_go");
        ::close(held);
        EXPECT_EQ(u.screen.messages, std::vector<text>{copy_failed(5)});
        EXPECT_TRUE(noted(u.screen, u"file " + installed + u"QuendoCSS.exe",
                          u"not copied: another size; in use: another program holds it open (close the exam "
                          u"programs on the PC)"));
    }
}

// On the real emulator: xcopy ends with 1 for a package without files, which installs.
TEST(CopyFaults, AnEmptyPackageInstalls) {
    sandbox_utility u{"QuendoCSS"};
    fs::create_directories(u.t.dist() / "QuendoEnB" / "empty folder");
    u.choose_to_install(u"QuendoEnB");
    u.ui.click(u"install", u"btn_go");
    EXPECT_EQ(u.screen.messages, std::vector<text>{u"安装完成"});
    EXPECT_TRUE(fs::is_directory(u.product() / "QuendoEnB" / "empty folder"));
}

// Package paths that differ only in letter case land on one path on Windows, whether the
// names differ in the file's own name or in a folder's above it (Windows holds `Sub\` and
// `SUB\` as one folder): every file of them is listed as not copied, and /verify finds
// each missing. Found: "安装完成", one file's contents lost, and /verify complete.
struct paths_alike {
    const char* what;
    std::vector<std::string> files;  // in the package, with their own contents
    std::vector<text> listed;        // the files the message names, as in the package
};

const paths_alike alike[] = {
    {"two files of one folder", {"Readme.txt", "README.txt"}, {u"README.txt", u"Readme.txt"}},
    {"a file of one name in two folders", {"Sub/x.txt", "SUB/x.txt"}, {u"SUB\\x.txt", u"Sub\\x.txt"}},
    {"folders alike at two levels", {"A/b/x.txt", "a/B/x.txt"}, {u"A\\b\\x.txt", u"a\\B\\x.txt"}},
    {"a file and a folder of one name", {"Doc", "DOC/x.txt"}, {u"Doc"}},
};

TEST(CopyFaults, FilesWhosePathsDifferOnlyInCaseAreListedAsNotCopied) {
    for (const auto& c : alike) {
        SCOPED_TRACE(c.what);
        sandbox_utility u{"QuendoCSS"};
        for (const auto& file : c.files) write_file(u.t.dist() / "QuendoCSS" / file, file);
        u.choose_to_install(u"QuendoCSS");
        u.ui.click(u"install", u"btn_go");
        ASSERT_EQ(u.screen.messages.size(), 1u);
        const text& message = u.screen.messages[0];
        if (c.listed.size() > 1) {
            text expected = u"软件包复制失败，安装未完成：以下文件未能复制：";
            for (const auto& file : c.listed) expected += u"\r\nQuendoCSS\\" + file;
            EXPECT_EQ(message, expected);
        } else {
            // A file where the package has a folder of its name: the copy itself fails.
            EXPECT_NE(message, u"安装完成");
        }
        EXPECT_TRUE(u.quendo_shortcuts().empty());
        const auto verification = verify_edition(u.os, u"QuendoCSS");
        EXPECT_EQ(verification.outcome, run_outcome::incomplete);
        for (const auto& file : c.listed) {
            const text path = u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\" + file;
            const auto& problems = verification.folders.at(0).problems;
            EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const auto& p) {
                return p.what == u"missing" && p.path == path;
            })) << to_utf8(path);
        }
    }
}

// Linux lets an installation folder hold names that differ only in case (made there by
// hand): the copy writes each file under its very name, and the check looks at that one,
// whichever the folder lists first.
TEST(CopyFaults, AReinstallOverNamesInTwoCasesChecksTheVeryName) {
    sandbox_utility u{"QuendoCSS"};
    for (int n = 0; n < 20; ++n) {
        const std::string name = "part" + std::to_string(n) + ".dat";
        write_file(u.t.dist() / "QuendoCSS" / name, "12345");
        write_file(u.product() / "QuendoCSS" / name, "old");
        write_file(u.product() / "QuendoCSS" / ("PART" + std::to_string(n) + ".DAT"), "1");
    }
    u.choose_to_install(u"QuendoCSS");
    u.ui.click(u"install", u"btn_go");
    EXPECT_EQ(u.screen.messages, std::vector<text>{u"安装完成"});
}

}  // namespace
}  // namespace quendo
