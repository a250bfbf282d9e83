// /verify <code>|all: whether the installed editions are complete, one line per
// problem on standard output, changing nothing.
#pragma once

#include <optional>
#include <vector>

#include "app/unattended/exit_status.h"
#include "installer/package_check.h"
#include "platform/headless/line_output.h"
#include "platform/headless/step_log.h"
#include "platform/services.h"

namespace quendo {

// Verifies edition `code`, or every installed edition when there is none. Each problem
// is a line "code<TAB>folder<TAB>what<TAB>path" (fields escaped as /list escapes them).
// With an edition installed, the common-dialog control too (verify_control).
// done when everything verified is complete; failed when something is incomplete;
// otherwise control_unregistered when the control is missing or not registered;
// otherwise not_there when the edition is not installed (or no edition is), or an
// installed edition's package is missing.
// `by_content`: every file's bytes too, and what a folder holds beyond its package.
exit_status verify_unattended(services& machine, step_log& log, line_output& out,
                              const std::optional<text>& code, bool by_content = false);

// The closing verification of an installation of `code`, as verify_unattended for the
// edition, against the package's files as the installation listed them (the package is
// not listed again), its problems in the log alone.
exit_status verify_installation_unattended(services& machine, step_log& log, const text& code,
                                           const std::vector<package_file>& package);

}  // namespace quendo
