#include "uninstaller/everything_removal.h"

#include <algorithm>

#include "model/command_line.h"
#include "model/editions.h"
#include "model/install_record.h"
#include "model/recorded_folder_check.h"
#include "uninstaller/discovery.h"
#include "uninstaller/removal_texts.h"

namespace quendo {

namespace {

// Whether `folders` holds `folder`, names compared as Windows compares them.
bool holds(const std::vector<text>& folders, const text& folder) {
    return std::any_of(folders.begin(), folders.end(),
                       [&](const text& f) { return equal_ignoring_case(f, folder); });
}

// The folders the run sets out to remove, the removal commands it started for them, and
// those it would not name in a command.
class folder_removals {
public:
    explicit folder_removals(services& os) : os_(os) {}

    // Starts the folder's removal with everything in it. The folder counts as one to
    // see gone even when its command cannot be started. Whether it was started.
    bool start(const text& folder) {
        if (!take(folder)) return false;
        // rd /s may follow a link inside and empty what it points to: the links go first,
        // and a tree with one that stays is not handed to rd.
        const auto links_left = os_.remove_links_within(folder);
        for (const auto& link : links_left) refused_.push_back(link + u"：链接未能删除");
        if (!links_left.empty()) return false;
        running_.push_back(os_.run_hidden(removal_command(os_, folder)));
        return true;
    }

    // Removes the folder only when it is empty, and waits. `expected` folders that stay
    // are listed; the others may hold what is not ours.
    void remove_when_empty_continuing(run_progress& progress, const text& folder, bool expected) {
        continue_on_error([&] {
            const bool may_name =
                expected ? take(folder) : is_absolute_path(folder) && nameable(os_.examine_path(folder));
            if (may_name) progress.wait_for(*os_.run_hidden(empty_folder_removal_command(os_, folder)));
        });
    }

    void wait_for_running(run_progress& progress) {
        for (const auto& removal : running_) progress.wait_for(*removal);
        running_.clear();
    }

    void wait_for_running_continuing(run_progress& progress) {
        for (const auto& removal : running_) continue_on_error([&] { progress.wait_for(*removal); });
        running_.clear();
    }

    // The folders that are not known to be gone.
    std::vector<text> remaining_continuing() {
        std::vector<text> remaining;
        for (const auto& folder : folders_) {
            bool gone = false;
            continue_on_error([&] { gone = os_.examine_path(folder) == path_state::absent; });
            if (!gone) remaining.push_back(folder);
        }
        return remaining;
    }

    // The folders the run would not name in a command, each with why.
    const std::vector<text>& refused() const { return refused_; }
    void refuse(const text& folder, text_view why) { refused_.push_back(folder + u"：" + text(why)); }

private:
    // Whether the folder may be named in a command: an absolute path with no link at any
    // level, never taken before. One that cannot be looked at is not removed, and stays
    // listed until it is seen gone.
    bool take(const text& folder) {
        if (holds(folders_, folder)) return false;
        if (!is_absolute_path(folder)) {
            refuse(folder, u"路径不完整");
            return false;
        }
        const path_state state = os_.examine_path(folder);
        if (state == path_state::linked) {
            refuse(folder, u"路径中有链接");
            return false;
        }
        folders_.push_back(folder);
        return nameable(state);
    }

    // A folder that is there or not, but not one that cannot be looked at.
    static bool nameable(path_state state) {
        return state == path_state::present || state == path_state::absent;
    }

    services& os_;
    std::vector<text> folders_;
    std::vector<text> refused_;
    std::vector<std::unique_ptr<process>> running_;
};

// "Quendo*.lnk", names compared without regard to case as on Windows.
bool is_suite_shortcut(const folder_entry& entry) {
    const text_view name = entry.name;
    return !entry.is_folder && name.size() >= 10 && equal_ignoring_case(name.substr(0, 6), u"Quendo") &&
           equal_ignoring_case(name.substr(name.size() - 4), u".lnk");
}

// The record goes, but for the folders that stay: each keeps its pair, so that the next
// removal sets out to remove it again. The codes of the editions whose record stays.
std::vector<text> delete_records_continuing(services& os, const std::vector<recorded_folder>& recorded,
                                            const std::vector<text>& remaining) {
    const text app(settings_application);
    std::vector<text> kept;
    for (const auto& r : recorded)
        if (holds(remaining, r.folder) && std::find(kept.begin(), kept.end(), r.code) == kept.end())
            kept.push_back(r.code);
    if (kept.empty()) {
        continue_on_error([&] { os.settings_delete(app); });
        return kept;
    }
    for (const text& code : uninstall_walk()) {
        if (std::find(kept.begin(), kept.end(), code) == kept.end()) {
            continue_on_error([&] { os.settings_delete(app, code); });
            continue;
        }
        for (const auto& r : recorded)
            if (r.code == code && !holds(remaining, r.folder))
                continue_on_error([&] { os.settings_delete_key(app, code, r.key); });
    }
    return kept;
}

// The settings sections of the editions still in the store but those kept for their
// folders; one that cannot be read is not proven gone.
std::vector<text> remaining_sections_continuing(services& os, const std::vector<text>& kept) {
    std::vector<text> remaining;
    for (const text& code : uninstall_walk()) {
        if (std::find(kept.begin(), kept.end(), code) != kept.end()) continue;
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
    if (!is_absolute_path(desktop)) return remaining;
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

run_result remove_everything(services& os, run_progress& progress) {
    folder_removals removals(os);
    // Every recorded folder, listed or not, and the product folders that hold them:
    // editions recorded under another Program Files folder than the variable names go too.
    // One that is not the product's is never named in a command; the message names it.
    const std::vector<recorded_folder> recorded = recorded_folders(os);
    std::vector<text> product_folders;
    for (const auto& [code, folder, key] : recorded) {
        if (!is_removable_installation_folder(folder, code)) {
            removals.refuse(folder, u"不是本软件的安装文件夹");
            continue;
        }
        if (!removals.start(folder)) continue;
        const text product = product_folder_of(folder, code);
        if (!holds(product_folders, product)) product_folders.push_back(product);
    }
    // The product folder holds the usual edition folders: two removals never walk the
    // same tree at once.
    removals.wait_for_running(progress);

    const text program_files = os.env_value(u"ProgramFiles");
    // The product folder, spelt as this removal has always written it (names compare
    // without case).
    const text product = program_files + u"\\ZELK_Numbrel\\Quendo\\";
    removals.start(product);
    const auto shell = os.create_shell_object();
    const text desktop = shell->desktop_folder();

    // From here on a failing step is skipped and the next one runs. No shortcut matching
    // is the usual case, and no error for the run. The all-users desktop, where /allusers
    // put the shortcuts, is cleared whichever desktop the run was asked for.
    std::vector<text> desktops{desktop};
    continue_on_error([&] {
        if (const text all_users = shell->all_users_desktop_folder();
            is_absolute_path(all_users) && !holds(desktops, all_users))
            desktops.push_back(all_users);
    });
    for (const text& each : desktops)
        if (is_absolute_path(each)) continue_on_error([&] { os.delete_matching(each + u"\\Quendo*.lnk"); });
    continue_on_error([&] { removals.start(start_menu_group(os)); });
    continue_on_error([&] {
        if (const auto group = shell_start_menu_group(os, *shell)) removals.start(*group);
    });
    // Without a Program Files folder the shared folders would lie on the root of the
    // current drive: not a complete path, so listed instead of removed.
    const text base = program_files + u"\\";
    continue_on_error([&] { removals.start(base + u"Common Files\\exreg\\"); });
    continue_on_error([&] { removals.start(base + u"Common Files\\tempex\\"); });
    removals.wait_for_running_continuing(progress);
    // The product folders the recorded folders lay in go when they are left empty; then
    // the product's parents, only when nothing else is left in them.
    std::vector<text> parents{maker_folder_of(product)};
    for (const text& found : product_folders) {
        if (equal_ignoring_case(found, product)) continue;
        removals.remove_when_empty_continuing(progress, found, true);
        const text parent = maker_folder_of(found);
        if (!equal_ignoring_case(parent, parents.front())) parents.push_back(parent);
    }
    for (const text& parent : parents) removals.remove_when_empty_continuing(progress, parent, false);

    // What the run set out to remove, read back; the records of the folders that stay
    // stay with them.
    const std::vector<text> remaining = removals.remaining_continuing();
    const std::vector<text> kept = delete_records_continuing(os, recorded, remaining);
    std::vector<text> shortcuts;
    for (const text& each : desktops) {
        const auto left_there = remaining_shortcuts_continuing(os, each);
        shortcuts.insert(shortcuts.end(), left_there.begin(), left_there.end());
    }
    text message;
    for (const text& part :
         {listed(u"     未能完全清除，以下文件夹仍然存在：", remaining),
          listed(u"     未能完全清除，以下文件夹未删除：", removals.refused()),
          listed(u"     未能完全清除，以下设置仍然存在：", remaining_sections_continuing(os, kept)),
          listed(u"     未能完全清除，以下快捷方式仍然存在：", shortcuts)})
        if (!part.empty()) message += (message.empty() ? text() : text(line_break)) + part;
    if (message.empty()) return {run_outcome::done, text(everything_removed_message)};
    return {run_outcome::removal_incomplete, message};
}

}  // namespace quendo
