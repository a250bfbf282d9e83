#include "app/unattended/unattended_run.h"

#include "app/control_provisioning.h"
#include "app/unattended/verify_unattended.h"
#include "installer/installation_run.h"
#include "platform/headless/headless_front_end.h"
#include "platform/headless/logged_services.h"
#include "uninstaller/discovery.h"
#include "uninstaller/everything_removal.h"
#include "uninstaller/one_edition_removal.h"

namespace quendo {

namespace {

// Nothing to show: a started command is simply awaited, and the machine's steps are
// logged by the services; what the run tells beside them is logged here.
class unattended_progress : public install_progress {
public:
    explicit unattended_progress(step_log& log) : log_(log) {}
    int wait_for(process& command) override { return command.wait(); }
    void note(text_view step, text_view outcome) override { log_.write(step, outcome); }

private:
    step_log& log_;
};

// A run with what the windows would have shown of it in the log.
class logged_run {
public:
    logged_run(services& machine, step_log& log, std::chrono::seconds lock_wait)
        : os_(machine, log), log_(log), lock_wait_(lock_wait), progress_(log) {}

    // The start-up step, then `run` under the run lock: its exit status, or control_unregistered
    // for a run that did its work when the control did not register. A run whose record
    // did not reach the disk as it let the lock go ends with that run-time error.
    template <class Run>
    exit_status operator()(Run run) {
        try {
            const int registration = provision_control(os_, control_provisioning_commands(os_), progress_);
            const auto lock = os_.run_lock();
            if (!take_run_lock(*lock, log_, lock_wait_)) return exit_status::busy;
            const exit_status status = run();
            lock->release();
            return status == exit_status::done && registration != 0 ? exit_status::control_unregistered
                                                                    : status;
        } catch (const run_time_error& e) {
            log_.write(u"message", run_time_error_message(e));
            // What the administrator can do goes to the log beside the message.
            if (!e.advice().empty()) log_.write(u"run-time error " + decimal(e.number()), e.advice());
            return exit_status::run_time_error;
        }
    }

    services& os() { return os_; }
    unattended_progress& progress() { return progress_; }
    // The run's message, as a window would have shown it; the exit status of its outcome.
    exit_status ended(const run_result& result) {
        log_.write(u"message", result.message);
        return exit_status_of(result.outcome);
    }

private:
    logged_services os_;
    step_log& log_;
    std::chrono::seconds lock_wait_;
    unattended_progress progress_;
};

// The edition as the catalogue spells it: the command line gives no other.
const edition& catalogued(const text& code) {
    const edition* known = find_edition(code);
    if (!known) raise(error_number::invalid_argument, code);
    return *known;
}

// The recorded folders of edition `code`, in the record's order.
std::vector<text> folders_of(services& os, const text& code) {
    std::vector<text> folders;
    for (const recorded_folder& found : recorded_folders(os))
        if (found.code == code) folders.push_back(found.folder);
    return folders;
}

}  // namespace

exit_status install_unattended(services& machine, step_log& log, std::chrono::seconds lock_wait,
                               const text& code) {
    logged_run utility(machine, log, lock_wait);
    return utility([&] {
        services& os = utility.os();
        const installation_result installed =
            install_edition(os, catalogued(code), os.app_folder(), utility.progress());
        if (const exit_status status = utility.ended(installed); status != exit_status::done) return status;
        // Over an incomplete installation this run was a repair: done only when the whole
        // edition verifies, still under the lock, against the files it copied.
        return verify_installation_unattended(machine, log, code, installed.package);
    });
}

exit_status uninstall_unattended(services& machine, step_log& log, std::chrono::seconds lock_wait,
                                 const text& code) {
    logged_run utility(machine, log, lock_wait);
    return utility([&] {
        services& os = utility.os();
        std::vector<text> folders = folders_of(os, code);
        if (folders.empty()) {
            log.write(u"edition " + code, u"not installed");
            return exit_status::not_there;
        }
        // Each removal takes its folder from the record, or the edition's whole record
        // with its last folder: the record is read afresh after each, at most once per
        // folder first found.
        for (std::size_t left_to_remove = folders.size(); left_to_remove > 0 && !folders.empty();
             --left_to_remove) {
            const exit_status status =
                utility.ended(remove_one_edition(os, code, folders.front(), utility.progress()));
            if (status != exit_status::done) return status;
            folders = folders_of(os, code);
        }
        return exit_status::done;
    });
}

exit_status uninstall_everything_unattended(services& machine, step_log& log,
                                            std::chrono::seconds lock_wait) {
    logged_run utility(machine, log, lock_wait);
    return utility([&] { return utility.ended(remove_everything(utility.os(), utility.progress())); });
}

}  // namespace quendo
