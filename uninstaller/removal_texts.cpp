/*
 * Builds the `rd` command lines used to remove folders and the two paths where the suite's
 * Start-menu group may lie.
 */
#include "uninstaller/removal_texts.h"

#include "model/command_line.h"

namespace quendo {

text removal_command(services& os, const text& folder) {
    return command_prefix(os) + u" rd " + quoted(folder) + u" /s /q";
}

text empty_folder_removal_command(services& os, const text& folder) {
    return command_prefix(os) + u" rd " + quoted(folder);
}

text start_menu_group(services& os) {
    text all_users = os.env_value(u"ALLUSERSPROFILE");
    // For example, "X=C:\Data" becomes "C:\Data". A value without "=" is kept whole.
    if (const auto equals = all_users.find(u'='); equals != text::npos) all_users.erase(0, equals + 1);
    return all_users + u"\\「开始」菜单\\程序\\Pirlash";
}

std::optional<text> shell_start_menu_group(services& os, shell_object& shell) {
    const text programs = shell.common_programs_folder();
    // The match is exact, letter case included. An empty shell answer gives no second group.
    if (programs.empty() || programs + u"\\Pirlash" == start_menu_group(os)) return std::nullopt;
    return programs + u"\\Pirlash";
}

}  // namespace quendo
