// /verify /content: an installed folder compared with its package byte for byte, and
// what was added to it. Every file is read, so it runs only when asked; the plain
// verification looks at sizes and times.
#pragma once

#include <vector>

#include "installer/package_check.h"
#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

// The files of `files` (the package folder `package`, no closing backslash) that `copy`
// (ending in "\") holds with other bytes, or whose bytes cannot be read there or in the
// package, as paths relative to the package. The files at `passed_over` (paths the
// look at sizes and times found missing or otherwise) are not read again.
std::vector<text> files_with_other_bytes(services& os, const std::vector<package_file>& files,
                                         const text& package, const text& copy,
                                         const std::vector<text>& passed_over);

// What `copy` (ending in "\") holds that the package does not, as paths relative to it:
// files, and folders (ending in "\", not looked into). Names compare as Windows compares
// them. A folder that cannot be looked into (a link is none) is not looked at.
std::vector<text> files_added(services& os, const std::vector<package_file>& files, const text& copy);

}  // namespace quendo
