// The one-edition removal: one recorded folder of the edition, and when it was the
// edition's last, its desktop shortcuts, its Start-menu shortcut and its installation
// record.
#pragma once

#include "model/run_outcome.h"
#include "model/run_progress.h"
#include "platform/services.h"

namespace quendo {

// The message of a removal that took away everything of the edition.
text edition_removed_message(const text& code);

// Removes the edition `code` recorded in `folder`; the outcome and the message to show
// (done also when the edition's other folders stay listed). The folder is removed only
// when it is plainly one of ours: its text passes the rule and no level of it is a link.
// Its pair of the record goes once the folder is known to be gone, so that an edition
// that stays is listed and can be removed again; the whole record, the shortcuts and the
// Start-menu link go with the edition's last folder. A shortcut that cannot be deleted
// is named in the message; the removal goes on. The removal commands are awaited through
// `progress`; the caller holds the machine's run lock.
run_result remove_one_edition(services& os, const text& code, const text& folder, run_progress& progress);

}  // namespace quendo
