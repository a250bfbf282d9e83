#include "platform/win32/later_windows.h"

namespace quendo::win32 {

namespace {

// `module` is one of the program's static imports, so it is loaded already.
template <class Function>
void look_up(Function& function, const wchar_t* module, const char* name) {
    function = function_in<Function>(GetModuleHandleW(module), name);
}

// Whether Windows is `major`.`minor` or later; the check answers so on later Windows
// too, whatever the program's manifest says.
bool windows_at_least(DWORD major, DWORD minor) {
    OSVERSIONINFOEXW wanted{};
    wanted.dwOSVersionInfoSize = sizeof wanted;
    wanted.dwMajorVersion = major;
    wanted.dwMinorVersion = minor;
    DWORDLONG condition = 0;
    condition = VerSetConditionMask(condition, VER_MAJORVERSION, VER_GREATER_EQUAL);
    condition = VerSetConditionMask(condition, VER_MINORVERSION, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION, condition) != FALSE;
}

later_windows_functions look_up_all() {
    later_windows_functions found;
    look_up(found.set_default_dll_directories, L"kernel32.dll", "SetDefaultDllDirectories");
    look_up(found.reg_delete_tree, L"advapi32.dll", "RegDeleteTreeW");
    found.basic_find = windows_at_least(6, 1);
    return found;
}

}  // namespace

const later_windows_functions& later_windows() {
    static const later_windows_functions functions = look_up_all();
    return functions;
}

}  // namespace quendo::win32
