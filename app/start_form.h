// `start`: the startup form. Its Load checks what the provisioning of the common-dialog
// control into the system folder needs, shows the main menu and closes itself before it
// is ever drawn; the control is copied and registered once the menu is on screen.
#pragma once

#include "app/control_provisioning.h"
#include "platform/forms.h"
#include "platform/services.h"

namespace quendo {

class start_form : public form {
public:
    start_form(forms& ui, services& os);

private:
    void on_load() override;
    services& os_;
};

}  // namespace quendo
