// The utility's start on the sandbox machine, up to the main menu painted; ends with 1
// when the first window painted is not the menu.
#include "app/utility_on_sandbox.h"
#include "bench/first_paint.h"
#include "platform/qt/display.h"

int main(int argc, char** argv) {
    const auto application = quendo::qt::open_display(argc, argv);
    exit_after_first_paint stop(*application, QStringLiteral("Main"));
    return quendo::run_utility_on_sandbox();
}
