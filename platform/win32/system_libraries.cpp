#include "platform/win32/system_libraries.h"

namespace quendo::win32 {

namespace {

// The manifest's activation context names this DLL: the loader takes it from the
// side-by-side store, before any folder is searched.
bool redirected_by_manifest(const wchar_t* name) {
    ACTCTX_SECTION_KEYED_DATA found{};
    found.cbSize = sizeof found;
    return FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, name, &found) !=
           FALSE;
}

}  // namespace

void limit_dll_search(const later_windows_functions& functions) {
    SetDllDirectoryW(L"");
    if (functions.set_default_dll_directories)
        functions.set_default_dll_directories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE load_system_library(const wchar_t* name, const later_windows_functions& functions) {
    // The flag comes with SetDefaultDllDirectories; the activation context still applies.
    if (functions.set_default_dll_directories)
        return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (redirected_by_manifest(name)) return LoadLibraryW(name);
    // By its full path, and what it imports searched from its own folder on, never
    // from the program's.
    const text path = system_folder() + u"\\" + from_wide(name);
    return LoadLibraryExW(wide(path), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void start_common_controls() {
    // comctl32 loads the theme DLLs by name when it first draws a themed control, a
    // load XP cannot keep from the program's folder. Loaded first from the system
    // folder, they are found among the loaded modules, and no folder is searched.
    for (const wchar_t* theme_dll : {L"uxtheme.dll", L"msimg32.dll"}) load_system_library(theme_dll);
    const HMODULE controls = load_system_library(L"comctl32.dll");
    const auto start = function_in<decltype(&InitCommonControlsEx)>(controls, "InitCommonControlsEx");
    INITCOMMONCONTROLSEX wanted{sizeof wanted, ICC_STANDARD_CLASSES};
    if (start) start(&wanted);
}

text system_folder() {
    wchar_t folder[MAX_PATH];  // the system folder's path is never longer
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return from_wide(folder, length < MAX_PATH ? length : 0);
}

}  // namespace quendo::win32
