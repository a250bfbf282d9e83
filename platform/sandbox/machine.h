// The sandbox machine: a folder that plays a Chinese-locale Windows XP PC for the
// utility on Linux, and the platform operations over it.
//
//   drive_c/           drive C: (Z: is the Linux root)
//   environment        the process environment, NAME=value a line, UTF-8
//   registry.sqlite3   the registry
//   commands.log       one line per started program: time, outcome, command line
//   run.lock           the machine-wide lock of installation and removal runs
//   tmp/               the machine's own temporary files
#pragma once

#include <filesystem>
#include <optional>

#include "platform/sandbox/machine_paths.h"
#include "platform/sandbox/registry.h"
#include "platform/services.h"

namespace quendo::sandbox {

inline constexpr const char* emulator_name = "quendo-wincmd";

// QUENDO_MACHINE, else $XDG_DATA_HOME/quendo-setup/machine, else
// ~/.local/share/quendo-setup/machine.
std::filesystem::path default_machine_folder();

// The folder of the running executable.
std::filesystem::path folder_of_running_executable();

// Makes what is missing of the machine folder with its defaults: the folders of drive C:,
// the environment file and the registry. Never changes anything that exists. Fails with
// run-time error 75 when the folder cannot be made.
void prepare_machine(const std::filesystem::path& machine_folder);

// Makes the machine's cmd.exe, regsvr32.exe and reg.exe (in C:\WINDOWS\system32) start
// `emulator`: each is a symbolic link to it. A link that points elsewhere is turned to
// it; a real file a user put there instead is left alone.
void link_emulator(const std::filesystem::path& machine_folder,
                   const std::filesystem::path& emulator);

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

// The platform operations on a sandbox machine.
class machine_services : public services {
public:
    // Prepares the machine folder (see prepare_machine) and links its programs to
    // `emulator`, by default quendo-wincmd beside the program. `program_folder` is the
    // folder of the running executable: app_folder() gives it as a Windows path. A
    // program folder whose path Windows cannot name is refused first, before anything
    // is written, with std::runtime_error ("this folder's path cannot be named on
    // Windows: ..."): it would be read as another folder.
    machine_services(std::filesystem::path machine_folder, std::filesystem::path program_folder,
                     std::optional<std::filesystem::path> emulator = std::nullopt);

    text env_entry(long n) override;
    text env_value(const text& name) override;
    bool path_exists(const text& path) override;
    void make_folder(const text& path) override;
    void delete_matching(const text& pattern) override;
    std::optional<std::vector<folder_entry>> folder_contents(const text& folder) override;
    std::unique_ptr<process> run_hidden(const text& command) override;
    std::unique_ptr<machine_lock> run_lock() override;
    void settings_save(const text& app, const text& section, const text& key,
                       const text& value) override;
    std::optional<settings_pairs> settings_read_all(const text& app,
                                                    const text& section) override;
    void settings_delete(const text& app, const text& section) override;
    void settings_delete(const text& app) override;
    text app_folder() override;
    text date_text() override;
    text time_text() override;
    std::unique_ptr<shell_object> create_shell_object() override;
    std::unique_ptr<file_system_object> create_file_system_object() override;

private:
    registry& store();

    sandbox::machine machine_;
    std::filesystem::path program_folder_;
    std::vector<text> environment_;
    std::optional<registry> registry_;
};

// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>[\<section>]
key_path settings_key(const text& app, const text& section = {});

}  // namespace quendo::sandbox
