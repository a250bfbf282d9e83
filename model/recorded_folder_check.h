// The one rule for an edition's installation folder. A recorded folder comes from the
// per-user settings store, which anyone running as the user can write, while the utility
// may delete under Program Files: it is named in a removal command only when it is
// plainly one of ours. The installation run makes and records only a folder that passes,
// so that every installation it makes can be removed again.
#pragma once

#include "platform/text.h"

namespace quendo {

// Yes when `folder` is an absolute path on a drive ("X:\\") that ends, letters compared
// without regard to case, in "\" + the product folder + code + "\", and holds no double
// quote, no "%", no control character, none of < > | * ?, and no "." or ".." level.
bool is_removable_installation_folder(text_view folder, text_view code);

}  // namespace quendo
