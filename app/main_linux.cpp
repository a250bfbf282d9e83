// quendo-setup on Linux: the utility on the sandbox machine. Without arguments the Qt
// front end; its working folder decides what the install list shows (scripts/run
// starts it in the demo distribution folder). With arguments the unattended mode, which
// needs no display.
#include <cstdio>
#include <exception>
#include <vector>

#include "app/unattended_on_sandbox.h"
#include "app/utility_on_sandbox.h"
#include "platform/qt/display.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        std::vector<quendo::text> arguments;
        for (int i = 1; i < argc; ++i) arguments.push_back(quendo::from_utf8(argv[i]));
        return quendo::run_unattended_on_sandbox(arguments);
    }
    const auto application = quendo::qt::open_display(argc, argv);
    try {
        return quendo::run_utility_on_sandbox();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quendo-setup: %s\n", e.what());
        return 1;
    }
}
