// quendo-setup on Linux: the one command of the utility on the sandbox machine. With
// arguments the unattended mode, which needs neither a display nor Qt. Without, the
// windows: this process becomes quendo-setup-qt, the program beside it, so that only a
// run that opens a window loads Qt.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/unattended_on_sandbox.h"
#include "platform/sandbox/running_program.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        std::vector<quendo::text> arguments;
        for (int i = 1; i < argc; ++i) arguments.push_back(quendo::from_utf8(argv[i]));
        return quendo::run_unattended_on_sandbox(arguments);
    }
    const auto windows = quendo::sandbox::folder_of_running_executable() / "quendo-setup-qt";
    ::execv(windows.c_str(), argv);
    std::fprintf(stderr, "quendo-setup: cannot start the windows: %s: %s\n", windows.c_str(),
                 std::strerror(errno));
    return 1;
}
