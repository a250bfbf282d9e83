// Taking the links out of a tree before the interpreter's "rd /s" walks it: under some
// Windows and under wine, rd follows a junction or a symbolic link and empties the
// folder it points to.
#pragma once

#include <vector>

#include "platform/text.h"

namespace quendo::win32 {

// Removes every reparse point inside `folder` (symbolic links, junctions, mount
// points), each the link itself, never what it points to: RemoveDirectoryW on a folder
// link, DeleteFileW on a file link. Looks through every folder beneath that is none.
// What could not be removed or looked into, by full path; `folder` itself when it is a
// reparse point or cannot be looked at. Nothing when there is no such folder.
std::vector<text> remove_links_within(const text& folder);

}  // namespace quendo::win32
