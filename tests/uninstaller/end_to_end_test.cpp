// Whole installs and removals on a fresh sandbox machine: real folders, the real command
// emulator, the real registry.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "model/install_record.h"
#include "tests/sandbox/headless_utility.h"
#include "tests/uninstaller/uninstall_fixture.h"

namespace quendo {
namespace {

namespace fs = std::filesystem;
using testing::everything;
using testing::sandbox_utility;
using testing::write_file;

// Two editions are installed through the real install path into a sandbox. Removing one leaves the
// other's folder, shortcuts, record and start-menu link. Removing everything clears the product
// folder, the start-menu group, the exreg folder and the settings key, while the Common Files
// folder stays.
TEST(EndToEnd, InstallTwoRemoveOneThenEverything) {
    sandbox_utility u{"QuendoCSB", "QuendoEnS"};
    u.install(u"QuendoCSB");
    u.install(u"QuendoEnS");
    ASSERT_TRUE(fs::exists(u.product() / "QuendoCSB" / "QuendoCSB.exe"));
    ASSERT_TRUE(fs::exists(u.desktop() / "QuendoEnS报告.lnk"));
    // What no install makes but the removals take where present.
    write_file(u.start_menu_group() / "QuendoCSB.lnk");
    write_file(u.start_menu_group() / "QuendoEnS.lnk");
    write_file(u.t.drive_c() / "Program Files" / "Common Files" / "exreg" / "reg.dat");

    u.open_uninstall();
    // Recorded editions in walk order, then the remove-everything entry last.
    ASSERT_EQ(u.listed(), (std::vector<text>{u"QuendoCSB", u"QuendoEnS", everything}));
    u.remove(0);
    EXPECT_EQ(u.screen.messages.back(), u"         QuendoCSB已经卸载");
    EXPECT_FALSE(fs::exists(u.product() / "QuendoCSB"));
    EXPECT_FALSE(fs::exists(u.desktop() / "QuendoCSB程序.lnk"));
    EXPECT_FALSE(u.recorded(u"QuendoCSB"));
    EXPECT_FALSE(fs::exists(u.start_menu_group() / "QuendoCSB.lnk"));
    EXPECT_TRUE(fs::exists(u.start_menu_group() / "QuendoEnS.lnk"));
    // The other edition's folder keeps its contents, down to the file in its Report folder.
    EXPECT_TRUE(fs::exists(u.product() / "QuendoEnS" / "Report" / "empty"));
    for (const char* shortcut : {"QuendoEnS程序.lnk", "QuendoEnS试卷.lnk", "QuendoEnS报告.lnk"})
        EXPECT_TRUE(fs::exists(u.desktop() / shortcut)) << shortcut;
    EXPECT_TRUE(u.recorded(u"QuendoEnS"));
    EXPECT_EQ(u.listed(), (std::vector<text>{u"QuendoEnS", everything}));

    // With one edition left, item 1 is the remove-everything entry.
    u.remove(1);
    EXPECT_EQ(u.screen.messages.back(), u"     已清除原有Quendo系统设置");
    EXPECT_FALSE(fs::exists(u.product()));
    EXPECT_TRUE(u.quendo_shortcuts().empty());
    EXPECT_FALSE(fs::exists(u.start_menu_group()));
    EXPECT_FALSE(fs::exists(u.t.drive_c() / "Program Files" / "Common Files" / "exreg"));
    EXPECT_TRUE(fs::exists(u.t.drive_c() / "Program Files" / "Common Files"));
    EXPECT_EQ(u.listed(), std::vector<text>{everything});
    // The Software key can still be queried, and its output no longer holds the application's key
    // name.
    const auto [found, output] = u.reg_query("\"HKCU\\Software\" /s");
    EXPECT_EQ(found, 0) << output;
    EXPECT_EQ(output.find("ZELK_NumBrel"), std::string::npos) << output;
    // A non-zero result means the application's settings key itself no longer exists.
    EXPECT_NE(u.reg_query("\"HKCU\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\"").first, 0);
    // The utility keeps running after both removals.
    EXPECT_FALSE(u.ui.ended());
}

// Two records point at C:\Data, one directly and one through .. segments that climb out of the
// product folder. Both are refused and the data stays, yet both records go and no command ever
// names Data.
TEST(EndToEnd, ARecordedFolderOutsideTheProductIsLeftAlone) {
    sandbox_utility u{"QuendoCTS"};
    u.install(u"QuendoCTS");
    write_file(u.t.drive_c() / "Data" / "keep.txt", "kept");
    const text app(settings_application);
    // Writes under the application name the utility reads its records from.
    u.os.settings_save(app, u"QuendoCSM", u"path", u"C:\\Data\\");
    u.os.settings_save(app, u"QuendoEnB", u"path",
                       u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\..\\..\\..\\Data\\");

    u.open_uninstall();
    ASSERT_EQ(u.listed(), (std::vector<text>{u"QuendoCSM", u"QuendoCTS", u"QuendoEnB", everything}));
    u.remove(0);
    EXPECT_EQ(u.screen.messages.back(),
              u"         QuendoCSM已经卸载\r\n"
              u"未删除文件夹 C:\\Data\\：不是本软件的安装文件夹");
    EXPECT_TRUE(fs::exists(u.t.drive_c() / "Data" / "keep.txt"));
    EXPECT_FALSE(u.recorded(u"QuendoCSM"));

    // The everything removal names what it would not touch, as the one-edition removal does.
    u.remove(2);
    EXPECT_EQ(u.screen.messages.back(),
              u"     未能完全清除，以下文件夹未删除：\r\n"
              u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\..\\..\\..\\Data\\：不是本软件的安装文件夹");
    EXPECT_TRUE(fs::exists(u.t.drive_c() / "Data" / "keep.txt"));
    EXPECT_FALSE(fs::exists(u.product()));
    const std::string commands = u.commands_log();
    EXPECT_EQ(commands.find("Data"), std::string::npos) << commands;
}

// The link is made at the edition folder in one pass and at the product folder above it in the
// other. Either way the removal names the edition folder as having a link, leaves both the link
// and its target's files, and runs no rd.
TEST(EndToEnd, AnEditionFolderWithALinkAtAnyLevelNeverHasItsTargetTouched) {
    for (const std::string level : {"edition", "product"}) {
        sandbox_utility u{"QuendoCTS"};
        u.install(u"QuendoCTS");
        // The folder, or the product folder above it, turned into a link to the user's files.
        const fs::path linked = level == "edition" ? u.product() / "QuendoCTS" : u.product();
        const fs::path target = u.t.root() / "user files";
        // Moves the installed folder to target and puts a directory link in its place, so the path
        // through the product folder still reaches the same files.
        fs::rename(linked, target);
        fs::create_directory_symlink(target, linked);
        u.open_uninstall();
        u.remove(0);
        EXPECT_EQ(u.screen.messages.back(),
                  u"         QuendoCTS已经卸载\r\n未删除文件夹 "
                  u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCTS\\"
                  u"：路径中有链接，不是本软件的安装文件夹")
            << level;
        EXPECT_TRUE(fs::is_symlink(linked)) << level;
        // The target still holds the installed files.
        EXPECT_FALSE(fs::is_empty(target)) << level;
        EXPECT_EQ(u.commands_log().find(" rd "), std::string::npos) << level;
    }
}

}  // namespace
}  // namespace quendo
