#include "uninstaller/everything_removal.h"

#include <algorithm>

#include "model/install_record.h"
#include "uninstaller/recorded_folder_check.h"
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

}  // namespace

text remove_everything(forms& ui, services& os, common& shared, long listed_editions) {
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
    removals.start(program_files + u"\\ZELK_Numbrel\\Quendo\\");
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

    const auto remaining = removals.remaining_continuing();
    if (remaining.empty()) return u"     已清除原有Quendo系统设置";
    text message = u"     未能完全清除，以下文件夹仍然存在：";
    for (const auto& folder : remaining) message += text(line_break) + folder;
    return message;
}

}  // namespace quendo
