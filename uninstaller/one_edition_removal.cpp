#include "uninstaller/one_edition_removal.h"

#include "model/command_line.h"
#include "model/editions.h"
#include "model/install_record.h"
#include "model/recorded_folder_check.h"
#include "uninstaller/removal_texts.h"

namespace quendo {

namespace {

constexpr text_view message_indent = u"         ";

// The message of a removal that took away one of the edition's folders.
text folder_removed_message(const text& code, const text& folder) {
    return text(message_indent) + code + u"已经从 " + folder + u" 卸载" + text(line_break) +
           u"其他安装文件夹仍在卸载列表中";
}

// What became of the recorded folder.
enum class folder_outcome { gone, stays, not_ours, linked };

folder_outcome remove_folder(services& os, const text& code, const text& folder, run_progress& progress) {
    if (!is_removable_installation_folder(folder, code)) return folder_outcome::not_ours;
    switch (os.examine_path(folder)) {
        case path_state::linked: return folder_outcome::linked;
        // What cannot be looked at cannot be checked for links, nor seen gone.
        case path_state::unknown: return folder_outcome::stays;
        default: break;
    }
    // rd /s may follow a link inside and empty what it points to: the links go first,
    // and a folder with one that stays is not handed to rd.
    if (!os.remove_links_within(folder).empty()) return folder_outcome::stays;
    progress.wait_for(*os.run_hidden(removal_command(os, folder)));
    // The interpreter's exit code proves nothing here; the folder itself does.
    return os.examine_path(folder) == path_state::absent ? folder_outcome::gone : folder_outcome::stays;
}

// What the edition's record holds: whether there is one, the keys naming `folder`, and
// whether any key names another folder.
struct record_keys {
    bool exists = false;
    std::vector<text> of_folder;
    bool others = false;
};

record_keys keys_naming(services& os, const text& code, const text& folder) {
    const auto pairs = os.settings_read_all(text(settings_application), code);
    record_keys keys{pairs.has_value()};
    for (const auto& [key, value] : pairs.value_or(settings_pairs{})) {
        if (!names_installed_folder(key, value)) continue;
        // The same folder, whatever the letter case it was recorded in.
        if (equal_ignoring_case(value, folder))
            keys.of_folder.push_back(key);
        else
            keys.others = true;
    }
    return keys;
}

// Whether the shortcut points into `folder` (ending in "\"), as the shell reads it.
bool points_into(shell_object& shell, const text& link, const text& folder) {
    const text target = shell.shortcut_target(link);
    return target.size() >= folder.size() - 1 &&
           (equal_ignoring_case(target, text_view(folder).substr(0, folder.size() - 1)) ||
            equal_ignoring_case(text_view(target).substr(0, folder.size()), folder));
}

// The edition's shortcuts, or with `only_into` those pointing into that folder alone
// (the others serve a folder of the edition that stays). Forced, since a read-only
// shortcut must not keep the edition from ever being removed; one that still cannot be
// deleted is named in the text given back. A path that is not absolute names no place of
// ours and is passed over.
text delete_shortcuts(services& os, const text& code, const std::optional<text>& only_into) {
    const auto shell = os.create_shell_object();
    const text desktop = shell->desktop_folder();
    const auto files = os.create_file_system_object();
    text shortcuts_left;
    const auto delete_when_present = [&](const text& path) {
        if (!is_absolute_path(path) || !files->FileExists(path)) return;
        if (only_into && !points_into(*shell, path, *only_into)) return;
        bool deleted = false;
        continue_on_error([&] {
            files->DeleteFile(path, true);
            deleted = true;
        });
        if (!deleted) shortcuts_left += text(line_break) + u"未删除快捷方式 " + path;
    };
    for (const text& name : shortcut_names(code)) delete_when_present(desktop + u"\\" + name);
    delete_when_present(start_menu_group(os) + u"\\" + code + u".lnk");
    if (const auto group = shell_start_menu_group(os, *shell))
        delete_when_present(*group + u"\\" + code + u".lnk");
    return shortcuts_left;
}

// The product folder the edition folder lay in, then the one above it, each when the
// removal left it empty: when the last edition in it goes, nothing of the product stays.
void remove_empty_product_folders(services& os, const text& code, const text& folder,
                                  run_progress& progress) {
    const text product = product_folder_of(folder, code);
    for (const text& level : {product, maker_folder_of(product)}) {
        const auto contents = os.folder_contents(level);
        if (!contents || !contents->empty() || os.examine_path(level) != path_state::present) return;
        progress.wait_for(*os.run_hidden(empty_folder_removal_command(os, level)));
    }
}

}  // namespace

text edition_removed_message(const text& code) { return text(message_indent) + code + u"已经卸载"; }

run_result remove_one_edition(services& os, const text& code, const text& folder, run_progress& progress) {
    const folder_outcome outcome = remove_folder(os, code, folder, progress);
    // Another utility may have removed the edition while this run waited for the lock.
    const record_keys keys = keys_naming(os, code, folder);
    const text shortcuts_left =
        delete_shortcuts(os, code, keys.others ? std::optional<text>(folder) : std::nullopt);

    if (outcome == folder_outcome::stays)
        return {run_outcome::removal_incomplete,
                text(message_indent) + code + u"卸载未完成：无法删除 " + folder + shortcuts_left};
    const text app(settings_application);
    if (keys.others) {
        for (const text& key : keys.of_folder) os.settings_delete_key(app, code, key);
    } else if (keys.exists) {
        os.settings_delete(app, code);
    }
    // After the record: a folder that cannot go empty never costs the record its truth.
    if (outcome == folder_outcome::gone) remove_empty_product_folders(os, code, folder, progress);
    text message = keys.others ? folder_removed_message(code, folder) : edition_removed_message(code);
    if (outcome == folder_outcome::not_ours)
        message += text(line_break) + u"未删除文件夹 " + folder + u"：不是本软件的安装文件夹";
    if (outcome == folder_outcome::linked)
        message += text(line_break) + u"未删除文件夹 " + folder + u"：路径中有链接，不是本软件的安装文件夹";
    const run_outcome result = !shortcuts_left.empty()           ? run_outcome::removal_incomplete
                               : outcome == folder_outcome::gone ? run_outcome::done
                                                                 : run_outcome::folder_not_ours;
    return {result, message + shortcuts_left};
}

}  // namespace quendo
