// /verify of the common-dialog control that every start provisions: the file is in the
// system folder and its class is registered to that file. A control that was already
// there is never replaced, so a damaged one stays until it is found here.
#pragma once

#include "platform/headless/line_output.h"
#include "platform/headless/step_log.h"
#include "platform/services.h"

namespace quendo {

// Whether the control is in place and registered; when not, one problem line
// "control<TAB>system folder<TAB>missing|not_registered<TAB>file", fields escaped as
// /list escapes them, and the same in the log.
bool verify_control(services& machine, step_log& log, line_output& out);

}  // namespace quendo
