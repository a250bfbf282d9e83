/*
 * Turns the command line into a request and carries it out. A refused line gets its reason and the
 * usage on standard error with bad_command_line, and /? gets the usage on standard output. Any
 * other action opens the log (the /log file, or standard error without one), writes start and end
 * entries around the action, and turns a run-time error or an unusable program folder into an exit
 * status. Verifying actions take the run lock here, while installing and removing runs take it
 * themselves. A failed write to standard output or to the log makes the exit code run_time_error.
 */
#include "app/unattended/unattended_program.h"

#include "app/unattended/all_users_desktop.h"
#include "app/unattended/edition_json.h"
#include "app/unattended/edition_list.h"
#include "app/unattended/exit_status.h"
#include "app/unattended/switches.h"
#include "app/unattended/unattended_run.h"
#include "app/unattended/verify_unattended.h"
#include "platform/headless/headless_front_end.h"
#include "platform/headless/logged_services.h"
#include "platform/headless/step_log.h"

namespace quendo {

namespace {

// Writes each "\n"-separated piece as its own line. Because the loop runs while start is at most
// the size, an empty text writes one empty line and a trailing "\n" writes a final empty one. For
// "a\nb" (size 3) it writes "a", then "b", and start becomes 4, which ends the loop.
void write_lines(line_output& out, text_view lines) {
    std::size_t start = 0;
    while (start <= lines.size()) {
        std::size_t stop = lines.find(u'\n', start);
        if (stop == text_view::npos) stop = lines.size();
        out.write_line(lines.substr(start, stop - start));
        start = stop + 1;
    }
}

// The arguments with one space between them and no quoting, for the log's start entry; no
// arguments give an empty text.
text joined(const std::vector<text>& arguments) {
    text line;
    for (const text& argument : arguments) line += (line.empty() ? u"" : u" ") + argument;
    return line;
}

// Verifying reads every installed file: while another run installs or removes, it would
// report a half-made folder as incomplete. It waits for that run as the runs do.
bool verifies(const unattended_request& request) {
    return request.action == unattended_action::verify || request.action == unattended_action::verify_all ||
           (request.action == unattended_action::list && request.verified);
}

// The action on `machine`; the runs that change it take the run lock themselves.
exit_status act_on(services& machine, const unattended_request& request, unattended_host& host,
                   step_log& log) {
    // help does nothing here because run_unattended answers it before any log is opened.
    switch (request.action) {
        case unattended_action::install:
            return install_unattended(machine, log, request.lock_wait, request.edition);
        case unattended_action::uninstall:
            return uninstall_unattended(machine, log, request.lock_wait, request.edition);
        case unattended_action::uninstall_all:
            return uninstall_everything_unattended(machine, log, request.lock_wait);
        case unattended_action::verify:
            return verify_unattended(machine, log, host.standard_output(), request.edition, request.content);
        case unattended_action::verify_all:
            return verify_unattended(machine, log, host.standard_output(), std::nullopt, request.content);
        case unattended_action::list:
            // A list always ends done, whatever it found.
            if (request.json)
                write_edition_json(machine, host.standard_output(), request.verified, request.content);
            else
                write_edition_list(machine, host.standard_output());
            return exit_status::done;
        case unattended_action::help: break;
    }
    return exit_status::done;
}

// The action, a verifying one under the run lock, let go before the exit status tells.
exit_status act(const unattended_request& request, unattended_host& host, step_log& log) {
    // host.machine() is called here for every action, so a machine that cannot be made raises
    // before the action begins; run_unattended catches it.
    all_users_desktop for_every_account(host.machine());
    services& machine = request.all_users ? for_every_account : host.machine();
    if (!verifies(request)) return act_on(machine, request, host, log);
    const auto lock = machine.run_lock();
    // take_run_lock waits up to lock_wait; when it gives up, nothing is verified and the run ends
    // busy.
    if (!take_run_lock(*lock, log, request.lock_wait)) return exit_status::busy;
    const exit_status status = act_on(machine, request, host, log);
    lock->release();
    return status;
}

}  // namespace

int run_unattended(const std::vector<text>& arguments, unattended_host& host) {
    const auto read = read_switches(arguments);
    // A refused line opens no log and writes no start entry.
    if (const auto* fault = std::get_if<command_line_fault>(&read)) {
        write_lines(host.standard_error(), u"quendo-setup: " + fault->reason);
        write_lines(host.standard_error(), usage_text());
        return static_cast<int>(exit_status::bad_command_line);
    }
    const auto& request = std::get<unattended_request>(read);
    if (request.action == unattended_action::help) {
        write_lines(host.standard_output(), usage_text());
        // The usage is the whole product of /?, so a failed standard output makes it
        // run_time_error.
        if (const auto why = host.standard_output().failure()) {
            host.standard_error().write_line(u"quendo-setup: cannot write standard output: " + *why);
            return static_cast<int>(exit_status::run_time_error);
        }
        return static_cast<int>(exit_status::done);
    }

    // Stays empty without /log, and step_log then writes to standard error.
    std::unique_ptr<line_output> log_file;
    if (request.log_file) {
        try {
            // A log that cannot be opened ends the run before any step, reported on standard error
            // because no log exists yet.
            log_file = host.open_log(*request.log_file);
        } catch (const run_time_error& e) {
            host.standard_error().write_line(u"quendo-setup: cannot write the log " + *request.log_file +
                                             u": " + failure_outcome(e));
            return static_cast<int>(exit_status::run_time_error);
        }
    }
    step_log log(log_file ? *log_file : host.standard_error());
    log.write(u"start", joined(arguments));
    // Starts as run_time_error so that a caught run-time error leaves it unchanged.
    exit_status status = exit_status::run_time_error;
    try {
        status = act(request, host, log);
    } catch (const run_time_error& e) {
        log.write(u"run-time error", failure_outcome(e));
    } catch (const unusable_program_folder& e) {
        log.write(u"program folder", e.reason);
        status = exit_status::bad_command_line;
    }
    // Lines that did not reach their reader make the run's report worthless.
    const auto refused = [&](text_view what, const line_output& output) {
        const auto why = output.failure();
        if (why) host.standard_error().write_line(u"quendo-setup: cannot write " + text(what) + u": " + *why);
        return why.has_value();
    };
    // Checked before the end entry, so that entry shows the code as changed.
    if (refused(u"standard output", host.standard_output())) status = exit_status::run_time_error;
    const int code = static_cast<int>(status);
    log.write(u"end", u"exit code " + decimal(code) + u" (" + text(word_of(status)) + u")");
    // Without a log file the log is standard error itself.
    if (log_file ? refused(u"the log " + *request.log_file, *log_file)
                 : host.standard_error().failure().has_value())
        return static_cast<int>(exit_status::run_time_error);
    return code;
}

}  // namespace quendo
