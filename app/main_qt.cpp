// quendo-setup-qt: the utility's windows on Linux, on the default sandbox machine, with
// the Qt front end. quendo-setup becomes this program when it is started without
// arguments, so that only a run that opens a window loads Qt. Its working folder
// decides what the install list shows (scripts/run starts it in the demo distribution
// folder).
#include <cstdio>
#include <exception>

#include "app/utility_on_sandbox.h"
#include "platform/qt/display.h"

int main(int argc, char** argv) {
    const auto application = quendo::qt::open_display(argc, argv);
    try {
        return quendo::run_utility_on_sandbox();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quendo-setup: %s\n", e.what());
        return 1;
    }
}
