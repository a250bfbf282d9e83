// Functions of Windows after XP SP3, looked up at run time in the system's own DLLs:
// the program imports only what XP SP3 has, so that its loader starts it there, and
// every user of these has a fallback that does the same job on XP.
#pragma once

#include "platform/win32/windows_api.h"

namespace quendo::win32 {

struct later_windows_functions {
    // Windows 8, or 7 and Vista with the DLL-search update.
    decltype(&::SetDefaultDllDirectories) set_default_dll_directories = nullptr;
    // Windows Vista.
    decltype(&::RegDeleteTreeW) reg_delete_tree = nullptr;
    // Windows 7: FindFirstFileExW takes FindExInfoBasic (no short names) and
    // FIND_FIRST_EX_LARGE_FETCH; XP refuses both.
    bool basic_find = false;
};

// What this Windows has, looked up once; a missing function is null.
const later_windows_functions& later_windows();

// The function `name` of a loaded DLL, with its type; null when the DLL lacks it.
template <class Function>
Function function_in(HMODULE module, const char* name) {
    // Through the generic function type: the address found has the named function's type.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace quendo::win32
