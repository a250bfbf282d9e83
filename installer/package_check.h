// Whether a copy of a package is whole: the copy's exit code alone does not prove it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

// The files of the folder `package` that `copy` (ending in "\") lacks, or holds with
// another size, as paths relative to `package`; at most `limit` of them, in name order
// level by level. Empty folders are not looked at.
std::vector<text> files_not_copied(services& os, const text& package, const text& copy,
                                   std::size_t limit);

}  // namespace quendo
