#include "app/start_form.h"

#include "model/form_names.h"

namespace quendo {

namespace {

// clang-format off
constexpr layout::form start_design{
    .name = startup_form_name,
    .caption = u"start",
    .left = 60, .top = 450, .width = 4680, .height = 3090,
    .position = layout::startup_position::windows_default,
};
// clang-format on

}  // namespace

start_form::start_form(forms& ui, services& os) : form(ui, start_design), os_(os) {}

void start_form::on_load() {
    const control_commands commands = control_provisioning_commands(os_);
    // What can fail has been checked: the menu need not wait for the two programs. This
    // form is gone by then; the machine is not. The windows go on whatever the
    // registration's exit code; /verify reports a control that is not registered.
    ui.after_paint([&os = os_, &ui = ui, commands] {
        painted_wait progress(ui);
        provision_control(os, commands, progress);
    });
    ui.show(main_form_name);
    ui.close(startup_form_name);
}

}  // namespace quendo
