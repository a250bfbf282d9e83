#include "app/unattended/verify_unattended.h"

#include "app/unattended/escaped_fields.h"
#include "app/unattended/verify_control.h"
#include "installer/installation_check.h"
#include "model/editions.h"

namespace quendo {

namespace {

text outcome_text(const verified_folder& folder) {
    return folder.problems.empty() ? text(u"complete")
                                   : decimal(static_cast<long long>(folder.problems.size())) + u" problems";
}

}  // namespace

exit_status verify_unattended(services& machine, step_log& log, line_output& out,
                              const std::optional<text>& code, bool by_content) {
    std::vector<text> codes;
    if (code)
        codes.push_back(*code);
    else
        for (const text& each : uninstall_walk()) codes.push_back(each);
    std::vector<run_outcome> outcomes;
    for (const text& each : codes) {
        const auto verification = verify_edition(machine, each, by_content);
        if (verification.outcome == run_outcome::not_installed) {
            if (code) log.write(u"edition " + each, u"not installed");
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
        if (!code) log.write(u"editions", u"none installed");
        return exit_status::not_there;
    }
    // The installed editions open their files with the control in the system folder.
    const bool control_registered = verify_control(machine, log, out);
    // Something incomplete outweighs an edition that could not be verified.
    exit_status status = exit_status::done;
    for (const run_outcome outcome : outcomes)
        if (const exit_status s = exit_status_of(outcome);
            s == exit_status::failed || status == exit_status::done)
            status = s;
    if (status != exit_status::failed && !control_registered) return exit_status::control_unregistered;
    return status;
}

}  // namespace quendo
