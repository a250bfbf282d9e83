// The composed texts of the uninstallation run: the removal command and the Start-menu
// group of the suite.
#pragma once

#include <optional>

#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

// The command prefix + " rd " + DQ + folder + DQ + " /s /q": removes the folder with everything
// in it, without asking. The blanks before the switches matter: some interpreters
// ignore switches glued to a closing quote, remove nothing and report success.
text removal_command(services& os, const text& folder);

// The command prefix + " rd " + DQ + folder + DQ: removes the folder only when it is empty.
text empty_folder_removal_command(services& os, const text& folder);

// The all-users folder (ALLUSERSPROFILE, cut after its first "=" when it holds one) +
// "\「开始」菜单\程序\Pirlash", without a trailing backslash.
text start_menu_group(services& os);

// The group in the all-users Programs folder that the shell reports, when that is
// another folder than the one above: after XP that one does not exist, and the Start
// menu lives under ProgramData.
std::optional<text> shell_start_menu_group(services& os, shell_object& shell);

}  // namespace quendo
