// Discovery: which editions carry an installation record with a recorded folder.
#pragma once

#include "model/common.h"
#include "platform/forms.h"
#include "platform/services.h"

namespace quendo {

// Column 1 of the edition_rows row after the last listed edition.
inline constexpr text_view remove_everything_marker = u"*****";
inline constexpr text_view remove_everything_entry = u"卸载所有Quendo软件并清除其系统设置";
// Row 20, the last of edition_rows, is kept for the marker.
inline constexpr long listed_editions_limit = decltype(common::edition_rows)::rows - 1;

// For every code of the uninstall walk and every pair of its record whose key names an
// installed folder: row n of edition_rows = (code, folder), the code appended to `list`.
// Then the marker row and the remove-everything entry. At most listed_editions_limit
// editions are listed; pairs past that are left out.
void discover_installed_editions(services& os, common& shared, control_state& list);

}  // namespace quendo
