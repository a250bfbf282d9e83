// Making an installation folder level by level.
#pragma once

#include <vector>

#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

// Every leading part of `path` that ends in "\", shortest first: for
// C:\Program Files\ that is C:\ and C:\Program Files\. As many as the path holds.
std::vector<text> folder_prefixes(text_view path);

// Makes the folder `install_dir` (ending in "\") when it is missing: each missing
// level from the outermost, the drive root apart.
void make_install_folder(services& os, const text& install_dir);

}  // namespace quendo
