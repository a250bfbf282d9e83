#include "platform/headless/headless_front_end.h"

namespace quendo {

void headless_front_end::show_message(const text& message) { log_.write(u"message", message); }

bool headless_front_end::take_painting(machine_lock& lock) {
    if (lock.take_within(std::chrono::milliseconds::zero())) return true;
    const text what = u"run lock (another installation or removal on this machine)";
    log_.write(what, u"waiting up to " + decimal(lock_wait_.count()) + u" s");
    if (lock.take_within(lock_wait_)) {
        log_.write(what, u"taken");
        return true;
    }
    log_.write(what, u"still held: gave up");
    gave_up_waiting_ = true;
    return false;
}

}  // namespace quendo
