/*
 * Checks the provisioned control in order: the file's presence first, and its registration only
 * when the file exists, so at most one problem is found. The check is always logged, and only a
 * problem reaches `out`.
 */
#include "app/unattended/verify_control.h"

#include "app/control_provisioning.h"
#include "app/unattended/escaped_fields.h"

namespace quendo {

bool verify_control(services& machine, step_log& log, line_output& out) {
    const text folder = provisioning_folder(machine);
    const text file = provisioned_control(machine);
    text problem;
    if (!machine.path_exists(file))
        problem = u"missing";
    else if (!machine.registered_as_server(text(common_dialog_class), file))
        problem = u"not_registered";
    log.write(u"verify control " + file, problem.empty() ? u"registered" : problem);
    if (problem.empty()) return true;
    out.write_line(u"control\t" + tab_field(folder) + u"\t" + problem + u"\t" + tab_field(file));
    return false;
}

}  // namespace quendo
