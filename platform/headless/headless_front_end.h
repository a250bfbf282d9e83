// The front end of the unattended mode: no window and no message box, ever (a box that
// nobody sees would hold a deployment for ever). What the windows would show goes to the
// step log; a started command is simply awaited.
#pragma once

#include <vector>

#include "platform/forms.h"
#include "platform/headless/step_log.h"

namespace quendo {

class headless_front_end : public front_end {
public:
    explicit headless_front_end(step_log& log) : log_(log) {}

    void refresh(forms&) override {}
    void show_message(const text& message) override;
    int wait_painting(process& program) override { return program.wait(); }

    // Every message the windows would have shown, in order.
    const std::vector<text>& messages() const { return messages_; }

private:
    step_log& log_;
    std::vector<text> messages_;
};

}  // namespace quendo
