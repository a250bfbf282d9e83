// The whole utility, driven headless, on a fresh sandbox machine in a temporary folder:
// started from the distribution folder, which is its working folder, with real folders,
// the real command emulator and the real registry.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/application.h"
#include "model/install_record.h"
#include "tests/fake/recording_platform.h"
#include "tests/sandbox/file_contents.h"
#include "tests/sandbox/temporary_machine.h"

namespace quendo::testing {

struct sandbox_utility {
    sandbox::testing::temporary_machine t;
    sandbox::sandbox_services os{t.services()};
    headless_screen screen;
    forms ui{screen};
    common shared;
    std::filesystem::path started_in = std::filesystem::current_path();

    // Packages in the distribution folder: a program, a paper, an empty folder.
    explicit sandbox_utility(std::initializer_list<const char*> packages) {
        namespace fs = std::filesystem;
        for (const std::string code : packages) {
            write_file(t.dist() / code / (code + ".exe"));
            write_file(t.dist() / code / "FormPaper" / "paper1.dat");
            write_file(t.dist() / code / "Report" / "empty" / ".keep");
            fs::create_directories(t.dist() / code / "Report" / "empty folder");
        }
        write_file(t.dist() / "comdlg32" / "comdlg32.ocx");
        write_file(t.dist() / "NumBrel48.ico");
        fs::current_path(t.dist());
        define_forms(ui, os, shared);
        ui.start(startup_form_name);
    }
    ~sandbox_utility() { std::filesystem::current_path(started_in); }
    sandbox_utility(const sandbox_utility&) = delete;
    sandbox_utility& operator=(const sandbox_utility&) = delete;

    // From the main menu: opens the install form and chooses the entry of `code`.
    void choose_to_install(text_view code) {
        ui.click(u"Main", u"Command1", 0);
        const auto& items = ui.find(u"install")->control(u"Combo1").items;
        const auto item =
            std::find_if(items.begin(), items.end(), [&](const text& i) { return i.starts_with(code); });
        ASSERT_NE(item, items.end());
        ui.choose(u"install", u"Combo1", static_cast<int>(item - items.begin()));
    }
    // Installs `code` and goes back to the main menu.
    void install(text_view code) {
        choose_to_install(code);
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

    std::filesystem::path product() const {
        return t.drive_c() / "Program Files" / "ZELK_NumBrel" / "Quendo";
    }
    std::filesystem::path desktop() const {
        return t.drive_c() / "Documents and Settings" / "setup" / "桌面";
    }
    std::filesystem::path start_menu_group() const {
        return t.drive_c() / "Documents and Settings" / "All Users" / "「开始」菜单" / "程序" / "Pirlash";
    }
    bool recorded(const text& code) {
        return os.settings_read_all(text(settings_application), code).has_value();
    }
    // What `reg query` prints on this machine, with its exit code.
    std::pair<int, std::string> reg_query(const std::string& arguments) const {
        const std::string command = "QUENDO_MACHINE='" + t.folder().string() + "' '" +
                                    sandbox::testing::temporary_machine::emulator().string() +
                                    "' reg 'query " + arguments + "' 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[512];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        const int status = ::pclose(pipe);
        return {WEXITSTATUS(status), output};
    }
    std::vector<std::filesystem::path> quendo_shortcuts() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(desktop()))
            if (entry.path().filename().string().starts_with("Quendo")) found.push_back(entry.path());
        return found;
    }
    // The commands the machine started, one a line.
    std::string commands_log() const {
        std::ifstream log(t.folder() / "commands.log");
        return {std::istreambuf_iterator<char>(log), {}};
    }
};

}  // namespace quendo::testing
