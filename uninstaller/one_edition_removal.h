// The one-edition removal: the edition's installation folder, its desktop shortcuts,
// its Start-menu shortcut and its installation record.
#pragma once

#include "model/run_outcome.h"
#include "platform/forms.h"
#include "platform/services.h"

namespace quendo {

// The message of a removal that took away everything of the edition.
text edition_removed_message(const text& code);

// Removes the edition `code` recorded in `folder`; the outcome and the message to show. The
// folder is removed only when it is plainly one of ours, and the record is kept while
// the folder is still there, so that the edition stays listed and can be removed again.
// A shortcut that cannot be deleted is named in the message; the removal goes on.
run_result remove_one_edition(forms& ui, services& os, const text& code, const text& folder);

}  // namespace quendo
