// One form on screen: a top-level window with a child control for every control of the
// form's layout table, kept in step with the runtime's state of the form.
#pragma once

#include <exception>
#include <vector>

#include "platform/forms.h"
#include "platform/win32/owned.h"
#include "platform/win32/windows_api.h"

namespace quendo::win32 {

inline constexpr wchar_t form_window_class[] = L"QuendoSetupForm";

// What a form window needs from the front end that made it.
class form_window_owner {
public:
    virtual ~form_window_owner() = default;
    virtual forms& runtime() = 0;
    // A user's act changed the forms' state: draw it.
    virtual void changed() = 0;
    // What a message of the form's window failed with: an exception must not leave the
    // window procedure (the 32-bit unwinder cannot pass user32's frames), so the owner
    // raises it again once the message has been dispatched.
    virtual void failed(std::exception_ptr failure) = 0;
};

class form_window {
public:
    // The window of a form being shown, hidden until show(); controls in tab order.
    form_window(form& shown, form_window_owner& owner, HINSTANCE instance, double dpi);
    ~form_window();
    form_window(const form_window&) = delete;
    form_window& operator=(const form_window&) = delete;

    const form* shown() const { return form_; }
    HWND handle() const { return window_.get(); }
    // Draws the runtime's state of the form: enabled, ticks, list entries, choice,
    // text field, focus; makes the window visible the first time.
    void update();
    // Stops passing messages to the form; the window is destroyed.
    void destroy();

    // The window procedure: catches everything, and hands it to the owner.
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);

private:
    struct child {
        std::size_t index;  // into the form's controls
        HWND window;
        std::vector<text> items_shown;
    };

    void create_controls(HINSTANCE instance);
    HFONT font_for(const layout::font& wanted);
    const control_state& state_of(const child& c) const;
    child* child_of(HWND window);
    child* child_with_id(int id);
    LRESULT on_message(UINT message, WPARAM w, LPARAM l);
    void on_command(int id, int notification, HWND from);
    void update_child(child& c);

    form* form_;
    form_window_owner& owner_;
    double dpi_;
    window_handle window_;
    std::vector<child> children_;
    std::vector<std::pair<layout::font, font_handle>> fonts_;
    const control_state* focus_shown_ = nullptr;
    bool shown_on_screen_ = false;
};

}  // namespace quendo::win32
