#include "installer/installation_run.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "installer/copy_shortfall.h"
#include "installer/copy_stall.h"
#include "installer/desktop_shortcuts.h"
#include "installer/install_folder.h"
#include "installer/package_check.h"
#include "installer/package_presence.h"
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

}  // namespace

installation_result install_edition(services& os, const edition& chosen, const text& distribution_folder,
                                    install_progress& progress) {
    const text code(chosen.code);
    const text install_dir = program_files_folder(os) + text(product_folder) + code + u"\\";
    progress.folder_chosen(install_dir);
    // A folder the uninstaller would refuse could never be removed by the utility.
    if (!is_removable_installation_folder(install_dir, code)) raise(error_number::bad_file_name, install_dir);
    const text package = package_path(distribution_folder, code);
    // Composed before anything is made, so that a path it refuses leaves nothing behind.
    const text copy_command = package_copy_command(os, package, install_dir);
    switch (package_presence_of(os, package)) {
        case package_presence::folder: break;
        // The install list shows a plain file named like an edition too.
        case package_presence::not_folder:
            return {
                {run_outcome::package_not_folder, u"软件包不完整，安装未完成：" + package + u" 不是文件夹"}};
        // Removed after the list was read, or never there.
        case package_presence::absent:
            return {{run_outcome::package_missing, u"软件包不完整，安装未完成：" + package + u" 不存在"}};
    }
    // Held to its removal's rule: a folder reached through a link, the removal would refuse
    // to touch, and what the run put there would stay for good.
    if (os.examine_path(install_dir) == path_state::linked)
        return {{run_outcome::folder_linked,
                 u"安装未完成：" + install_dir + u"：路径中有链接，不是本软件的安装文件夹"}};
    std::vector<package_file> files = package_files(os, package);
    if (const auto too_long = path_too_long(package, install_dir, files))
        return {{run_outcome::copy_failed, u"路径过长，无法复制，安装未完成：" + *too_long}};
    // Recorded before its folder is made, and whatever the copy's outcome: every folder
    // the run makes, the uninstaller lists and can remove, even when a later step fails.
    // A record that cannot be written ends the run before anything is made.
    write_install_record(os, code, install_dir);
    make_install_folder(os, install_dir);

    const auto stall_bound = copy_stall_bound(os);
    const auto copy = os.run_watched(copy_command, install_dir, stall_bound);
    progress.copy_started();
    const int exit_code = progress.wait_for(*copy);
    if (copy->given_up()) {
        progress.copy_not_whole();
        return {{run_outcome::copy_stalled, copy_stalled_message(stall_bound)}};
    }
    if (!copy_complete(exit_code, files)) {
        progress.copy_not_whole();
        return {{failed_copy_outcome(progress, os, files, install_dir),
                 u"软件包复制失败，安装未完成（错误代码 " + decimal(exit_code) + u"）"}};
    }
    if (const auto missing = files_not_copied(os, files, install_dir, files_named_at_most);
        !missing.empty()) {
        progress.copy_not_whole();
        return {{run_outcome::files_not_copied, not_copied_message(code, missing)}};
    }
    make_desktop_shortcuts(os, chosen, install_dir, distribution_folder, progress);
    // The edition is whole again: a recorded folder that is gone no longer keeps it from
    // verifying complete.
    forget_gone_folders(os, code, install_dir);
    return {{run_outcome::done, text(installation_done_message)}, std::move(files)};
}

}  // namespace quendo
