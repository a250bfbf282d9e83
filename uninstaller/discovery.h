// Discovery: which editions carry an installation record with a recorded folder.
#pragma once

#include <vector>

#include "model/common.h"
#include "platform/forms.h"
#include "platform/services.h"

namespace quendo {

// Column 1 of the edition_rows row after the last listed edition.
inline constexpr text_view remove_everything_marker = u"*****";
inline constexpr text_view remove_everything_entry = u"卸载所有Quendo软件并清除其系统设置";
// Row 20, the last of edition_rows, is kept for the marker.
inline constexpr long listed_editions_limit = decltype(common::edition_rows)::rows - 1;

// One recorded folder: the edition, the folder one pair of its record names, and that
// pair's key.
struct recorded_folder {
    text code;
    text folder;
    text key;
};

// Every recorded folder of every edition, in the uninstall walk and each record's own
// order, however many. Only the first record's read fails out; a later record that
// cannot be read gives none.
std::vector<recorded_folder> recorded_folders(services& os);

// For the first listed_editions_limit recorded folders: row n of edition_rows = (code,
// folder), the code appended to `list`. Then the marker row and the remove-everything
// entry.
void discover_installed_editions(services& os, common& shared, control_state& list);

}  // namespace quendo
