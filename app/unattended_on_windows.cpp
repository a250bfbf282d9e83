/*
 * Runs the unattended mode on Windows. The arguments after the program name are converted from
 * wide strings and passed, with a host, to run_unattended. The host writes to the console's
 * standard output and error, opens log files for appending, and creates the Windows services on
 * first request. An exception that escapes the run is written to standard error and gives the
 * run-time-error exit status.
 */
#include "app/unattended_on_windows.h"

#include <exception>
#include <optional>

#include "app/unattended/exit_status.h"
#include "app/unattended/unattended_program.h"
#include "platform/win32_front_end/console_output.h"
#include "platform/win32/owned.h"
#include "platform/win32/running_program.h"
#include "platform/win32/services.h"

namespace quendo {

namespace {

class windows_host : public unattended_host {
public:
    line_output& standard_output() override { return out_; }
    line_output& standard_error() override { return error_; }

    std::unique_ptr<line_output> open_log(const text& file) override {
        return std::make_unique<stream_output>(win32::open_for_appending(file), true);
    }

    services& machine() override {
        if (!os_) {
            // The apartment is created before the services, and being declared first, it is
            // destroyed after them.
            com_.emplace();
            os_.emplace();
        }
        return *os_;
    }

private:
    win32::console_output out_{STD_OUTPUT_HANDLE};
    win32::console_output error_{STD_ERROR_HANDLE};
    std::optional<win32::com_apartment> com_;
    std::optional<win32::windows_services> os_;
};

}  // namespace

int run_unattended_on_windows(int argc, wchar_t** argv) {
    std::vector<text> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(win32::from_wide(argv[i]));
    windows_host host;
    try {
        return run_unattended(arguments, host);
    } catch (const std::exception& e) {
        host.standard_error().write_line(u"quendo-setup: " + from_utf8(e.what()));
        return static_cast<int>(exit_status::run_time_error);
    }
}

}  // namespace quendo
