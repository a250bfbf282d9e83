// The Windows program's unattended mode: the Win32 binding, the parent's standard
// handles or console, a log file named by a Windows path. No window, no message box.
#pragma once

namespace quendo {

// The arguments as the C runtime split them, the program name first. The exit code.
int run_unattended_on_windows(int argc, wchar_t** argv);

}  // namespace quendo
