// The platform operations on a sandbox machine: the Linux binding of the services.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/sandbox/machine.h"
#include "platform/sandbox/registry.h"
#include "platform/services.h"

namespace quendo::sandbox {

// A program folder whose path Windows cannot name.
class unnameable_folder : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform operations on a sandbox machine. Every path on drive C: is looked up
// beneath the machine folder by the one resolver (beneath.h): a link or a mount at any
// level of it, the last too, fails the operation with run-time error 75 naming that level,
// and nothing is read, written or deleted through it. examine_path calls such a level
// linked instead, and a folder's listing and lookup show no link or mount. On Z:, the
// Linux side, links are followed, as xcopy reads the distribution folder.
class sandbox_services : public services {
public:
    // Prepares the machine folder (see prepare_machine) and links its programs to
    // `emulator`, by default quendo-wincmd beside the program. `program_folder` is the
    // folder of the running executable: app_folder() gives it as a Windows path. A
    // program folder whose path Windows cannot name is refused first, before anything
    // is written, with unnameable_folder ("this folder's path cannot be named on
    // Windows: ..."): it would be read as another folder.
    sandbox_services(std::filesystem::path machine_folder, std::filesystem::path program_folder,
                     std::optional<std::filesystem::path> emulator = std::nullopt);

    text env_entry(long n) override;
    text env_value(const text& name) override;
    bool path_exists(const text& path) override;
    path_state examine_path(const text& path) override;
    write_obstacle obstacle_to_writing(const text& path) override;
    void make_folder(const text& path) override;
    void delete_matching(const text& pattern) override;
    std::optional<std::vector<folder_entry>> folder_contents(const text& folder) override;
    std::unique_ptr<folder_handle> open_folder(const text& folder) override;
    std::vector<text> remove_links_within(const text& folder) override;
    void check_program(const text& command) override;
    std::unique_ptr<process> run_hidden(const text& command) override;
    std::unique_ptr<process> run_watched(const text& command, const text& folder,
                                         std::chrono::seconds stall_bound) override;
    bool registered_as_server(const text& class_id, const text& file) override;
    std::unique_ptr<machine_lock> run_lock() override;
    void settings_save(const text& app, const text& section, const text& key, const text& value) override;
    std::optional<settings_pairs> settings_read_all(const text& app, const text& section) override;
    void settings_delete(const text& app, const text& section) override;
    void settings_delete(const text& app) override;
    void settings_delete_key(const text& app, const text& section, const text& key) override;
    text app_folder() override;
    text system_folder() override;
    text date_text() override;
    text time_text() override;
    std::unique_ptr<shell_object> create_shell_object() override;
    std::unique_ptr<file_system_object> create_file_system_object() override;

private:
    // The Linux file of the program the command line starts; 53, logged as not found,
    // when there is none.
    std::filesystem::path program_of(const text& command);
    registry& store();
    // While a run holds the machine's run lock, the store's commits wait for its end, and
    // are written to disk in one go before the lock is let go.
    class store_settling_lock;
    void defer_store_writing();
    void write_store_to_disk();

    sandbox::machine machine_;
    std::filesystem::path program_folder_;
    std::vector<text> environment_;
    std::optional<registry> registry_;
    bool deferring_store_writing_ = false;
};

// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>[\<section>]
key_path settings_key(const text& app, const text& section = {});

}  // namespace quendo::sandbox
