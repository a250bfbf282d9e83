// The install and uninstall forms: each lists what it can do in Combo1 and does the
// chosen entry on btn_go. The chosen entry is the shared `selected_item`.
#pragma once

#include "model/common.h"
#include "platform/forms.h"
#include "platform/services.h"

namespace quendo {

class working_form : public form {
protected:
    working_form(forms& ui, const layout::form& design, services& os, common& shared);

    // As the form loads: nothing chosen yet, so btn_go has nothing to do.
    void choose_nothing();
    // A click in Combo1: its entry becomes the chosen one, for btn_go to do.
    void choose_listed_entry();

    services& os_;
    common& shared_;
};

}  // namespace quendo
