// The click on btn_go of `uninstall`: the branch for the chosen entry, the removal, and
// the closing steps, which end with the form loaded afresh.
#pragma once

#include "model/common.h"
#include "platform/forms.h"
#include "platform/services.h"

namespace quendo {

// The removal's message shows before the form loads afresh.
void run_uninstallation(forms& ui, services& os, common& shared, form& uninstall);

}  // namespace quendo
