// What a run asks of its caller while it works. The windows wait with their forms kept
// painted; the unattended mode simply waits. What a run has done comes back as its
// result, not through here.
#pragma once

#include "platform/forms.h"
#include "platform/services.h"

namespace quendo {

class run_progress {
public:
    virtual ~run_progress() = default;
    // Waits for a command the run started; its exit code.
    virtual int wait_for(process& command) = 0;
    // A line of the run's log: what a run tells beside its message (the files a failed
    // copy left out, say). The unattended mode logs it; the windows keep no log.
    virtual void note(text_view step, text_view outcome) {
        (void)step;
        (void)outcome;
    }
};

// The windows' wait: the forms stay painted, and no input is handled meanwhile.
class painted_wait : public run_progress {
public:
    explicit painted_wait(forms& ui) : ui_(ui) {}
    int wait_for(process& command) override { return ui_.wait_for(command); }
    void note(text_view step, text_view outcome) override { ui_.note(step, outcome); }

private:
    forms& ui_;
};

}  // namespace quendo
