// The installation run: the click of `btn_go` on the `install` form.
#pragma once

#include "model/common.h"
#include "model/run_outcome.h"
#include "platform/forms.h"
#include "platform/services.h"

namespace quendo {

// The message of a run that installed the edition completely.
inline constexpr text_view installation_done_message = u"安装完成";

// Installs the edition chosen on `install` into its own folder under Program Files:
// writes the installation record, makes the folder, copies the package from the
// distribution folder, waits for the copy and, when it is whole, saves the desktop
// shortcuts. Progress shows on Check1(0..2); the outcome in a message, and returned.
run_outcome run_installation(forms& ui, services& os, common& shared, form& install);

// Clears the three progress boxes Check1(0), Check1(1), Check1(2), in that order.
void clear_progress(form& install);

}  // namespace quendo
