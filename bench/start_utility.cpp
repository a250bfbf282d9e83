// The utility's start on the sandbox machine, up to the main menu painted.
#include "app/application.h"
#include "bench/first_paint.h"
#include "platform/qt/display.h"
#include "platform/qt/qt_front_end.h"
#include "platform/sandbox/machine.h"

int main(int argc, char** argv) {
    const auto application = quendo::qt::open_display(argc, argv);
    exit_after_first_paint stop(*application);
    quendo::sandbox::machine_services machine(quendo::sandbox::default_machine_folder(),
                                              quendo::sandbox::folder_of_running_executable());
    quendo::common shared;
    quendo::qt::qt_front_end screen;
    quendo::forms ui(screen);
    quendo::define_forms(ui, machine, shared);
    ui.start(quendo::startup_form_name);
    return screen.run(ui);
}
