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
};

// The windows' wait: the forms stay painted, and no input is handled meanwhile.
class painted_wait : public run_progress {
public:
    explicit painted_wait(forms& ui) : ui_(ui) {}
    int wait_for(process& command) override { return ui_.wait_for(command); }

private:
    forms& ui_;
};

}  // namespace quendo
