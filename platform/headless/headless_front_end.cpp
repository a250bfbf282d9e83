/*
 * Sends message boxes to the step log as "message" lines and takes the run lock in two steps: a
 * zero wait first, then one bounded wait, each later outcome logged. A lock that throws on opening
 * counts as not taken.
 */
#include "platform/headless/headless_front_end.h"

#include "platform/headless/logged_services.h"

namespace quendo {

void headless_front_end::show_message(const text& message) { log_.write(u"message", message); }

bool take_run_lock(machine_lock& lock, step_log& log, std::chrono::seconds wait) {
    const text what = u"run lock (another installation or removal on this machine)";
    // A lock this account cannot open is one it cannot take: as busy, with the reason.
    try {
        // A free lock is taken at once with nothing logged; only a held one gets the waiting line.
        if (lock.take_within(std::chrono::milliseconds::zero())) return true;
        log.write(what, u"waiting up to " + decimal(wait.count()) + u" s");
        if (lock.take_within(wait)) {
            log.write(what, u"taken");
            return true;
        }
    } catch (const run_time_error& e) {
        log.write(what, u"cannot be opened: " + failure_outcome(e));
        return false;
    }
    log.write(what, u"still held: gave up");
    return false;
}

bool headless_front_end::take_painting(machine_lock& lock) {
    if (take_run_lock(lock, log_, lock_wait_)) return true;
    // Recorded so the unattended mode can tell a lock give-up from other endings; forms::take then
    // ends the program.
    gave_up_waiting_ = true;
    return false;
}

}  // namespace quendo
