// Opening the display for a desktop program.
#pragma once

#include <memory>

#include <QApplication>

namespace quendo::qt {

// The application on the display; when there is no display to open, one line on
// stderr says so and how to run under Xvfb, and the process exits with status 1
// (Qt would otherwise abort with a plugin dump).
std::unique_ptr<QApplication> open_display(int& argc, char** argv);

}  // namespace quendo::qt
