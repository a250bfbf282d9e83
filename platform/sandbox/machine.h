// The sandbox machine: a folder that plays a Chinese-locale Windows XP PC for the
// utility on Linux, its layout and its preparation.
//
//   drive_c/           drive C: (Z: is the Linux root)
//   environment        the process environment, NAME=value a line, UTF-8
//   registry.sqlite3   the registry
//   commands.log       one line per started program: time, outcome, command line
//   run.lock           the machine-wide lock of installation and removal runs
//   tmp/               the machine's own temporary files
#pragma once

#include <filesystem>

#include "platform/sandbox/machine_paths.h"

namespace quendo::sandbox {

inline constexpr const char* emulator_name = "quendo-wincmd";

// QUENDO_MACHINE, else $XDG_DATA_HOME/quendo-setup/machine, else
// ~/.local/share/quendo-setup/machine.
std::filesystem::path default_machine_folder();

// Makes what is missing of the machine folder with its defaults: the folders of drive C:
// and the environment file. Never changes anything that exists. Fails with run-time error
// 75 when the folder cannot be made. The registry is made by the first program that opens
// it (a start's registration, after the window is painted), not here.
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
    // C:\WINDOWS\system32 on Linux.
    std::filesystem::path system_folder() const;
    // The machine's own temporary files, on the machine folder's file system and out of
    // sight of every Windows path.
    std::filesystem::path temporary_folder() const { return folder_ / "tmp"; }

private:
    std::filesystem::path folder_;
    machine_paths paths_;
};

}  // namespace quendo::sandbox
