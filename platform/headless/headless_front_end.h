// The front end of the unattended mode: no window and no message box, ever (a box that
// nobody sees would hold a deployment for ever). What the windows would show goes to the
// step log; a started command is simply awaited; the machine's run lock is awaited for
// a bounded time, and then the run gives up.
//
// What of a layout it draws:
//  [ ] nothing: the forms runtime's state is all there is, and the messages are logged
#pragma once

#include <chrono>

#include "platform/headless/blocking_front_end.h"
#include "platform/headless/step_log.h"

namespace quendo {

// Takes the machine's run lock, waiting up to `wait` for another run to end, each step
// logged; whether it is held. A lock that cannot be opened is not held, the reason logged.
bool take_run_lock(machine_lock& lock, step_log& log, std::chrono::seconds wait);

class headless_front_end : public blocking_front_end {
public:
    // `lock_wait`: how long a run waits for another one on the machine to end.
    headless_front_end(step_log& log, std::chrono::seconds lock_wait) : log_(log), lock_wait_(lock_wait) {}

    // Logged in place of kept.
    void show_message(const text& message) override;
    void note(text_view step, text_view outcome) override { log_.write(step, outcome); }
    bool take_painting(machine_lock& lock) override;

    // Whether a run gave up waiting for the run lock (and so the program ended).
    bool gave_up_waiting() const { return gave_up_waiting_; }

private:
    step_log& log_;
    std::chrono::seconds lock_wait_;
    bool gave_up_waiting_ = false;
};

}  // namespace quendo
