#include "installer/installation_run.h"

#include <algorithm>
#include <optional>

#include "installer/copy_shortfall.h"
#include "installer/copy_stall.h"
#include "installer/desktop_shortcuts.h"
#include "installer/install_folder.h"
#include "installer/package_check.h"
#include "installer/program_files_folder.h"
#include "model/command_line.h"
#include "model/editions.h"
#include "model/install_record.h"
#include "model/recorded_folder_check.h"

namespace quendo {

namespace {

// The most files a message names of a copy that is not whole.
constexpr std::size_t files_named_at_most = 10;

// "/y": a reinstall overwrites without a prompt nobody could answer in the hidden window;
// "/h": hidden and system files (desktop.ini, Thumbs.db) are part of the package too;
// "/r": a reinstall overwrites a file the user made read-only.
text package_copy_command(services& os, const text& package, const text& install_dir) {
    return command_prefix(os) + system_program(os, u"xcopy.exe") + u" /e /y /h /r " + quoted(package) + u" " +
           quoted(install_dir);
}

// The longest path xcopy reads or writes: it fails on longer ones (a 372-character
// one made wine's crash), however long Windows lets a path be.
constexpr std::size_t longest_copy_path = 254;

// The first path of the copy, read or written, that is too long for it.
std::optional<text> path_too_long(const text& package, const text& install_dir,
                                  const std::vector<package_file>& files) {
    for (const text& folder : {package + u"\\", install_dir}) {
        if (folder.size() > longest_copy_path) return folder;
        for (const auto& file : files)
            if (const text path = folder + file.folder + file.name; path.size() > longest_copy_path)
                return path;
    }
    return std::nullopt;
}

// xcopy ends with 1 when it found no file to copy: for a package that holds none (empty
// folders at most), whole.
bool copy_complete(int exit_code, const std::vector<package_file>& files) {
    return exit_code == 0 || (exit_code == 1 && std::all_of(files.begin(), files.end(),
                                                            [](const auto& f) { return f.is_folder; }));
}

// The files named as they lie in the distribution folder.
text not_copied_message(const text& code, const std::vector<text>& files) {
    text message = u"软件包复制失败，安装未完成：以下文件未能复制：";
    for (const auto& file : files) message += text(line_break) + code + u"\\" + file;
    return message;
}

// The edition chosen on the form. The catalogue's rows are built from the edition table,
// so a listed code is always one of it.
const edition& chosen_edition(common& shared) {
    const edition* chosen = find_edition(shared.edition_rows(shared.row_of_item(shared.selected_item), 0));
    if (!chosen) raise(error_number::bad_file_name);
    return *chosen;
}

// The run's work under the machine-wide run lock; its outcome and message.
run_result install_edition(forms& ui, form& install, services& os, common& shared) {
    const edition& chosen = chosen_edition(shared);
    const text code(chosen.code);
    const text install_dir = program_files_folder(os) + text(product_folder) + code + u"\\";
    shared.install_dir = install_dir;
    // A folder the uninstaller would refuse could never be removed by the utility.
    if (!is_removable_installation_folder(install_dir, code)) raise(error_number::bad_file_name, install_dir);
    const text package = os.app_folder() + u"\\" + code;
    // Composed before anything is made, so that a path it refuses leaves nothing behind.
    const text copy_command = package_copy_command(os, package, install_dir);
    if (!os.path_exists(package + u"\\")) {
        // A plain file named like an edition is listed too; xcopy would take it as a pattern.
        if (os.path_exists(package))
            return {run_outcome::package_not_folder,
                    u"软件包不完整，安装未完成：" + package + u" 不是文件夹"};
        // Removed after the list was read.
        return {run_outcome::package_missing, u"软件包不完整，安装未完成：" + package + u" 不存在"};
    }
    // Held to its removal's rule: a folder reached through a link, the removal would refuse
    // to touch, and what the run put there would stay for good.
    if (os.examine_path(install_dir) == path_state::linked)
        return {run_outcome::folder_linked,
                u"安装未完成：" + install_dir + u"：路径中有链接，不是本软件的安装文件夹"};
    const std::vector<package_file> files = package_files(os, package);
    if (const auto too_long = path_too_long(package, install_dir, files))
        return {run_outcome::copy_failed, u"路径过长，无法复制，安装未完成：" + *too_long};
    // Recorded before its folder is made, and whatever the copy's outcome: every folder
    // the run makes, the uninstaller lists and can remove, even when a later step fails.
    // A record that cannot be written ends the run before anything is made.
    write_install_record(os, code, install_dir);
    make_install_folder(os, install_dir);
    shared.edition_folder = code + u"\\";

    const auto stall_bound = copy_stall_bound(os);
    const auto copy = os.run_watched(copy_command, install_dir, stall_bound);
    control_state& package_box = install.control(u"Check1", 0);
    package_box.value = 1;
    install.control(u"Check1", 1).value = 1;
    const int exit_code = ui.wait_for(*copy);
    if (copy->given_up()) {
        package_box.value = 0;
        return {run_outcome::copy_stalled, copy_stalled_message(stall_bound)};
    }
    if (!copy_complete(exit_code, files)) {
        package_box.value = 0;
        return {failed_copy_outcome(ui, os, files, install_dir),
                u"软件包复制失败，安装未完成（错误代码 " + decimal(exit_code) + u"）"};
    }
    if (const auto missing = files_not_copied(os, files, install_dir, files_named_at_most);
        !missing.empty()) {
        package_box.value = 0;
        return {run_outcome::files_not_copied, not_copied_message(code, missing)};
    }
    make_desktop_shortcuts(os, chosen, install_dir, install.control(u"Check1", 2));
    // The edition is whole again: a recorded folder that is gone no longer keeps it from
    // verifying complete.
    forget_gone_folders(os, code, install_dir);
    return {run_outcome::done, text(installation_done_message)};
}

}  // namespace

void clear_progress(form& install) {
    for (int box = 0; box < 3; ++box) install.control(u"Check1", box).value = 0;
}

run_outcome run_installation(forms& ui, services& os, common& shared, form& install) {
    clear_progress(install);
    if (shared.selected_item < 0) {
        ui.show_message(u"未选择安装任务");
        return run_outcome::nothing_chosen;
    }
    control_state& go = install.control(u"btn_go");
    control_state& quit = install.control(u"btn_quit");
    quit.enabled = false;
    go.enabled = false;

    run_result result;
    {
        // Another utility's run on this machine ends first; this run then works on what
        // that one left. The lock is free again while the message waits for the user.
        const auto lock = os.run_lock();
        ui.take(*lock);
        result = install_edition(ui, install, os, shared);
    }
    ui.show_message(result.message);

    go.enabled = false;
    quit.enabled = true;
    return result.outcome;
}

}  // namespace quendo
