// quendo-setup on Linux: the utility on the sandbox machine, with the Qt front end.
// Its working folder decides what the install list shows (scripts/run starts it in
// the demo distribution folder).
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
