// The platform operations of another binding, with every step that changes the machine
// written to the step log: each command line started and the exit code it ended with,
// the folders made, the record written or deleted, each shortcut saved and each file
// deleted. A step that fails is logged with its run-time error's number and text, then
// the error goes on to the caller as before.
#pragma once

#include "platform/headless/step_log.h"
#include "platform/services.h"

namespace quendo {

class logged_services : public services {
public:
    logged_services(services& machine, step_log& log) : machine_(machine), log_(log) {}

    text env_entry(long n) override { return machine_.env_entry(n); }
    text env_value(const text& name) override { return machine_.env_value(name); }
    bool path_exists(const text& path) override { return machine_.path_exists(path); }
    path_state examine_path(const text& path) override { return machine_.examine_path(path); }
    write_obstacle obstacle_to_writing(const text& path) override {
        return machine_.obstacle_to_writing(path);
    }
    std::optional<std::vector<folder_entry>> folder_contents(const text& folder) override {
        return machine_.folder_contents(folder);
    }
    std::unique_ptr<folder_handle> open_folder(const text& folder) override {
        return machine_.open_folder(folder);
    }
    // Each link that stays is a line of its own.
    std::vector<text> remove_links_within(const text& folder) override;
    void make_folder(const text& path) override;
    void delete_matching(const text& pattern) override;
    void check_program(const text& command) override;
    std::unique_ptr<process> run_hidden(const text& command) override;
    std::unique_ptr<process> run_watched(const text& command, const text& folder,
                                         std::chrono::seconds stall_bound) override;
    bool registered_as_server(const text& class_id, const text& file) override {
        return machine_.registered_as_server(class_id, file);
    }
    // Its wait is the front end's, which logs it.
    std::unique_ptr<machine_lock> run_lock() override { return machine_.run_lock(); }
    void settings_save(const text& app, const text& section, const text& key, const text& value) override;
    std::optional<settings_pairs> settings_read_all(const text& app, const text& section) override {
        return machine_.settings_read_all(app, section);
    }
    void settings_delete(const text& app, const text& section) override;
    void settings_delete(const text& app) override;
    void settings_delete_key(const text& app, const text& section, const text& key) override;
    text app_folder() override { return machine_.app_folder(); }
    text system_folder() override { return machine_.system_folder(); }
    text date_text() override { return machine_.date_text(); }
    text time_text() override { return machine_.time_text(); }
    std::unique_ptr<shell_object> create_shell_object() override;
    std::unique_ptr<file_system_object> create_file_system_object() override;

private:
    services& machine_;
    step_log& log_;
};

// "run-time error N: text", the outcome logged for a step that failed.
text failure_outcome(const run_time_error& e);

}  // namespace quendo
