// The Windows program: the forms over the Win32 binding and front end.
#include <cstring>
#include <exception>
#include <string>

#include "app/application.h"
#include "app/windows/resource_ids.h"
#include "platform/win32/owned.h"
#include "platform/win32/windows_front_end.h"
#include "platform/win32/windows_services.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL: only from the system folder, never from the
    // distribution folder or the working folder, where anyone could have put one.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetDllDirectoryW(L"");

    try {
        quendo::win32::com_apartment com;
        quendo::win32::windows_services os;
        quendo::common shared;
        quendo::win32::windows_front_end screen(
            instance, LoadIconW(instance, MAKEINTRESOURCEW(quendo_resource::window_icon)));
        quendo::forms ui(screen);
        quendo::define_forms(ui, os, shared);
        ui.start(quendo::startup_form_name);
        screen.run(ui);
        return 0;
    } catch (const std::exception& e) {
        // What the system refused the utility itself (a window it cannot create): say so
        // rather than vanish.
        const std::wstring message = L"Quendo Setup cannot go on: " +
                                     std::wstring(e.what(), e.what() + std::strlen(e.what()));
        MessageBoxW(nullptr, message.c_str(), L"Quendo \u5b89\u88c5\u7a0b\u5e8f", MB_OK);
        return 1;
    }
}
