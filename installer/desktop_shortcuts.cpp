#include "installer/desktop_shortcuts.h"

namespace quendo {

namespace {

// A folder opens in a normal window; the program's shortcut leaves the style unset.
constexpr int normal_window = 1;

void save_on_desktop(services& os, const text& link_name, const text& target, const text& icon,
                     std::optional<int> window_style) {
    const auto shell = os.create_shell_object();
    const text desktop = shell->desktop_folder();
    shell->save_shortcut(desktop + u"\\" + link_name, target, icon, window_style);
}

}  // namespace

void make_desktop_shortcuts(services& os, const edition& chosen, const text& install_dir,
                            const text& distribution_folder, install_progress& progress) {
    // The icon of the distribution folder, not of the installed one.
    const text icon = distribution_folder + u"\\NumBrel48.ico";
    for (const edition_shortcut& shortcut : edition_shortcuts(chosen)) {
        const bool folder = shortcut.target.ends_with(u'\\');
        save_on_desktop(os, shortcut.link_name, install_dir + shortcut.target, icon,
                        folder ? std::optional<int>(normal_window) : std::nullopt);
        progress.shortcut_saved();
    }
}

}  // namespace quendo
