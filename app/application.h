// The four forms of the utility, defined on a forms runtime over one platform.
#pragma once

#include "model/common.h"
#include "model/form_names.h"
#include "platform/forms.h"
#include "platform/services.h"

namespace quendo {

// Defines start, Main, install and uninstall; `os` and `shared` outlive the runtime's forms.
void define_forms(forms& ui, services& os, common& shared);

}  // namespace quendo
