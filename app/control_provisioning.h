// The common-dialog control in the system folder: copied there from the distribution
// folder when it is missing, and registered, at every start of the utility.
#pragma once

#include "model/run_progress.h"
#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

// The system folder named by the first of environment entries 1..28 that ends in
// "cmd.exe" once its letters A-Z are lowered: the entry's text between its first "="
// and that "cmd.exe". Empty when none does.
text system_folder_from_environment(services& os);

// The folder the control is provisioned into, with its trailing backslash: the scanned
// system folder when it is the system's own (names compared without case), else the
// system's own. An entry that merely ends in "cmd.exe" names no folder to register from.
text provisioning_folder(services& os);

// The class of the common-dialog control, under which regsvr32 registers its file.
inline constexpr text_view common_dialog_class = u"{F9043C85-F6F2-101A-A3C9-08002B2F49FB}";

// The control's file in the system folder: where the start-up step provisions it.
text provisioned_control(services& os);

// The provisioning's two command lines: the copy (empty when the control is there
// already) and the registration.
struct control_commands {
    text copy;
    text registration;
};

// Composes the commands and checks that their programs can start: what can fail fails
// here, with a run-time error, before anything is started.
control_commands control_provisioning_commands(services& os);

// Starts the copy and awaits it (the registration needs the file in place), then the
// registration; the registration's exit code. A damaged control fails to register.
int provision_control(services& os, const control_commands& commands, run_progress& progress);

}  // namespace quendo
