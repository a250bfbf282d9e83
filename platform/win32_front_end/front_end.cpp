/*
 * Implements the Win32 front end over the form windows. refresh matches windows to the runtime's
 * open, visible forms and updates each. The message loops in run and wait_dispatching rethrow,
 * after each dispatched message, any exception a window procedure handed over through failed.
 * Waits for a program or the run lock dispatch messages but drop input, so windows keep painting
 * while the user cannot act. Windows of closed forms are destroyed at once but their objects are
 * freed only in run's loop.
 */
#include "platform/win32_front_end/front_end.h"

#include <algorithm>
#include <cstddef>

#include "platform/message_lines.h"
#include "platform/win32_front_end/busy_feedback.h"
#include "platform/win32/run_lock.h"
#include "platform/win32/system_libraries.h"
#include "platform/win32/system_errors.h"

namespace quendo::win32 {

namespace {

double screen_dpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // A device that reports no dpi is treated as 96.
    return dpi > 0 ? dpi : 96.0;
}

// Keyboard, client and non-client mouse, raw input and system commands such as closing from the
// system menu.
bool is_input(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_INPUT ||
           message == WM_SYSCOMMAND;
}

// The message with its long lines broken after backslashes, narrow enough that the
// system's message box never breaks them again at a blank: about 260 pixels at 96 dpi
// in the message font, less than the text area of any system's message box.
text message_lines_for_box(const text& message, double dpi) {
    NONCLIENTMETRICSW metrics{};
    // Windows XP refuses the larger structure of later systems.
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    HFONT font = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)
                     ? CreateFontIndirectW(&metrics.lfMessageFont)
                     : nullptr;
    HDC screen = GetDC(nullptr);
    // Without the message font, the default GUI font measures the lines.
    HGDIOBJ previous = SelectObject(screen, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    // The width scales with the dpi: at 144 dpi it is 260 * 144 / 96 = 390 pixels.
    const text wrapped = wrap_message(message, static_cast<int>(260 * dpi / 96), [&](text_view line) {
        SIZE size{};
        GetTextExtentPoint32W(screen, reinterpret_cast<const wchar_t*>(line.data()),
                              static_cast<int>(line.size()), &size);
        return static_cast<int>(size.cx);
    });
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    if (font) DeleteObject(font);
    return wrapped;
}

}  // namespace

text cannot_go_on_message(const std::exception& reason) {
    return text(message_title) + u"无法继续：" + from_utf8(reason.what());
}

windows_front_end::windows_front_end(HINSTANCE instance, HICON icon)
    : instance_(instance), dpi_(screen_dpi()) {
    // The common controls are loaded and started before any form window creates its controls.
    start_common_controls();
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = form_window::procedure;
    window_class.hInstance = instance;
    window_class.hIcon = icon;
    window_class.hIconSm = icon;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index plus one is the Win32 form of a class background brush.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = form_window_class;
    RegisterClassExW(&window_class);
}

windows_front_end::~windows_front_end() {
    // All windows are destroyed before their class is unregistered.
    windows_.clear();
    retired_.clear();
    UnregisterClassW(form_window_class, instance_);
}

void windows_front_end::refresh(forms& ui) {
    ui_ = &ui;
    const std::vector<form*> open = ui.open_forms();
    // Windows of forms that closed (or are hidden) go first.
    for (auto it = windows_.begin(); it != windows_.end();) {
        const bool still_shown = std::any_of(open.begin(), open.end(),
                                             [&](form* f) { return f == (*it)->shown() && f->visible(); });
        if (still_shown) {
            ++it;
        } else {
            (*it)->destroy();
            // refresh may run inside a message of this very window (a click through changed), so
            // the object waits in retired_ until run's loop frees it.
            retired_.push_back(std::move(*it));
            it = windows_.erase(it);
        }
    }
    for (form* f : open) {
        if (!f->visible()) continue;
        const bool has_window =
            std::any_of(windows_.begin(), windows_.end(), [&](const auto& w) { return w->shown() == f; });
        if (!has_window)
            windows_.push_back(
                std::make_unique<form_window>(*f, static_cast<form_window_owner&>(*this), instance_, dpi_));
    }
    for (auto& w : windows_) w->update();
    // The quit message ends GetMessageW in run after this message has been handled.
    if (ui.ended()) PostQuitMessage(0);
}

HWND windows_front_end::topmost_window() const {
    // The most recently created window, used as the owner of the message box and the busy
    // feedback.
    return windows_.empty() ? nullptr : windows_.back()->handle();
}

DWORD windows_front_end::wait_dispatching(HANDLE object) {
    const busy_feedback busy(topmost_window());
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjects(1, &object, FALSE, INFINITE, QS_ALLINPUT);
        // WAIT_OBJECT_0 + 1 means messages are queued; the object being signalled or the wait
        // failing ends the wait.
        if (woke != WAIT_OBJECT_0 + 1) return woke;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!is_input(msg.message)) DispatchMessageW(&msg);  // input is dropped
            // A failure from a dispatched message is rethrown at once, leaving the wait.
            raise_failure();
        }
        // Restores the wait cursor, which the system may have replaced while the mouse moved.
        busy.show_cursor();
    }
}

void windows_front_end::failed(std::exception_ptr failure) {
    // Only the first failure is kept; later ones are dropped until it is raised.
    if (!failure_) failure_ = std::move(failure);
}

void windows_front_end::raise_failure() {
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void windows_front_end::show_message(const text& message) {
    const text title(message_title);
    const text lines = message_lines_for_box(message, dpi_);
    // The message box runs its own loop and dispatches messages of the forms meanwhile.
    MessageBoxW(topmost_window(), wide(lines), wide(title), MB_OK | MB_SETFOREGROUND);
    raise_failure();  // of a message the box's own loop dispatched
}

int windows_front_end::wait_painting(process& program) {
    // Every program this binding starts has its process handle; the wait then returns
    // the exit code at once.
    if (const auto handle = program.native_wait_handle();
        handle && wait_dispatching(reinterpret_cast<HANDLE>(*handle)) == WAIT_FAILED)
        raise_last_error();
    return program.wait();
}

bool windows_front_end::take_painting(machine_lock& lock) {
    auto& run_lock = dynamic_cast<windows_run_lock&>(lock);
    // Each try takes the lock without waiting; between tries the wait on the retry timer keeps the
    // windows painted. Only a raised error ends the loop, so the result is always true.
    while (!run_lock.take_within(std::chrono::milliseconds(0)))
        if (wait_dispatching(run_lock.retry_timer()) == WAIT_FAILED) raise_last_error();
    return true;
}

void windows_front_end::when_painted(std::function<void()> painted) {
    // RDW_UPDATENOW paints any pending region, children included, before the callback runs.
    for (auto& w : windows_) RedrawWindow(w->handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    painted();
}

void windows_front_end::run(forms& ui) {
    ui_ = &ui;
    MSG msg;
    // Failures are raised before the first message and after each one; the loop ends when the
    // runtime ends, on WM_QUIT (0) or on an error (-1).
    for (raise_failure(); !ui.ended() && GetMessageW(&msg, nullptr, 0, 0) > 0; raise_failure()) {
        // The root window is taken so Tab and Enter in a child control are handled for the form as
        // a whole.
        HWND form = GetAncestor(msg.hwnd, GA_ROOT);
        if (!form || !IsDialogMessageW(form, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Freed here because no message of a retired window is being handled at this point.
        retired_.clear();
    }
}

}  // namespace quendo::win32
