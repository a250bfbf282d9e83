/*
 * Builds the sandbox machine, the shared state and the Qt forms, defines the forms over them,
 * starts the startup form, and returns the exit status of the front end's run.
 */
#include "app/utility_on_sandbox.h"

#include "app/application.h"
#include "platform/qt/qt_front_end.h"
#include "platform/sandbox/running_program.h"
#include "platform/sandbox/services.h"

namespace quendo {

int run_utility_on_sandbox() {
    sandbox::sandbox_services machine(sandbox::default_machine_folder(),
                                      sandbox::folder_of_running_executable());
    common shared;
    qt::qt_front_end screen;
    forms ui(screen);
    define_forms(ui, machine, shared);
    ui.start(startup_form_name);
    return screen.run(ui);
}

}  // namespace quendo
