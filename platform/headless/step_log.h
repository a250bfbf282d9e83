// The log of an unattended run: one line per step, "time<TAB>step<TAB>outcome", so that
// an administrator and a script read the same thing.
#pragma once

#include "platform/headless/line_output.h"

namespace quendo {

class step_log {
public:
    explicit step_log(line_output& out) : out_(out) {}
    // A tab or a line break inside `step` or `outcome` would split the line: a line
    // break becomes " | ", a tab a blank.
    void write(text_view step, text_view outcome);

private:
    line_output& out_;
};

}  // namespace quendo
