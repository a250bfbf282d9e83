// A recorded installation folder comes from the per-user settings store, which anyone
// running as the user can write, while the utility may delete under Program Files. So a
// recorded folder is named in a removal command only when it is plainly one of ours.
#pragma once

#include "platform/text.h"

namespace quendo {

// Yes when `folder` is an absolute path (a letter, ":\") that ends, letters compared
// without regard to case, in "\ZELK_NumBrel\Quendo\" + code + "\", and holds no double
// quote, no "%", no control character, none of < > | * ?, and no "." or ".." level.
bool is_removable_installation_folder(text_view folder, text_view code);

}  // namespace quendo
