// A front end without a screen: it draws nothing, keeps each message box's text and
// answers the box at once, awaits a started program and the run lock by blocking, and
// runs what waits for a paint at once. The unattended mode's front end, the tests' and
// the benchmarks' are this one, with what each changes of it.
//
// What of a layout it draws:
//  [ ] nothing: the forms runtime's state is all there is
#pragma once

#include <utility>
#include <vector>

#include "platform/forms.h"

namespace quendo {

class blocking_front_end : public front_end {
public:
    // The texts of the message boxes shown, in order.
    std::vector<text> messages;
    // The lines noted for the run's log, step and outcome, in order.
    std::vector<std::pair<text, text>> notes;

    void refresh(forms&) override {}
    void show_message(const text& message) override { messages.push_back(message); }
    void note(text_view step, text_view outcome) override { notes.emplace_back(step, outcome); }
    int wait_painting(process& program) override { return program.wait(); }
    bool take_painting(machine_lock& lock) override {
        lock.take();
        return true;
    }
    void when_painted(std::function<void()> painted) override { painted(); }
};

}  // namespace quendo
