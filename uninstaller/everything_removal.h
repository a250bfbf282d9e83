// The everything removal: every recorded edition folder that is plainly ours, the
// product folder, every desktop shortcut of the suite, the Start-menu group, the whole
// settings application and the two shared folders under Common Files.
#pragma once

#include "model/run_outcome.h"
#include "model/run_progress.h"
#include "platform/services.h"

namespace quendo {

// The message of an everything removal that left nothing behind.
inline constexpr text_view everything_removed_message = u"     已清除原有Quendo系统设置";

// Removes everything; the outcome and the message to show: done only when every folder,
// edition record and desktop shortcut of the suite the run set out to remove is gone;
// else what is left, one a line, and the folders it would not name in a command (not
// an absolute path, a link at some level) with why. Every recorded folder goes, listed
// or not, with the product folders above them when they are left empty; the product's
// parent folders go only when empty. From the deletion of the desktop shortcuts on, a
// failing step is skipped and the next one runs; the caller's closing steps continue on
// error too. The removal commands are awaited through `progress`; the caller holds the
// machine's run lock.
run_result remove_everything(services& os, run_progress& progress);

}  // namespace quendo
