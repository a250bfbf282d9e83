// The utility's four forms by name: the runtime opens, shows and closes a form by the
// name its design carries.
#pragma once

#include "platform/text.h"

namespace quendo {

inline constexpr text_view startup_form_name = u"start";
inline constexpr text_view main_form_name = u"Main";
inline constexpr text_view install_form_name = u"install";
inline constexpr text_view uninstall_form_name = u"uninstall";

}  // namespace quendo
