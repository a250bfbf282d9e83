// The platform operations of another binding, passed on unchanged: the base of the
// wrappers that change a few of them (the step log, the all-users desktop), so that
// each overrides only what it changes and a new operation is forwarded here once.
#pragma once

#include "platform/services.h"

namespace quendo {

// Every operation is overridden to call machine_ with the same arguments and hand back its result
// unchanged, so a subclass that overrides one behaves as machine_ for all the rest.
class forwarding_services : public services {
public:
    // Holds a reference only: the wrapped binding must outlive this wrapper.
    explicit forwarding_services(services& machine) : machine_(machine) {}

    // Entries keep machine_'s numbering, so first_in_environment scans the same entries through a
    // wrapper as without one.
    text env_entry(long n) override { return machine_.env_entry(n); }
    text env_value(const text& name) override { return machine_.env_value(name); }
    bool path_exists(const text& path) override { return machine_.path_exists(path); }
    path_state examine_path(const text& path) override { return machine_.examine_path(path); }
    void make_folder(const text& path) override { machine_.make_folder(path); }
    void delete_matching(const text& pattern) override { machine_.delete_matching(pattern); }
    std::optional<std::vector<folder_entry>> folder_contents(const text& folder) override {
        return machine_.folder_contents(folder);
    }
    // Handles, processes, locks and objects returned as unique_ptr pass straight to the caller,
    // who then owns them; the wrapper keeps none of them.
    std::unique_ptr<folder_handle> open_folder(const text& folder) override {
        return machine_.open_folder(folder);
    }
    write_obstacle obstacle_to_writing(const text& path) override {
        return machine_.obstacle_to_writing(path);
    }
    std::vector<text> remove_links_within(const text& folder) override {
        return machine_.remove_links_within(folder);
    }
    void check_program(const text& command) override { machine_.check_program(command); }
    std::unique_ptr<process> run_hidden(const text& command) override { return machine_.run_hidden(command); }
    std::unique_ptr<process> run_watched(const text& command, const text& folder,
                                         std::chrono::seconds stall_bound) override {
        return machine_.run_watched(command, folder, stall_bound);
    }
    bool registered_as_server(const text& class_id, const text& file) override {
        return machine_.registered_as_server(class_id, file);
    }
    // The lock is machine_'s own, so a wrapped run waits on whatever the wrapped binding locks.
    std::unique_ptr<machine_lock> run_lock() override { return machine_.run_lock(); }
    void settings_save(const text& app, const text& section, const text& key, const text& value) override {
        machine_.settings_save(app, section, key, value);
    }
    std::optional<settings_pairs> settings_read_all(const text& app, const text& section) override {
        return machine_.settings_read_all(app, section);
    }
    void settings_delete(const text& app, const text& section) override {
        machine_.settings_delete(app, section);
    }
    // Both settings_delete overloads are forwarded; a subclass that overrides only one hides the
    // other from calls made through the subclass's type, though calls through services still reach
    // it.
    void settings_delete(const text& app) override { machine_.settings_delete(app); }
    void settings_delete_key(const text& app, const text& section, const text& key) override {
        machine_.settings_delete_key(app, section, key);
    }
    text app_folder() override { return machine_.app_folder(); }
    text system_folder() override { return machine_.system_folder(); }
    // Date and time texts are machine_'s, so a wrapper keeps the clock of the binding it wraps.
    text date_text() override { return machine_.date_text(); }
    text time_text() override { return machine_.time_text(); }
    std::unique_ptr<shell_object> create_shell_object() override { return machine_.create_shell_object(); }
    std::unique_ptr<file_system_object> create_file_system_object() override {
        return machine_.create_file_system_object();
    }

protected:
    // Protected so that subclasses can reach the wrapped binding directly from the operations they
    // change.
    services& machine_;
};

// The shell object of another binding, passed on unchanged, for the wrappers' shells.
class forwarding_shell : public shell_object {
public:
    // Takes ownership of the wrapped shell, which lives as long as this object.
    explicit forwarding_shell(std::unique_ptr<shell_object> shell) : shell_(std::move(shell)) {}

    text desktop_folder() override { return shell_->desktop_folder(); }
    text common_programs_folder() override { return shell_->common_programs_folder(); }
    text all_users_desktop_folder() override { return shell_->all_users_desktop_folder(); }
    void save_shortcut(const text& link, const text& target, const text& icon,
                       std::optional<int> window_style) override {
        // window_style passes as given, an empty one included, so shell_ decides what no style
        // means.
        shell_->save_shortcut(link, target, icon, window_style);
    }
    text shortcut_target(const text& link) override { return shell_->shortcut_target(link); }

protected:
    std::unique_ptr<shell_object> shell_;
};

}  // namespace quendo
