// Whole installs and removals on a fresh sandbox machine: real folders, the real command
// emulator, the real registry.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "app/application.h"
#include "model/install_record.h"
#include "tests/fake/recording_platform.h"
#include "tests/sandbox/temporary_machine.h"

namespace quendo {
namespace {

namespace fs = std::filesystem;
using sandbox::testing::temporary_machine;

const text everything = u"卸载所有Quendo软件并清除其系统设置";

void write_file(const fs::path& file, const std::string& content = "x") {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << content;
}

// The utility started from the distribution folder of a fresh machine, driven headless.
struct sandbox_utility {
    temporary_machine t;
    sandbox::machine_services os{t.services()};
    testing::headless_screen screen;
    forms ui{screen};
    common shared;
    fs::path started_in = fs::current_path();

    // Packages in the distribution folder, which is the working folder, as when the
    // utility is started from it.
    explicit sandbox_utility(std::initializer_list<const char*> packages) {
        for (const std::string code : packages) {
            write_file(t.dist() / code / (code + ".exe"));
            write_file(t.dist() / code / "FormPaper" / "paper1.dat");
            write_file(t.dist() / code / "Report" / "empty" / ".keep");
        }
        write_file(t.dist() / "comdlg32" / "comdlg32.ocx");
        write_file(t.dist() / "NumBrel48.ico");
        fs::current_path(t.dist());
        define_forms(ui, os, shared);
        ui.start(startup_form_name);
    }
    ~sandbox_utility() { fs::current_path(started_in); }

    void install(text_view code) {
        ui.click(u"Main", u"Command1", 0);
        const auto& items = ui.find(u"install")->control(u"Combo1").items;
        const auto item = std::find_if(items.begin(), items.end(),
                                       [&](const text& i) { return i.starts_with(code); });
        ASSERT_NE(item, items.end());
        ui.choose(u"install", u"Combo1", static_cast<int>(item - items.begin()));
        ui.click(u"install", u"btn_go");
        ASSERT_EQ(screen.messages.back(), u"安装完成");
        ui.click(u"install", u"btn_quit");
    }
    void open_uninstall() { ui.click(u"Main", u"Command1", 1); }
    std::vector<text> listed() { return ui.find(u"uninstall")->control(u"Combo1").items; }
    void remove(int item) {
        ui.choose(u"uninstall", u"Combo1", item);
        ui.click(u"uninstall", u"btn_go");
    }

    fs::path product() const { return t.drive_c() / "Program Files" / "ZELK_NumBrel" / "Quendo"; }
    fs::path desktop() const { return t.drive_c() / "Documents and Settings" / "setup" / "桌面"; }
    fs::path start_menu_group() const {
        return t.drive_c() / "Documents and Settings" / "All Users" / "「开始」菜单" / "程序" / "Pirlash";
    }
    bool recorded(const text& code) {
        return os.settings_read_all(text(settings_application), code).has_value();
    }
    // What `reg query` prints on this machine, with its exit code.
    std::pair<int, std::string> reg_query(const std::string& arguments) const {
        const std::string command = "QUENDO_MACHINE='" + t.folder().string() + "' '" +
                                    temporary_machine::emulator().string() + "' reg 'query " +
                                    arguments + "' 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[512];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        const int status = ::pclose(pipe);
        return {WEXITSTATUS(status), output};
    }
    std::vector<fs::path> quendo_shortcuts() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(desktop()))
            if (entry.path().filename().string().starts_with("Quendo")) found.push_back(entry.path());
        return found;
    }
};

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
    ASSERT_EQ(u.listed(), (std::vector<text>{u"QuendoCSB", u"QuendoEnS", everything}));
    u.remove(0);
    EXPECT_EQ(u.screen.messages.back(), u"         QuendoCSB已经卸载");
    EXPECT_FALSE(fs::exists(u.product() / "QuendoCSB"));
    EXPECT_FALSE(fs::exists(u.desktop() / "QuendoCSB程序.lnk"));
    EXPECT_FALSE(u.recorded(u"QuendoCSB"));
    EXPECT_FALSE(fs::exists(u.start_menu_group() / "QuendoCSB.lnk"));
    EXPECT_TRUE(fs::exists(u.start_menu_group() / "QuendoEnS.lnk"));
    EXPECT_TRUE(fs::exists(u.product() / "QuendoEnS" / "Report" / "empty"));
    for (const char* shortcut : {"QuendoEnS程序.lnk", "QuendoEnS试卷.lnk", "QuendoEnS报告.lnk"})
        EXPECT_TRUE(fs::exists(u.desktop() / shortcut)) << shortcut;
    EXPECT_TRUE(u.recorded(u"QuendoEnS"));
    EXPECT_EQ(u.listed(), (std::vector<text>{u"QuendoEnS", everything}));

    u.remove(1);
    EXPECT_EQ(u.screen.messages.back(), u"     已清除原有Quendo系统设置");
    EXPECT_FALSE(fs::exists(u.product()));
    EXPECT_TRUE(u.quendo_shortcuts().empty());
    EXPECT_FALSE(fs::exists(u.start_menu_group()));
    EXPECT_FALSE(fs::exists(u.t.drive_c() / "Program Files" / "Common Files" / "exreg"));
    EXPECT_TRUE(fs::exists(u.t.drive_c() / "Program Files" / "Common Files"));
    EXPECT_EQ(u.listed(), std::vector<text>{everything});
    const auto [found, output] = u.reg_query("\"HKCU\\Software\" /s");
    EXPECT_EQ(found, 0) << output;
    EXPECT_EQ(output.find("ZELK_NumBrel"), std::string::npos) << output;
    EXPECT_NE(u.reg_query("\"HKCU\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\"").first, 0);
    EXPECT_FALSE(u.ui.ended());
}

TEST(EndToEnd, ARecordedFolderOutsideTheProductIsLeftAlone) {
    sandbox_utility u{"QuendoCTS"};
    u.install(u"QuendoCTS");
    write_file(u.t.drive_c() / "Data" / "keep.txt", "kept");
    const text app(settings_application);
    u.os.settings_save(app, u"QuendoCSM", u"path", u"C:\\Data\\");
    u.os.settings_save(app, u"QuendoEnB", u"path",
                       u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\..\\..\\..\\Data\\");

    u.open_uninstall();
    ASSERT_EQ(u.listed(), (std::vector<text>{u"QuendoCSM", u"QuendoCTS", u"QuendoEnB", everything}));
    u.remove(0);
    EXPECT_EQ(u.screen.messages.back(), u"         QuendoCSM已经卸载\r\n"
                                        u"未删除文件夹 C:\\Data\\：不是本软件的安装文件夹");
    EXPECT_TRUE(fs::exists(u.t.drive_c() / "Data" / "keep.txt"));
    EXPECT_FALSE(u.recorded(u"QuendoCSM"));

    u.remove(2);
    EXPECT_EQ(u.screen.messages.back(), u"     已清除原有Quendo系统设置");
    EXPECT_TRUE(fs::exists(u.t.drive_c() / "Data" / "keep.txt"));
    EXPECT_FALSE(fs::exists(u.product()));
    std::ifstream log(u.t.folder() / "commands.log");
    const std::string commands(std::istreambuf_iterator<char>(log), {});
    EXPECT_EQ(commands.find("Data"), std::string::npos) << commands;
}

}  // namespace
}  // namespace quendo
