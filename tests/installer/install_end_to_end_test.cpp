// Whole installations on a fresh sandbox machine: real folders, the real emulator's
// xcopy, the registry read back by `reg query`, and shortcuts read back by lnkinfo.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "app/application.h"
#include "tests/fake/recording_platform.h"
#include "tests/sandbox/file_contents.h"
#include "tests/sandbox/temporary_machine.h"

namespace quendo {
namespace {

namespace fs = std::filesystem;
using sandbox::testing::temporary_machine;
using sandbox::testing::working_folder;
using testing::read_file;
using testing::write_file;

const std::string record_key =
    "HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\ZELK_NumBrel\\QuendoCSS";
const std::string installed_folder = "C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSS\\";

// The package of QuendoCSS: its program, a paper, an empty reports folder and a
// nested file.
void make_package(const fs::path& folder) {
    write_file(folder / "QuendoCSS" / "QuendoCSS.exe", "program");
    write_file(folder / "QuendoCSS" / "FormPaper" / "试卷一.qdp", "paper");
    fs::create_directories(folder / "QuendoCSS" / "Report");
    write_file(folder / "QuendoCSS" / "data" / "deep" / "bank.db", "bank");
}

// The standard output and error of a shell command.
std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

std::string single_quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The value of one "Name : value" line of lnkinfo's report.
std::string lnkinfo_field(const std::string& report, const std::string& name) {
    std::smatch m;
    const std::regex line("\\n\\t" + name + "\\s*: ([^\\n]*)");
    return std::regex_search(report, m, line) ? m[1].str() : "(no " + name + ")";
}

// The utility on a fresh temporary machine, started from the temporary "dist" folder,
// driven headless.
struct InstallOnAFreshMachine : ::testing::Test {
    temporary_machine machine;
    sandbox::sandbox_services os = machine.services();
    testing::headless_screen screen;
    forms ui{screen};
    common shared;

    void SetUp() override {
        define_forms(ui, os, shared);
        write_file(machine.dist() / "NumBrel48.ico", "icon");
    }
    void open_install_form() {
        // From the main menu: the start-up step is not under test here.
        ui.start(u"Main");
        ui.show(u"Main");
        ui.click(u"Main", u"Command1", 0);
    }
    void install(int item) {
        ui.choose(u"install", u"Combo1", item);
        ui.click(u"install", u"btn_go");
    }
    form& install_form() { return *ui.find(u"install"); }
    std::vector<int> ticks() {
        std::vector<int> values;
        for (int box = 0; box < 3; ++box) values.push_back(install_form().control(u"Check1", box).value);
        return values;
    }
    fs::path installed() const { return machine.drive_c() / "Program Files/ZELK_NumBrel/Quendo/QuendoCSS"; }
    fs::path desktop() const { return machine.drive_c() / "Documents and Settings/setup/桌面"; }
    std::string icon() const {
        std::string windows = "Z:" + machine.dist().string() + "/NumBrel48.ico";
        std::replace(windows.begin(), windows.end(), '/', '\\');
        return windows;
    }
    std::string reg_query(const std::string& key) const {
        return output_of("QUENDO_MACHINE=" + single_quoted(machine.folder()) + " " +
                         single_quoted(temporary_machine::emulator()) + " reg 'query \"" + key + "\"'");
    }
    std::string lnkinfo(const std::string& link_name) const {
        return output_of("lnkinfo " + single_quoted(desktop() / link_name));
    }
    std::vector<std::string> desktop_files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(desktop())) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(InstallOnAFreshMachine, QuendoCSSIsInstalledWithItsRecordAndShortcutsAndCanBeInstalledAgain) {
    make_package(machine.dist());
    working_folder here(machine.dist());
    open_install_form();
    ASSERT_EQ(install_form().control(u"Combo1").items, std::vector<text>{u"QuendoCSS (简体汉字-高级管理)"});
    install(0);

    EXPECT_EQ(screen.messages, std::vector<text>{u"安装完成"});
    EXPECT_EQ(ticks(), (std::vector<int>{1, 1, 1}));
    // The whole package, the empty folder too, is in place when completion is reported.
    EXPECT_EQ(read_file(installed() / "QuendoCSS.exe"), "program");
    EXPECT_EQ(read_file(installed() / "FormPaper" / "试卷一.qdp"), "paper");
    EXPECT_TRUE(fs::is_directory(installed() / "Report"));
    EXPECT_EQ(read_file(installed() / "data" / "deep" / "bank.db"), "bank");

    const std::string record = reg_query(record_key);
    const std::regex four_values("\\n    path    REG_SZ    " +
                                 std::regex_replace(installed_folder, std::regex("\\\\"), "\\\\") +
                                 "\\n    installed    REG_SZ    [0-9]{10}\\n    organization    REG_SZ    \\n"
                                 "    username    REG_SZ    \\n");
    EXPECT_TRUE(std::regex_search(record, four_values)) << record;

    EXPECT_EQ(desktop_files(),
              (std::vector<std::string>{"QuendoCSS报告.lnk", "QuendoCSS程序.lnk", "QuendoCSS试卷.lnk"}));
    const std::pair<const char*, std::string> shortcuts[] = {
        {"QuendoCSS程序.lnk", installed_folder + "QuendoCSS.exe"},
        {"QuendoCSS试卷.lnk", installed_folder + "FormPaper"},
        {"QuendoCSS报告.lnk", installed_folder + "Report"},
    };
    for (const auto& [link, target] : shortcuts) {
        const std::string report = lnkinfo(link);
        EXPECT_EQ(lnkinfo_field(report, "Local path"), target) << report;
        EXPECT_EQ(lnkinfo_field(report, "Icon location"), icon()) << report;
    }

    // Again, from the same form, with a newer program in the package: it completes
    // without a prompt and overwrites.
    write_file(machine.dist() / "QuendoCSS" / "QuendoCSS.exe", "program, newer");
    install(0);
    EXPECT_EQ(screen.messages, (std::vector<text>{u"安装完成", u"安装完成"}));
    EXPECT_EQ(ticks(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(read_file(installed() / "QuendoCSS.exe"), "program, newer");
    EXPECT_TRUE(std::regex_search(reg_query(record_key), four_values));
    EXPECT_EQ(desktop_files().size(), 3u);
    EXPECT_TRUE(install_form().control(u"btn_quit").enabled);
    EXPECT_FALSE(ui.ended());
}

TEST_F(InstallOnAFreshMachine, AMissingPackageIsRefusedBeforeAnythingIsMade) {
    // The list is built from the working folder, the copy taken from the distribution
    // folder, which lacks the package.
    const fs::path elsewhere = machine.root() / "elsewhere";
    make_package(elsewhere);
    working_folder here(elsewhere);
    open_install_form();
    ASSERT_EQ(install_form().control(u"Combo1").items.size(), 1u);
    install(0);

    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_TRUE(screen.messages[0].starts_with(u"软件包不完整，安装未完成：Z:\\"));
    EXPECT_TRUE(screen.messages[0].ends_with(u"\\dist\\QuendoCSS 不存在"));
    EXPECT_EQ(ticks(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(desktop_files().empty());
    EXPECT_FALSE(fs::exists(installed()));
    EXPECT_EQ(reg_query(record_key).find("path"), std::string::npos);
    EXPECT_TRUE(install_form().control(u"btn_quit").enabled);
    EXPECT_FALSE(install_form().control(u"btn_go").enabled);
}

// The product folder a link to a folder outside: the removal would refuse it, so the
// install makes nothing there, and records nothing.
TEST_F(InstallOnAFreshMachine, AProductFolderThatIsALinkIsRefusedBeforeAnythingIsMade) {
    make_package(machine.dist());
    const fs::path outside = machine.root() / "outside";
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, machine.drive_c() / "Program Files/ZELK_NumBrel");
    working_folder here(machine.dist());
    open_install_form();
    install(0);

    EXPECT_EQ(screen.messages, std::vector<text>{u"安装未完成：" + from_utf8(installed_folder) +
                                                 u"：路径中有链接，不是本软件的安装文件夹"});
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_TRUE(desktop_files().empty());
    EXPECT_EQ(reg_query(record_key).find("path"), std::string::npos);
}

}  // namespace
}  // namespace quendo
