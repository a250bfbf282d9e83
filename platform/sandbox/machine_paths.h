// Where the Windows paths of a sandbox machine lie on Linux: drive C: is the machine's
// drive_c folder, Z: the Linux root. Names are looked up without regard to case on every
// drive: an existing entry in any case is used, and the names below the first missing one
// keep the case they were given.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/sandbox/windows_path.h"
#include "platform/text.h"

namespace quendo::sandbox {

class machine_paths {
public:
    explicit machine_paths(const std::filesystem::path& machine_folder);

    // The Linux path of a Windows path text, relative ones taken from the process's
    // working folder; nothing when it names no place on drive C: or Z:.
    std::optional<std::filesystem::path> to_linux(text_view windows_path) const;
    std::optional<std::filesystem::path> to_linux(const windows_path& path) const;
    // The absolute Windows path of a path text, from the working folder.
    std::optional<windows_path> absolute(text_view windows_path) const;
    // The Windows path of a Linux path: under drive_c on C:, anything else on Z:.
    windows_path to_windows(const std::filesystem::path& linux_path) const;
    windows_path working_folder() const;

private:
    std::filesystem::path drive_c_;
};

// The entry of `folder` whose name equals `name` without regard to case: the exact
// name when it exists, else the first such entry in name order; nothing when none.
std::optional<std::filesystem::path> find_entry(const std::filesystem::path& folder, text_view name);

}  // namespace quendo::sandbox
