#include "uninstaller/everything_removal.h"

#include <algorithm>

#include "model/editions.h"
#include "model/install_record.h"
#include "model/recorded_folder_check.h"
#include "uninstaller/removal_texts.h"

namespace quendo {

namespace {

// The folders the run sets out to remove and the removal commands it started for them.
class folder_removals {
public:
    explicit folder_removals(services& os) : os_(os) {}

    // The folder counts as one to see gone even when its command cannot be started.
    void start(const text& folder) {
        if (std::find(folders_.begin(), folders_.end(), folder) != folders_.end()) return;
        folders_.push_back(folder);
        running_.push_back(os_.run_hidden(removal_command(os_, folder)));
    }

    void wait_for_running(forms& ui) {
        for (const auto& removal : running_) ui.wait_for(*removal);
        running_.clear();
    }

    void wait_for_running_continuing(forms& ui) {
        for (const auto& removal : running_) continue_on_error([&] { ui.wait_for(*removal); });
        running_.clear();
    }

    // The folders that still exist; one that cannot be looked at is not proven gone.
    std::vector<text> remaining_continuing() {
        std::vector<text> remaining;
        for (const auto& folder : folders_) {
            bool gone = false;
            continue_on_error([&] { gone = !os_.path_exists(folder); });
            if (!gone) remaining.push_back(folder);
        }
        return remaining;
    }

private:
    services& os_;
    std::vector<text> folders_;
    std::vector<std::unique_ptr<process>> running_;
};

// "Quendo*.lnk", names compared without regard to case as on Windows.
bool is_suite_shortcut(const folder_entry& entry) {
    const text_view name = entry.name;
    return !entry.is_folder && name.size() >= 10 && equal_ignoring_case(name.substr(0, 6), u"Quendo") &&
           equal_ignoring_case(name.substr(name.size() - 4), u".lnk");
}

// The settings sections of the editions still in the store; one that cannot be read
// is not proven gone.
std::vector<text> remaining_sections_continuing(services& os) {
    std::vector<text> remaining;
    for (const text& code : uninstall_walk()) {
        bool gone = false;
        continue_on_error([&] { gone = !os.settings_read_all(text(settings_application), code); });
        if (!gone) remaining.push_back(text(settings_application) + u"\\" + code);
    }
    return remaining;
}

// The suite's shortcuts still on the desktop; a desktop that cannot be read is not
// proven free of them.
std::vector<text> remaining_shortcuts_continuing(services& os, const text& desktop) {
    std::vector<text> remaining{desktop + u"\\Quendo*.lnk"};
    continue_on_error([&] {
        const auto entries = os.folder_contents(desktop).value_or(std::vector<folder_entry>{});
        remaining.clear();
        for (const auto& entry : entries)
            if (is_suite_shortcut(entry)) remaining.push_back(desktop + u"\\" + entry.name);
        std::sort(remaining.begin(), remaining.end());
    });
    return remaining;
}

// `heading` followed by the items one a line; nothing when there is no item.
text listed(text_view heading, const std::vector<text>& items) {
    if (items.empty()) return {};
    text lines(heading);
    for (const auto& item : items) lines += text(line_break) + item;
    return lines;
}

}  // namespace

run_result remove_everything(forms& ui, services& os, common& shared, long listed_editions) {
    folder_removals removals(os);
    // Editions recorded under another Program Files folder than the variable names go too.
    for (long row = 0; row < listed_editions; ++row) {
        const text& folder = shared.edition_rows(row, 1);
        if (is_removable_installation_folder(folder, shared.edition_rows(row, 0))) removals.start(folder);
    }
    // The product folder holds the usual edition folders: two removals never walk the
    // same tree at once.
    removals.wait_for_running(ui);

    const text program_files = os.env_value(u"ProgramFiles");
    // The product's parent folder, spelt as this removal has always written it (names
    // compare without case).
    const text product_parent = program_files + u"\\ZELK_Numbrel\\";
    removals.start(product_parent + u"Quendo\\");
    const auto shell = os.create_shell_object();
    const text desktop = shell->desktop_folder();

    // From here on a failing step is skipped and the next one runs. No shortcut matching
    // is the usual case, and no error for the run.
    continue_on_error([&] { os.delete_matching(desktop + u"\\Quendo*.lnk"); });
    continue_on_error([&] { removals.start(start_menu_group(os)); });
    continue_on_error([&] {
        if (const auto group = shell_start_menu_group(os, *shell)) removals.start(*group);
    });
    continue_on_error([&] { os.settings_delete(text(settings_application)); });
    const text base = program_files.empty() ? text(u"C:\\") : program_files + u"\\";
    continue_on_error([&] { removals.start(base + u"Common Files\\exreg\\"); });
    continue_on_error([&] { removals.start(base + u"Common Files\\tempex\\"); });
    removals.wait_for_running_continuing(ui);
    // The product's parent goes too, but only when nothing else is left in it.
    continue_on_error([&] {
        ui.wait_for(*os.run_hidden(empty_folder_removal_command(os, product_parent)));
    });

    // What the run set out to remove, read back.
    text message;
    for (const text& part : {listed(u"     未能完全清除，以下文件夹仍然存在：", removals.remaining_continuing()),
                             listed(u"     未能完全清除，以下设置仍然存在：", remaining_sections_continuing(os)),
                             listed(u"     未能完全清除，以下快捷方式仍然存在：",
                                    remaining_shortcuts_continuing(os, desktop))})
        if (!part.empty()) message += (message.empty() ? text() : text(line_break)) + part;
    if (message.empty()) return {run_outcome::done, text(everything_removed_message)};
    return {run_outcome::removal_incomplete, message};
}

}  // namespace quendo
