#include "app/start_form.h"

#include "model/command_line.h"
#include "platform/environment_scan.h"

namespace quendo {

namespace {

// clang-format off
constexpr layout::form start_design{
    .name = u"start",
    .caption = u"start",
    .left = 60, .top = 450, .width = 4680, .height = 3090,
    .position = layout::startup_position::windows_default,
};
// clang-format on

}  // namespace

text system_folder_from_environment(services& os) {
    return first_in_environment(os, [](text_view variable) {
        const text entry = lower_latin(variable);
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

start_form::start_form(forms& ui, services& os, common& shared)
    : form(ui, start_design), os_(os), shared_(shared) {}

void start_form::on_load() {
    const text target = provisioned_control(os_);
    text copy;
    if (!os_.path_exists(target)) {
        const text source = os_.app_folder() + u"\\comdlg32\\comdlg32.ocx";
        copy = command_prefix(os_) + u"Copy /y " + quoted(source) + u" " + quoted(target);
        os_.check_program(copy);
    }
    const text registration = system_program(os_, u"regsvr32.exe") + u" " + target + u" /s";
    os_.check_program(registration);
    // What can fail has been checked: the menu need not wait for the two programs. This
    // form is gone by then; the machine and the shared values are not.
    ui.after_paint([&os = os_, &ui = ui, &shared = shared_, copy, registration] {
        // The registration needs the file in place: let the copy finish first.
        if (!copy.empty()) ui.wait_for(*os.run_hidden(copy));
        // A damaged control fails to register; the windows go on, a run reports it.
        shared.control_registration = ui.wait_for(*os.run_hidden(registration));
    });
    ui.show(u"Main");
    ui.close(u"start");
}

}  // namespace quendo
