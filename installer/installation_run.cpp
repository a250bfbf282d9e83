#include "installer/installation_run.h"

#include "installer/desktop_shortcuts.h"
#include "installer/install_folder.h"
#include "installer/program_files_folder.h"
#include "model/command_line.h"
#include "model/install_record.h"

namespace quendo {

namespace {

// "/y": a reinstall overwrites without asking, since nobody can answer a hidden window.
text package_copy_command(services& os, const text& code, const text& install_dir) {
    return command_prefix(os) + u"xcopy /e /y " + quoted(os.app_folder() + u"\\" + code) + u" " +
           quoted(install_dir);
}

// The run's work under the machine-wide run lock; the message that reports it.
text install_edition(forms& ui, form& install, services& os, common& shared) {
    const text code = shared.edition_rows(shared.row_of_item(shared.selected_item), 0);
    shared.install_dir = program_files_folder(os) + u"ZELK_NumBrel\\Quendo\\" + code + u"\\";
    // Composed before anything is made, so that a path it refuses leaves nothing behind.
    const text copy_command = package_copy_command(os, code, shared.install_dir);
    make_install_folder(os, shared.install_dir);
    shared.edition_folder = code + u"\\";

    const auto copy = os.run_hidden(copy_command);
    install.control(u"Check1", 0).value = 1;
    // Written whatever the copy's outcome, so that the uninstaller lists the edition
    // and can remove whatever was copied.
    write_install_record(os, shared, code, shared.install_dir);
    install.control(u"Check1", 1).value = 1;

    const int exit_code = ui.wait_for(*copy);
    if (exit_code != 0) return u"软件包复制失败，安装未完成（错误代码 " + decimal(exit_code) + u"）";
    make_desktop_shortcuts(os, shared, code, install.control(u"Check1", 2));
    return u"安装完成";
}

}  // namespace

void clear_progress(form& install) {
    for (int box = 0; box < 3; ++box) install.control(u"Check1", box).value = 0;
}

void run_installation(forms& ui, form& install, services& os, common& shared) {
    clear_progress(install);
    if (shared.selected_item < 0) {
        ui.show_message(u"未选择安装任务");
        return;
    }
    control_state& go = install.control(u"btn_go");
    control_state& quit = install.control(u"btn_quit");
    quit.enabled = false;
    go.enabled = false;

    text message;
    {
        // Another utility's run on this machine ends first; this run then works on what
        // that one left. The lock is free again while the message waits for the user.
        const auto lock = os.run_lock();
        ui.take(*lock);
        message = install_edition(ui, install, os, shared);
    }
    ui.show_message(message);

    go.enabled = false;
    quit.enabled = true;
}

}  // namespace quendo
