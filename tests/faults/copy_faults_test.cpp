// Package copies that fail on a real sandbox machine: the outcome is reported as a
// failed copy (or the run-time error that stops the run), no shortcut is made, the
// record, written before any folder is made, stays, and completion is never claimed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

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

// On the real emulator: xcopy ends with 1 for a package without files, which installs;
// two files whose names differ only in case land on one name, and both are listed.
TEST(CopyFaults, AnEmptyPackageInstallsAndNamesDifferingOnlyInCaseAreListed) {
    {
        sandbox_utility u{"QuendoCSS"};
        fs::create_directories(u.t.dist() / "QuendoEnB" / "empty folder");
        u.choose_to_install(u"QuendoEnB");
        u.ui.click(u"install", u"btn_go");
        EXPECT_EQ(u.screen.messages, std::vector<text>{u"安装完成"});
        EXPECT_TRUE(fs::is_directory(u.product() / "QuendoEnB" / "empty folder"));
    }
    {
        sandbox_utility u{"QuendoCSS"};
        write_file(u.t.dist() / "QuendoCSS" / "Readme.txt");
        write_file(u.t.dist() / "QuendoCSS" / "README.txt");
        u.choose_to_install(u"QuendoCSS");
        u.ui.click(u"install", u"btn_go");
        EXPECT_EQ(u.screen.messages, std::vector<text>{u"软件包复制失败，安装未完成：以下文件未能复制：\r\n"
                                                       u"QuendoCSS\\README.txt\r\nQuendoCSS\\Readme.txt"});
        EXPECT_TRUE(u.quendo_shortcuts().empty());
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
