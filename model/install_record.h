// The installation record: one section per installed edition in the per-user settings
// store, application "ZELK_NumBrel", keys "path", "installed", "organization", "username".
#pragma once

#include "platform/services.h"

namespace quendo {

inline constexpr text_view settings_application = u"ZELK_NumBrel";
// Under Program Files the maker's folder, and in it the product folder, which holds one
// folder per edition, named by its code.
inline constexpr text_view maker_folder_name = u"ZELK_NumBrel\\";
inline constexpr text_view product_folder_name = u"Quendo\\";
// The product folder relative to Program Files: the two above.
inline constexpr text_view product_folder = u"ZELK_NumBrel\\Quendo\\";
static_assert(product_folder.size() == maker_folder_name.size() + product_folder_name.size() &&
              product_folder.starts_with(maker_folder_name) && product_folder.ends_with(product_folder_name));

// The product folder that the folder of edition `code` (ending in "\") lies in, ending in
// "\"; whatever the letter case of the product folder's name.
text product_folder_of(const text& edition_folder, text_view code);

// The maker's folder that `product` (a product folder, ending in "\") lies in, ending in
// "\".
text maker_folder_of(const text& product);

// yymmddhhmm from fixed positions of date_text (3, 6, 9) and time_text (1, 4).
text install_stamp(services& os);

// Writes the four keys of edition `code` in order, "organization" and "username" empty;
// a failing save stops there (what was saved stays). A folder "path" named before, another
// one that is still there (or cannot be looked at), is first kept under a key of its own
// ("path2", "path3", ...): an installation is never dropped from the record while it
// is there, so the uninstaller still lists and removes it.
void write_install_record(services& os, const text& code, const text& install_dir);

// Deletes from the record of edition `code` every folder that is known to be gone, but
// `install_dir`: one deleted by hand, or on a drive no longer there.
void forget_gone_folders(services& os, const text& code, const text& install_dir);

// A pair that says the edition is installed in the folder its value names: its key
// holds "path" (exact case) anywhere, and its value is not empty.
bool names_installed_folder(const text& key, const text& value);

}  // namespace quendo
