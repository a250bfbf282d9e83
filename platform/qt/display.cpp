/*
 * Builds the QApplication under a temporary message handler. A fatal message while opening prints
 * one hint line and exits with status 1; the previous handler is restored afterwards.
 */
#include "platform/qt/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quendo::qt {

namespace {

QtMessageHandler ordinary_handler = nullptr;

void while_opening(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "quendo-setup: cannot open a display (DISPLAY is %s); without one, run it "
                     "under Xvfb: xvfb-run -a scripts/run\n",
                     display && *display ? display : "not set");
        // _Exit ends at once, without destructors or atexit handlers, right after the hint.
        std::_Exit(1);
    }
    // The platform plugin's own complaints are summed up by the line above.
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0) return;
    // Any other message goes on to whichever handler was installed before.
    ordinary_handler(type, context, message);
}

}  // namespace

std::unique_ptr<QApplication> open_display(int& argc, char** argv) {
    ordinary_handler = qInstallMessageHandler(while_opening);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(ordinary_handler);
    return application;
}

}  // namespace quendo::qt
