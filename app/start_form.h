// `start`: the startup form. Its Load checks what the provisioning of the common-dialog
// control into the system folder needs, shows the main menu and closes itself before it
// is ever drawn; the control is copied and registered once the menu is on screen, and
// the registration's exit code kept for whoever reports the run.
#pragma once

#include "model/common.h"
#include "platform/forms.h"
#include "platform/services.h"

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

class start_form : public form {
public:
    start_form(forms& ui, services& os, common& shared);

private:
    void on_load() override;
    services& os_;
    common& shared_;
};

}  // namespace quendo
