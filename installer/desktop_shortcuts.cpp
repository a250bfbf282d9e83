#include "installer/desktop_shortcuts.h"

namespace quendo {

namespace {

constexpr int normal_window = 1;

void save_on_desktop(services& os, const text& link_name, const text& target, const text& icon,
                     std::optional<int> window_style) {
    const auto shell = os.create_shell_object();
    const text desktop = shell->desktop_folder();
    shell->save_shortcut(desktop + u"\\" + link_name, target, icon, window_style);
}

// Product word at 1-6 and tier letter "M" or "S" at 9 of the edition folder (code + "\").
bool has_folder_shortcuts(const text& edition_folder) {
    const text tier = mid(edition_folder, 9, 1);
    return mid(edition_folder, 1, 6) == u"Quendo" && (tier == u"M" || tier == u"S");
}

}  // namespace

void make_desktop_shortcuts(services& os, const common& shared, const text& code,
                            control_state& progress_box) {
    // The icon of the distribution folder, not of the installed one.
    const text icon = os.app_folder() + u"\\NumBrel48.ico";
    save_on_desktop(os, code + u"程序.lnk", shared.install_dir + code + u".exe", icon, std::nullopt);
    progress_box.value = 1;
    if (!has_folder_shortcuts(shared.edition_folder)) return;
    save_on_desktop(os, code + u"试卷.lnk", shared.install_dir + u"FormPaper\\", icon, normal_window);
    progress_box.value = 1;
    save_on_desktop(os, code + u"报告.lnk", shared.install_dir + u"Report\\", icon, normal_window);
    progress_box.value = 1;
}

}  // namespace quendo
