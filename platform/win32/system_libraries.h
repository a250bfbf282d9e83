// Where the program loads DLLs from: the system folder only, never the distribution
// folder (a USB stick, a download folder, a share) or the working folder, where anyone
// could have put one. The static imports are all known DLLs, which Windows always
// takes from the system folder; every other DLL is loaded through here.
#pragma once

#include "platform/win32/later_windows.h"

namespace quendo::win32 {

// The Windows system folder, without a trailing backslash.
text system_folder();

// Takes the program's and the working folder out of the DLL search; where this Windows
// can, limits the search to the system folder. First thing in the program.
void limit_dll_search(const later_windows_functions& functions = later_windows());

// Loads a system DLL that is no known DLL: from the manifest's activation context when it
// redirects the name (common controls v6), else from the system folder. Null when
// it cannot be loaded.
HMODULE load_system_library(const wchar_t* name, const later_windows_functions& functions = later_windows());

// The common controls (version 6 through the manifest), loaded and started; without
// them the plain controls of user32 serve.
void start_common_controls();

}  // namespace quendo::win32
