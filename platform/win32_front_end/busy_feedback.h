// What the windows show while the utility waits for a started program or for another
// run: the wait cursor over its windows and, where the system has a taskbar that shows
// progress (Windows 7 on), the window's taskbar button in an indeterminate progress
// state. Input is dropped by the waiting loop itself.
#pragma once

#include "platform/win32/windows_api.h"  // first: it makes the API Unicode

#include <shobjidl.h>

#include "platform/win32/owned.h"

namespace quendo::win32 {

class busy_feedback {
public:
    // `window`: the window whose taskbar button shows the progress; may be null.
    explicit busy_feedback(HWND window);
    ~busy_feedback();
    busy_feedback(const busy_feedback&) = delete;
    busy_feedback& operator=(const busy_feedback&) = delete;

    // Shows the wait cursor again: the system puts a window's own cursor back as the
    // mouse moves over it, so the waiting loop calls this after each round of messages.
    void show_cursor() const;

private:
    HWND window_;
    HCURSOR wait_cursor_;
    HCURSOR previous_cursor_;
    com_ptr<ITaskbarList3> taskbar_;
};

}  // namespace quendo::win32
