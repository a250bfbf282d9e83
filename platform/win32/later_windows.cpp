#include "platform/win32/later_windows.h"

namespace quendo::win32 {

namespace {

// `module` is one of the program's static imports, so it is loaded already.
template <class Function>
void look_up(Function& function, const wchar_t* module, const char* name) {
    function = function_in<Function>(GetModuleHandleW(module), name);
}

later_windows_functions look_up_all() {
    later_windows_functions found;
    look_up(found.set_default_dll_directories, L"kernel32.dll", "SetDefaultDllDirectories");
    look_up(found.reg_delete_tree, L"advapi32.dll", "RegDeleteTreeW");
    return found;
}

}  // namespace

const later_windows_functions& later_windows() {
    static const later_windows_functions functions = look_up_all();
    return functions;
}

}  // namespace quendo::win32
