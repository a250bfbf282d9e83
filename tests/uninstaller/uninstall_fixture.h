// The utility on the recording fake with editions installed, the uninstall form open.
#pragma once

#include <algorithm>

#include "tests/fake/utility_under_test.h"

namespace quendo::testing {

inline const text program_files = u"C:\\Program Files";
inline const text product_folder = u"C:\\Program Files\\ZELK_NumBrel\\Quendo";
inline const text start_menu = u"C:\\Documents and Settings\\All Users\\「开始」菜单\\程序\\Pirlash";

// The uninstall form's last entry, and the everything removal's closing lines.
inline const text everything = u"卸载所有Quendo软件并清除其系统设置";
inline const text cleared = u"     已清除原有Quendo系统设置";
inline const text not_cleared = u"     未能完全清除，以下文件夹仍然存在：";

// The quoted folder of an rd command line.
inline text folder_of_removal(const text& command) {
    const auto open = command.find(u" rd \"") + 4;
    return command.substr(open + 1, command.find(u'"', open + 1) - open - 1);
}

// Erases the folder with everything in it from the fake.
inline void erase_tree(recording_platform& os, text folder) {
    while (!folder.empty() && folder.back() == u'\\') folder.pop_back();
    const auto beneath = [&](const text& path) {
        return equal_ignoring_case(path, folder) ||
               (path.size() > folder.size() && path[folder.size()] == u'\\' &&
                equal_ignoring_case(path.substr(0, folder.size()), folder));
    };
    std::erase_if(os.folders, beneath);
    std::erase_if(os.files, beneath);
}

struct uninstall_fixture {
    utility_under_test u;

    uninstall_fixture() {
        u.os.files.insert(u"C:\\WINDOWS\\system32\\comdlg32._ocx");
        u.os.folders.insert(u"C:\\Program Files\\ZELK_NumBrel");
        u.os.folders.insert(product_folder);
    }

    // An installation as the install side leaves it: folder, record, desktop shortcuts.
    text install(const text& code) {
        const text folder = product_folder + u"\\" + code;
        u.os.folders.insert(folder);
        u.os.files.insert(folder + u"\\" + code + u".exe");
        record(code, u"path", folder + u"\\");
        record(code, u"installed", u"2612130845");
        desktop_shortcut(code + u"程序.lnk");
        if (code.back() != u'B') {
            desktop_shortcut(code + u"试卷.lnk");
            desktop_shortcut(code + u"报告.lnk");
        }
        return folder + u"\\";
    }
    void record(const text& code, const text& key, const text& value) {
        u.os.settings.push_back({u"ZELK_NumBrel", code, key, value});
    }
    void desktop_shortcut(const text& name) { u.os.files.insert(u.os.desktop + u"\\" + name); }
    // The keys of the edition's record, in the store's order.
    std::vector<text> keys_of(const text& code) {
        std::vector<text> keys;
        for (const setting& s : u.os.settings)
            if (s.section == code) keys.push_back(s.key);
        return keys;
    }
    bool has_record(const text& code) {
        return std::any_of(u.os.settings.begin(), u.os.settings.end(),
                           [&](const setting& s) { return s.section == code; });
    }

    // Every removal command takes its folder away when it ends; an rd without /s only
    // an empty one.
    void removals_succeed() {
        u.os.on_wait = [this](const text& command) {
            const text folder = folder_of_removal(command);
            const auto contents = u.os.folder_contents(folder);
            if (command.ends_with(u" /s /q") || (contents && contents->empty())) erase_tree(u.os, folder);
        };
    }

    // Starts the utility and opens the uninstall form from the main menu.
    void open() {
        u.start();
        u.ui.click(u"Main", u"Command1", 1);
        u.os.calls.clear();
        u.os.commands.clear();
    }

    form& uninstall() { return *u.ui.find(u"uninstall"); }
    control_state& control(text_view name) { return uninstall().control(name); }
    std::vector<text> listed() { return control(u"Combo1").items; }
    void choose(int item) { u.ui.choose(u"uninstall", u"Combo1", item); }
    void go() { u.ui.click(u"uninstall", u"btn_go"); }
    // Chooses the remove-everything entry, the last one, and runs.
    void remove_everything() {
        choose(static_cast<int>(listed().size()) - 1);
        go();
    }
};

}  // namespace quendo::testing
