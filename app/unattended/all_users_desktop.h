// /allusers: the runs put their desktop shortcuts on the all-users desktop, where every
// account of the PC sees them, and take them from there. The runs ask the shell for
// "the desktop" as they always do; this binding answers with the all-users one. All
// else, the record in the running account's settings too, is the machine's own.
#pragma once

#include "platform/services.h"

namespace quendo {

// Each member passes its arguments to the wrapped machine and returns the machine's answer. The
// exception is create_shell_object, which is defined out of line so that it can wrap the shell it
// returns.
class all_users_desktop : public services {
public:
    // Keeps a reference only, neither copying nor owning the machine, so the wrapped services must
    // outlive this object.
    explicit all_users_desktop(services& machine) : machine_(machine) {}

    // Environment, file and folder calls reach the machine unchanged. A run under /allusers
    // therefore sees the same paths and folders as one without it.
    text env_entry(long n) override { return machine_.env_entry(n); }
    text env_value(const text& name) override { return machine_.env_value(name); }
    bool path_exists(const text& path) override { return machine_.path_exists(path); }
    path_state examine_path(const text& path) override { return machine_.examine_path(path); }
    write_obstacle obstacle_to_writing(const text& path) override {
        return machine_.obstacle_to_writing(path);
    }
    void make_folder(const text& path) override { machine_.make_folder(path); }
    void delete_matching(const text& pattern) override { machine_.delete_matching(pattern); }
    std::optional<std::vector<folder_entry>> folder_contents(const text& folder) override {
        return machine_.folder_contents(folder);
    }
    std::unique_ptr<folder_handle> open_folder(const text& folder) override {
        return machine_.open_folder(folder);
    }
    std::vector<text> remove_links_within(const text& folder) override {
        return machine_.remove_links_within(folder);
    }
    void check_program(const text& command) override { machine_.check_program(command); }
    // Processes are started by the machine itself. The process objects it returns are handed back
    // as they are, not wrapped.
    std::unique_ptr<process> run_hidden(const text& command) override { return machine_.run_hidden(command); }
    std::unique_ptr<process> run_watched(const text& command, const text& folder,
                                         std::chrono::seconds stall_bound) override {
        return machine_.run_watched(command, folder, stall_bound);
    }
    bool registered_as_server(const text& class_id, const text& file) override {
        return machine_.registered_as_server(class_id, file);
    }
    // The run lock is the machine's own, so an /allusers run and an ordinary one compete for the
    // same lock.
    std::unique_ptr<machine_lock> run_lock() override { return machine_.run_lock(); }
    // Settings calls pass through unchanged: /allusers moves the shortcuts, not the installation
    // record.
    void settings_save(const text& app, const text& section, const text& key, const text& value) override {
        machine_.settings_save(app, section, key, value);
    }
    std::optional<settings_pairs> settings_read_all(const text& app, const text& section) override {
        return machine_.settings_read_all(app, section);
    }
    void settings_delete(const text& app, const text& section) override {
        machine_.settings_delete(app, section);
    }
    void settings_delete(const text& app) override { machine_.settings_delete(app); }
    void settings_delete_key(const text& app, const text& section, const text& key) override {
        machine_.settings_delete_key(app, section, key);
    }
    text app_folder() override { return machine_.app_folder(); }
    text system_folder() override { return machine_.system_folder(); }
    text date_text() override { return machine_.date_text(); }
    text time_text() override { return machine_.time_text(); }
    // This is the one member not forwarded inline; the .cpp wraps the machine's shell object here.
    std::unique_ptr<shell_object> create_shell_object() override;
    std::unique_ptr<file_system_object> create_file_system_object() override {
        return machine_.create_file_system_object();
    }

private:
    // Dereferenced by every forwarding member, so it must stay valid for this object's whole life.
    services& machine_;
};

}  // namespace quendo
