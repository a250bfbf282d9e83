/*
 * Runs the unattended mode against a sandbox machine. sandbox_host writes to stdout and stderr and
 * opens log files for appending. It builds the sandbox services on the first machine() call and
 * turns sandbox::unnameable_folder into unusable_program_folder. Any std::exception that escapes
 * run_unattended is printed on stderr and ends the run with run_time_error.
 */
#include "app/unattended_on_sandbox.h"

#include <cstdio>
#include <optional>

#include "app/unattended/exit_status.h"
#include "app/unattended/unattended_program.h"
#include "platform/sandbox/running_program.h"
#include "platform/sandbox/services.h"

namespace quendo {

namespace {

class sandbox_host : public unattended_host {
public:
    line_output& standard_output() override { return out_; }
    line_output& standard_error() override { return error_; }

    std::unique_ptr<line_output> open_log(const text& file) override {
        return std::make_unique<stream_output>(sandbox::open_for_appending(file), true);
    }

    services& machine() override {
        // Built once and kept, so later calls return the same services.
        if (!machine_) {
            try {
                machine_.emplace(sandbox::default_machine_folder(), sandbox::folder_of_running_executable());
            } catch (const sandbox::unnameable_folder& e) {
                throw unusable_program_folder{from_utf8(e.what())};
            }
        }
        return *machine_;
    }

private:
    stream_output out_{stdout, false};
    stream_output error_{stderr, false};
    std::optional<sandbox::sandbox_services> machine_;
};

}  // namespace

int run_unattended_on_sandbox(const std::vector<text>& arguments) {
    sandbox_host host;
    try {
        return run_unattended(arguments, host);
    } catch (const std::exception& e) {
        // Not a run-time error of the utility (the store's library, memory): the run
        // cannot be vouched for.
        std::fprintf(stderr, "quendo-setup: %s\n", e.what());
        return static_cast<int>(exit_status::run_time_error);
    }
}

}  // namespace quendo
