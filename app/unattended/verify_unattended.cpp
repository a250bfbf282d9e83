/*
 * Runs per-edition verifications and folds their outcomes into one exit status. verify_editions
 * skips editions that are not installed, logs every folder and problem, and writes each problem
 * line. It checks the control only when some edition was installed, then ranks the outcomes.
 * verify_unattended verifies one code or each code of uninstall_walk, by content when asked.
 * verify_installation_unattended verifies one code against a given package and discards the
 * problem lines.
 */
#include "app/unattended/verify_unattended.h"

#include "app/unattended/escaped_fields.h"
#include "app/unattended/verify_control.h"
#include "installer/installation_check.h"
#include "model/editions.h"

namespace quendo {

namespace {

// For example, 3 problems give "3 problems", and a folder with none gives "complete".
text outcome_text(const verified_folder& folder) {
    return folder.problems.empty() ? text(u"complete")
                                   : decimal(static_cast<long long>(folder.problems.size())) + u" problems";
}

// The verifications of the installed editions among `codes`, each logged and each
// problem written to `out`; then the control. `verify` verifies one edition.
template <class Verify>
exit_status verify_editions(services& machine, step_log& log, line_output& out,
                            const std::vector<text>& codes, bool one_asked, Verify verify) {
    std::vector<run_outcome> outcomes;
    for (const text& each : codes) {
        const edition_verification verification = verify(each);
        if (verification.outcome == run_outcome::not_installed) {
            // Only a single asked edition is logged as not installed; for all, editions that are
            // not installed pass silently.
            if (one_asked) log.write(u"edition " + each, u"not installed");
            continue;
        }
        outcomes.push_back(verification.outcome);
        for (const auto& folder : verification.folders) {
            log.write(u"verify " + each + u" " + folder.path, outcome_text(folder));
            for (const auto& problem : folder.problems) {
                log.write(u"problem " + problem.what, problem.path);
                out.write_line(tab_field(each) + u"\t" + tab_field(folder.path) + u"\t" +
                               tab_field(problem.what) + u"\t" + tab_field(problem.path));
            }
        }
    }
    if (outcomes.empty()) {
        // For a single edition the log already says "not installed" above.
        if (!one_asked) log.write(u"editions", u"none installed");
        return exit_status::not_there;
    }
    // The installed editions open their files with the control in the system folder.
    const bool control_registered = verify_control(machine, log, out);
    // Something incomplete outweighs an edition that could not be verified.
    exit_status status = exit_status::done;
    // The first outcome replaces done, and later ones replace it only when they are failed. For
    // [not_there, done, failed] the status goes not_there, stays not_there, then becomes failed.
    // For [done, not_there] it becomes not_there.
    for (const run_outcome outcome : outcomes)
        if (const exit_status s = exit_status_of(outcome);
            s == exit_status::failed || status == exit_status::done)
            status = s;
    // An unregistered control outranks every outcome except failed.
    if (status != exit_status::failed && !control_registered) return exit_status::control_unregistered;
    return status;
}

}  // namespace

exit_status verify_unattended(services& machine, step_log& log, line_output& out,
                              const std::optional<text>& code, bool by_content) {
    std::vector<text> codes;
    if (code)
        codes.push_back(*code);
    else
        for (const text& each : uninstall_walk()) codes.push_back(each);
    return verify_editions(machine, log, out, codes, code.has_value(),
                           [&](const text& each) { return verify_edition(machine, each, by_content); });
}

exit_status verify_installation_unattended(services& machine, step_log& log, const text& code,
                                           const std::vector<package_file>& package) {
    // The problem lines are dropped; the log still gets each problem.
    no_output problem_lines;
    return verify_editions(machine, log, problem_lines, {code}, true,
                           [&](const text& each) { return verify_edition(machine, each, package); });
}

}  // namespace quendo
