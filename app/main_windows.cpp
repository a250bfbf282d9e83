// The Windows program: the forms over the Win32 binding and front end, or, with a
// command line, the unattended mode.
#include <exception>

#include "app/application.h"
#include "app/unattended_on_windows.h"
#include "app/windows/resource_ids.h"
#include "platform/win32/owned.h"
#include "platform/win32/system_libraries.h"
#include "platform/win32_front_end/front_end.h"
#include "platform/win32/services.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL: only from the system folder, never from the
    // distribution folder or the working folder, where anyone could have put one.
    quendo::win32::limit_dll_search();

    // With a command line: the unattended mode, no window at all.
    if (__argc > 1) return quendo::run_unattended_on_windows(__argc, __wargv);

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
        const quendo::text message = quendo::win32::cannot_go_on_message(e);
        const quendo::text title(quendo::message_title);
        MessageBoxW(nullptr, quendo::win32::wide(message), quendo::win32::wide(title), MB_OK);
        return 1;
    }
}
