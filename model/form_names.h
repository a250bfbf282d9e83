// The utility's four forms by name: the runtime opens, shows and closes a form by the
// name its design carries.
#pragma once

#include "platform/text.h"

namespace quendo {

inline constexpr text_view startup_form_name = u"start", main_form_name = u"Main",
                           install_form_name = u"install", uninstall_form_name = u"uninstall";

}  // namespace quendo
