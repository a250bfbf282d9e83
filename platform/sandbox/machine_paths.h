// Where the Windows paths of a sandbox machine lie on Linux: drive C: is the machine's
// drive_c folder, Z: the Linux root. Names are looked up without regard to case on every
// drive: an existing entry in any case is used, and the names below the first missing one
// keep the case they were given. Drive C: is the machine's own: it is resolved beneath
// the machine folder, never through a link and never across a mount (beneath.h); Z: is
// the Linux side, read as any Linux program reads it, links followed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sandbox/beneath.h"
#include "platform/sandbox/windows_path.h"
#include "platform/text.h"

namespace quendo::sandbox {

// What names a Windows path's place, worked out from the texts alone.
class machine_paths {
public:
    explicit machine_paths(const std::filesystem::path& machine_folder);

    // The absolute Windows path of a path text, from the working folder.
    std::optional<windows_path> absolute(text_view windows_path) const;
    // The Windows path of a Linux path: under drive_c on C:, anything else on Z:.
    windows_path to_windows(const std::filesystem::path& linux_path) const;
    windows_path working_folder() const;
    // drive_c on Linux, as the machine folder's path names it.
    const std::filesystem::path& drive_c() const { return drive_c_; }

private:
    std::filesystem::path drive_c_;
};

// The name under which the open folder `folder` holds `name` as Windows compares names:
// the very name when an entry has it (a link too), else the first in byte order of the
// entries whose names differ from it only in letter case. Nothing when there is none;
// nothing with `error` set when the folder cannot be looked at.
std::optional<std::string> find_name(int folder, const std::string& name, int& error);

// Where a Windows path lies: the folder that holds its last name, open, and that name as
// the folder holds it.
struct located {
    // The last name's entry. On drive C: a link or a mount is one, never followed or
    // entered; on Z: links are followed and a link to nothing is missing.
    enum class kind { missing, file, folder, link, mount, other };

    // 0 when the folder holding the last name was reached and looked in; else the errno
    // of the level that stopped the way: ENOENT or ENOTDIR (a folder missing, or a
    // file in its place), ELOOP (a link), EXDEV (a mount), EACCES, ...
    int error = 0;
    // The Windows path of the level looked at last: the one that stopped the way, else the
    // path itself.
    text level;
    // The folder holding the last name (O_PATH); the drive's root itself for a root. When
    // a folder is missing: the last folder found, `levels` names deep.
    descriptor folder;
    std::size_t levels = 0;
    std::string name;  // the last name as found; as given when missing; empty for a root
    std::filesystem::path linux_path;
    resolution how = resolution::beneath;
    kind what = kind::missing;
    entry_status status;  // of a file, folder or other entry

    bool reached() const { return error == 0; }
    bool own_drive() const { return how == resolution::beneath; }
    // Opens the last entry (the root for a root) by the drive's rule; -1 with errno.
    int open(int flags, mode_t mode = 0) const;
};

}  // namespace quendo::sandbox
