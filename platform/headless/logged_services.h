// The platform operations of another binding, with every step that changes the machine
// written to the step log: each command line started and the exit code it ended with,
// the folders made, the record written or deleted, each shortcut saved and each file
// deleted. A step that fails is logged with its run-time error's number and text, then
// the error goes on to the caller as before.
#pragma once

#include "platform/headless/forwarding_services.h"
#include "platform/headless/step_log.h"

namespace quendo {

class logged_services : public forwarding_services {
public:
    logged_services(services& machine, step_log& log) : forwarding_services(machine), log_(log) {}

    // Each link that stays is a line of its own.
    std::vector<text> remove_links_within(const text& folder) override;
    void make_folder(const text& path) override;
    void delete_matching(const text& pattern) override;
    void check_program(const text& command) override;
    std::unique_ptr<process> run_hidden(const text& command) override;
    std::unique_ptr<process> run_watched(const text& command, const text& folder,
                                         std::chrono::seconds stall_bound) override;
    // The run lock is passed on: its wait is the front end's, which logs it.
    void settings_save(const text& app, const text& section, const text& key, const text& value) override;
    void settings_delete(const text& app, const text& section) override;
    void settings_delete(const text& app) override;
    void settings_delete_key(const text& app, const text& section, const text& key) override;
    std::unique_ptr<shell_object> create_shell_object() override;
    std::unique_ptr<file_system_object> create_file_system_object() override;

private:
    step_log& log_;
};

// "run-time error N: text", the outcome logged for a step that failed.
text failure_outcome(const run_time_error& e);

}  // namespace quendo
