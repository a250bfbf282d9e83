// The Windows path rules of the sandbox machine, as pure functions: what a path text
// names, independent of any file system.
#pragma once

#include <optional>
#include <vector>

#include "platform/text.h"

namespace quendo::sandbox {

// An absolute path: a drive and the names below its root.
struct windows_path {
    char16_t drive = u'C';      // an upper-case letter
    std::vector<text> names;    // below the root; empty for the root itself
    bool names_folder = false;  // written with a trailing separator, or a root
    bool operator==(const windows_path&) const = default;
};

// The absolute path that `path` names when the working folder is `working_folder`, as
// Windows reads it: `\` and `/` separate; "X:\..." is absolute; "\..." starts at the
// working folder's drive; "X:name" is relative to the working folder on that drive,
// else to the drive's root; "." and ".." are resolved (never above the root); trailing
// dots and blanks of a name are dropped. Nothing for an empty path, a network path
// (\\server\share) or a name with a character Windows forbids (control, < > : " | ? *).
std::optional<windows_path> absolute_path(text_view path, const windows_path& working_folder);

// "C:\a\b"; a root keeps its backslash ("C:\"); nothing else ends with one.
text to_text(const windows_path& path);

// The folder part (with its separator, or empty) and the last name of a path text:
// "C:\a\*.lnk" gives "C:\a\" and "*.lnk".
std::pair<text, text> split_last_name(text_view path);

// Yes when Windows can name a file or folder so, and reads the name back the same: no
// separator, no character Windows forbids in a name, and no dot or blank at the end
// (Windows drops those, so "v2." would name "v2").
bool nameable_on_windows(text_view name);

}  // namespace quendo::sandbox
