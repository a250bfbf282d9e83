#include "uninstaller/one_edition_removal.h"

#include "model/install_record.h"
#include "model/recorded_folder_check.h"
#include "uninstaller/removal_texts.h"

namespace quendo {

namespace {

// The desktop shortcuts an installation may have made, after the edition code.
constexpr text_view desktop_shortcuts[] = {u"程序.lnk", u"试卷.lnk", u"报告.lnk"};
constexpr text_view message_indent = u"         ";

}  // namespace

text edition_removed_message(const text& code) { return text(message_indent) + code + u"已经卸载"; }

run_result remove_one_edition(forms& ui, services& os, const text& code, const text& folder) {
    const bool ours = is_removable_installation_folder(folder, code);
    bool folder_remains = false;
    if (ours) {
        const auto removal = os.run_hidden(removal_command(os, folder));
        ui.wait_for(*removal);
        // The interpreter's exit code proves nothing here; the folder itself does.
        folder_remains = os.path_exists(folder);
    }

    const auto shell = os.create_shell_object();
    const text desktop = shell->desktop_folder();
    const auto files = os.create_file_system_object();
    // Forced, since a read-only shortcut must not keep the edition from ever being
    // removed; one that still cannot be deleted is named in the message.
    text shortcuts_left;
    const auto delete_when_present = [&](const text& path) {
        if (!files->FileExists(path)) return;
        bool deleted = false;
        continue_on_error([&] {
            files->DeleteFile(path, true);
            deleted = true;
        });
        if (!deleted) shortcuts_left += text(line_break) + u"未删除快捷方式 " + path;
    };
    for (const text_view shortcut : desktop_shortcuts) delete_when_present(desktop + u"\\" + code + text(shortcut));
    delete_when_present(start_menu_group(os) + u"\\" + code + u".lnk");
    if (const auto group = shell_start_menu_group(os, *shell)) delete_when_present(*group + u"\\" + code + u".lnk");

    if (folder_remains)
        return {run_outcome::removal_incomplete, text(message_indent) + code + u"卸载未完成：无法删除 " + folder + shortcuts_left};
    // Another utility may have removed the edition while this run waited for the lock.
    if (os.settings_read_all(text(settings_application), code)) os.settings_delete(text(settings_application), code);
    text message = edition_removed_message(code);
    if (!ours) message += text(line_break) + u"未删除文件夹 " + folder + u"：不是本软件的安装文件夹";
    const run_outcome outcome = !shortcuts_left.empty() ? run_outcome::removal_incomplete
                                : ours                  ? run_outcome::done
                                                        : run_outcome::folder_not_ours;
    return {outcome, message + shortcuts_left};
}

}  // namespace quendo
