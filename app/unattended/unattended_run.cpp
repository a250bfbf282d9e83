#include "app/unattended/unattended_run.h"

#include <algorithm>

#include "app/application.h"
#include "app/unattended/verify_unattended.h"
#include "platform/headless/headless_front_end.h"
#include "platform/headless/logged_services.h"

namespace quendo {

namespace {

// The machine's logged operations, with the run lock kept once a run has taken it:
// freed when the utility is done, not when the run is. A run's lock is a loan of it.
class services_keeping_run_lock : public logged_services {
public:
    using logged_services::logged_services;

    std::unique_ptr<machine_lock> run_lock() override {
        if (!kept_) kept_ = std::make_unique<kept_lock>(logged_services::run_lock());
        return std::make_unique<loan>(*kept_);
    }

private:
    class kept_lock {
    public:
        explicit kept_lock(std::unique_ptr<machine_lock> lock) : lock_(std::move(lock)) {}
        bool take_within(std::chrono::milliseconds timeout) {
            return held_ || (held_ = lock_->take_within(timeout));
        }
        void take() {
            if (!held_) lock_->take();
            held_ = true;
        }

    private:
        std::unique_ptr<machine_lock> lock_;
        bool held_ = false;
    };

    class loan : public machine_lock {
    public:
        explicit loan(kept_lock& lock) : lock_(lock) {}
        bool take_within(std::chrono::milliseconds timeout) override { return lock_.take_within(timeout); }
        void take() override { lock_.take(); }

    private:
        kept_lock& lock_;
    };

    std::unique_ptr<kept_lock> kept_;
};

// The utility with its windows replaced by the step log. The run lock an installation or
// removal takes stays held until the utility ends, so that what follows the run (the
// installation's verification) reads what the run left, not what another run made of it.
class headless_utility {
public:
    headless_utility(services& machine, step_log& log, std::chrono::seconds lock_wait)
        : os_(machine, log), screen_(log, lock_wait), ui_(screen_) {
        define_forms(ui_, os_, shared_);
    }

    // The start-up step up to the main menu; false when the program ended on the way.
    bool start() {
        ui_.start(startup_form_name);
        return !ui_.ended();
    }

    // Opens a form from the main menu (Command1(0) install, Command1(1) uninstall); its
    // list, or nothing when the program ended while the form loaded.
    std::optional<std::vector<text>> open(int menu_button, text_view form_name) {
        ui_.click(u"Main", u"Command1", menu_button);
        if (ui_.ended()) return std::nullopt;
        return list(form_name);
    }

    // Chooses list entry `item` of `form_name` and clicks btn_go. The outcome the run
    // ended with; nothing when the program ended instead (see why_ended).
    std::optional<run_outcome> run(text_view form_name, int item) {
        shared_.last_outcome.reset();
        ui_.choose(form_name, u"Combo1", item);
        ui_.click(form_name, u"btn_go");
        if (ui_.ended()) return std::nullopt;
        return shared_.last_outcome;
    }

    // Why the program ended before its run had a message: it gave up waiting for
    // another run, or a run-time error reached a handler.
    exit_status why_ended() const {
        return screen_.gave_up_waiting() ? exit_status::busy : exit_status::run_time_error;
    }

    const std::vector<text>& list(text_view form_name) {
        return ui_.find(form_name)->control(u"Combo1").items;
    }

    services& os() { return os_; }
    // Whether the control's registration at start-up ended with an error.
    bool control_registration_failed() const { return shared_.control_registration.value_or(0) != 0; }
    void list_only(const text& code) { shared_.listed_edition = code; }

private:
    services_keeping_run_lock os_;
    headless_front_end screen_;
    forms ui_;
    common shared_;
};

// A run that did its work still tells of a control that did not register at start-up.
exit_status told_of_control(exit_status status, const headless_utility& utility) {
    return status == exit_status::done && utility.control_registration_failed()
               ? exit_status::control_unregistered
               : status;
}

constexpr int install_button = 0;
constexpr int uninstall_button = 1;

int index_of(const std::vector<text>& items, const auto& matches) {
    const auto found = std::find_if(items.begin(), items.end(), matches);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace

exit_status install_unattended(services& machine, step_log& log, std::chrono::seconds lock_wait,
                               const text& code) {
    headless_utility utility(machine, log, lock_wait);
    if (!utility.start()) return exit_status::run_time_error;
    const auto items = utility.open(install_button, u"install");
    if (!items) return exit_status::run_time_error;
    // An entry reads code + " " + caption.
    const int item = index_of(*items, [&](const text& i) { return i.starts_with(code + u" "); });
    if (item < 0) {
        log.write(u"package " + utility.os().app_folder() + u"\\" + code, u"not in the distribution folder");
        return exit_status::not_there;
    }
    const auto outcome = utility.run(u"install", item);
    if (!outcome) return utility.why_ended();
    if (*outcome != run_outcome::done) return exit_status_of(*outcome);
    // Over an incomplete installation this run was a repair: done only when the whole
    // edition verifies.
    no_output problem_lines;
    return told_of_control(verify_unattended(machine, log, problem_lines, code), utility);
}

exit_status uninstall_unattended(services& machine, step_log& log, std::chrono::seconds lock_wait,
                                 const text& code) {
    headless_utility utility(machine, log, lock_wait);
    if (!utility.start()) return exit_status::run_time_error;
    // The form lists this edition's folders alone, so that other editions' never crowd
    // them out of its list.
    utility.list_only(code);
    const auto listed = utility.open(uninstall_button, u"uninstall");
    if (!listed) return exit_status::run_time_error;
    if (std::count(listed->begin(), listed->end(), code) == 0) {
        log.write(u"edition " + code, u"not installed");
        return exit_status::not_there;
    }
    // Each removal loads the form afresh without the folder it removed.
    for (;;) {
        const int item = index_of(utility.list(u"uninstall"), [&](const text& i) { return i == code; });
        if (item < 0) break;
        const auto outcome = utility.run(u"uninstall", item);
        if (!outcome) return utility.why_ended();
        if (*outcome != run_outcome::done) return exit_status_of(*outcome);
    }
    return told_of_control(exit_status::done, utility);
}

exit_status uninstall_everything_unattended(services& machine, step_log& log,
                                            std::chrono::seconds lock_wait) {
    headless_utility utility(machine, log, lock_wait);
    if (!utility.start()) return exit_status::run_time_error;
    const auto listed = utility.open(uninstall_button, u"uninstall");
    if (!listed) return exit_status::run_time_error;
    // The remove-everything entry is the last one.
    const auto outcome = utility.run(u"uninstall", static_cast<int>(listed->size()) - 1);
    if (!outcome) return utility.why_ended();
    return told_of_control(exit_status_of(*outcome), utility);
}

}  // namespace quendo
