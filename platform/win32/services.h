// The Win32 binding of every platform operation.
#pragma once

#include "platform/services.h"
#include "platform/win32/later_windows.h"

namespace quendo::win32 {

class windows_services : public services {
public:
    // `later`: the functions of later Windows it may use; the fallbacks where missing.
    explicit windows_services(const later_windows_functions& later = later_windows()) : later_(later) {}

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
    // The program the command line starts (program_to_start); 53 when it names none.
    text program_of(const text& command);
    // The key under HKEY_CURRENT_USER with all it holds; error 5 when it does not exist.
    void delete_tree(const text& key);

    later_windows_functions later_;
};

}  // namespace quendo::win32
