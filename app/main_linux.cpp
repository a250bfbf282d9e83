// quendo-setup on Linux: the utility on the sandbox machine, with the Qt front end.
// Its working folder decides what the install list shows (scripts/run starts it in
// the demo distribution folder).
#include <cstdio>
#include <exception>

#include "app/application.h"
#include "platform/qt/display.h"
#include "platform/qt/qt_front_end.h"
#include "platform/sandbox/machine.h"

int main(int argc, char** argv) {
    const auto application = quendo::qt::open_display(argc, argv);
    try {
        quendo::sandbox::machine_services machine(quendo::sandbox::default_machine_folder(),
                                                  quendo::sandbox::folder_of_running_executable());
        quendo::common shared;
        quendo::qt::qt_front_end screen;
        quendo::forms ui(screen);
        quendo::define_forms(ui, machine, shared);
        ui.start(quendo::startup_form_name);
        return screen.run(ui);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quendo-setup: %s\n", e.what());
        return 1;
    }
}
