/*
 * Finds the system folder the common-dialog control belongs in, then composes, checks and runs the
 * commands that copy it there and register it. control_provisioning_commands must run first;
 * provision_control then runs only what it returned.
 */
#include "app/control_provisioning.h"

#include "model/command_line.h"
#include "platform/environment_scan.h"

namespace quendo {

text system_folder_from_environment(services& os) {
    return first_in_environment(os, [](text_view variable) {
        const text entry = lower_latin(variable);
        // Example: "ComSpec=C:\Windows\system32\cmd.exe" is lowered, loses its last 7 characters,
        // then loses everything up to and including the first "=", leaving "c:\windows\system32\".
        if (right(entry, 7) != u"cmd.exe") return text();
        text system_folder = left(entry, len(entry) - 7);
        if (const long equals = instr(system_folder, u"="); equals > 0)
            system_folder = mid(system_folder, equals + 1);
        return system_folder;
    });
}

text provisioning_folder(services& os) {
    const text scanned = system_folder_from_environment(os);
    const text real = os.system_folder();
    if (scanned.ends_with(u'\\') &&
        equal_ignoring_case(text_view(scanned).substr(0, scanned.size() - 1), real))
        return scanned;
    return real + u"\\";
}

text provisioned_control(services& os) { return provisioning_folder(os) + u"comdlg32._ocx"; }

control_commands control_provisioning_commands(services& os) {
    const text target = provisioned_control(os);
    control_commands commands;
    if (!os.path_exists(target)) {
        const text source = os.app_folder() + u"\\comdlg32\\comdlg32.ocx";
        commands.copy = command_prefix(os) + u"Copy /y " + quoted(source) + u" " + quoted(target);
        os.check_program(commands.copy);
    }
    commands.registration = system_program(os, u"regsvr32.exe") + u" " + target + u" /s";
    os.check_program(commands.registration);
    return commands;
}

int provision_control(services& os, const control_commands& commands, run_progress& progress) {
    // The copy is awaited before the registration starts, since regsvr32 needs the file in place.
    // Only the registration's exit code is returned.
    if (!commands.copy.empty()) progress.wait_for(*os.run_hidden(commands.copy));
    return progress.wait_for(*os.run_hidden(commands.registration));
}

}  // namespace quendo
