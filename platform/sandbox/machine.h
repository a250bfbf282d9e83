// The sandbox machine: a folder that plays a Chinese-locale Windows XP PC for the
// utility on Linux, its layout and its preparation.
//
//   drive_c/           drive C: (Z: is the Linux root)
//   environment        the process environment, NAME=value a line, UTF-8
//   registry.sqlite3   the registry
//   commands.log       one line per started program: time, outcome, command line
//   run.lock           the machine-wide lock of installation and removal runs
//   tmp/               the machine's own temporary files
//
// Everything in it is reached from a descriptor of the machine folder, beneath it, never
// through a link and never across a mount (beneath.h).
#pragma once

#include <filesystem>

#include "platform/sandbox/machine_paths.h"

namespace quendo::sandbox {

inline constexpr const char* emulator_name = "quendo-wincmd";

// QUENDO_MACHINE, else $XDG_DATA_HOME/quendo-setup/machine, else
// ~/.local/share/quendo-setup/machine.
std::filesystem::path default_machine_folder();

// Makes what is missing of the machine folder with its defaults: the folders of drive C:
// and the environment file. Never changes anything that exists, and makes nothing through
// a link or on another mount (what such a level leads to is refused where it is used).
// Clears the temporary files in tmp/ that a killed process left (whole_file.h). Fails
// with run-time error 75 when the folder cannot be made.
// The registry is made by the first program that opens it (a start's registration, after
// the window is painted), not here.
void prepare_machine(const std::filesystem::path& machine_folder);

// Makes the machine's cmd.exe, regsvr32.exe and reg.exe (in C:\WINDOWS\system32) start
// `emulator`: each is a symbolic link to it. A link that points elsewhere is turned to
// it; a real file a user put there instead is left alone.
void link_emulator(const std::filesystem::path& machine_folder, const std::filesystem::path& emulator);

// The machine's Windows environment, registry and settings helpers in one place, for
// the platform operations and for the emulator.
class machine {
public:
    explicit machine(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }
    const machine_paths& paths() const { return paths_; }
    std::filesystem::path environment_file() const { return folder_ / "environment"; }
    std::filesystem::path registry_file() const { return folder_ / "registry.sqlite3"; }
    std::filesystem::path commands_log() const { return folder_ / "commands.log"; }
    std::filesystem::path run_lock_file() const { return folder_ / "run.lock"; }
    // The machine's own temporary files, on the machine folder's file system and out of
    // sight of every Windows path.
    std::filesystem::path temporary_folder() const { return folder_ / "tmp"; }

    // The machine folder, opened (as named: it is the user's own) when first asked for;
    // -1 with errno when it cannot be.
    int descriptor() const;
    // tmp/, opened for reading beneath the machine folder; -1 with errno (ELOOP for a link).
    int open_temporary_folder() const;

    // Where a Windows path lies. On drive C: every level is looked up beneath the machine
    // folder and none is a link or a mount; on Z: links are followed, and when
    // `no_links_anywhere`, a link on Z: stops the way too.
    located locate(const windows_path& path, bool no_links_anywhere = false) const;
    // The same for a path text, relative ones from the working folder; error EINVAL for a
    // text that names no place (a network path, a forbidden character).
    located locate(text_view path) const;
    // Opens the folder `path` names, making it and the folders above it that are missing
    // one level at a time by the drive's rule; -1 with errno and `stopped_at` naming the
    // level that stopped it. `made` tells whether the folder itself was made now.
    int make_folders(const windows_path& path, text& stopped_at, bool* made = nullptr) const;
    // The Linux path of a Windows path as the lookup finds it; nothing for a text that
    // names no place.
    std::optional<std::filesystem::path> linux_path_of(text_view path) const;

private:
    std::filesystem::path folder_;
    machine_paths paths_;
    mutable sandbox::descriptor descriptor_;
};

}  // namespace quendo::sandbox
