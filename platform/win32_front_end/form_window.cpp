/*
 * Builds and drives one top-level window per shown form. The constructor sizes and places the
 * window from the design, then creates a child control per design control in tab order, each with
 * an id of 100 plus its design index. update pushes the runtime's state into the controls, and the
 * window procedure routes commands back to the runtime through the owner. Messages reach the
 * object only through the pointer kept in the window's user data. destroy clears that pointer, so
 * the object can outlive its window.
 */
#include "platform/win32_front_end/form_window.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace quendo::win32 {

namespace {

// Design character sets are passed straight to CreateFontW, so their numbers must be the Windows
// ones.
static_assert(layout::chinese_charset == GB2312_CHARSET, "the designs number character sets as Windows does");

// Ids start above the dialog ids such as IDOK, so an id of 100 or more names a design control, and
// on_command can tell Enter from a control.
constexpr int first_control_id = 100;
// How far a combo box's list drops down below its field, in entries.
constexpr int list_entries_shown = 9;

// The same style is given to AdjustWindowRectEx and to CreateWindowExW, so the computed outer size
// matches the window.
constexpr DWORD form_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

bool same_font(const layout::font& a, const layout::font& b) {
    return a.face == b.face && a.points == b.points && a.charset == b.charset;
}

// Controls without a tab index sort after all others; for tab indices 2, none, 0 the stable sort
// gives the order 2, 0, 1.
int tab_rank(const layout::control& c) { return c.tab_index == layout::no_tab ? INT_MAX : c.tab_index; }

DWORD style_of(const layout::control& c) {
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (layout::in_tab_order(c)) style |= WS_TABSTOP;
    switch (c.type) {
        case layout::kind::label:
            // Any alignment other than centre or left is drawn right-aligned.
            return style | (c.alignment == layout::alignment::centre ? SS_CENTER
                            : c.alignment == layout::alignment::left ? SS_LEFT
                                                                     : SS_RIGHT);
        case layout::kind::button: return style | BS_PUSHBUTTON | BS_NOTIFY;
        // BS_CHECKBOX rather than an automatic check box: a click only notifies, and the tick is
        // drawn from the runtime's value by update_child.
        case layout::kind::check_box: return style | BS_CHECKBOX | BS_NOTIFY;
        case layout::kind::combo_box:
            return style | WS_VSCROLL | CBS_AUTOHSCROLL |
                   (c.style == layout::style::dropdown_combo ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
        case layout::kind::frame: return style | BS_GROUPBOX | WS_CLIPSIBLINGS;
        case layout::kind::image: break;
    }
    return style;
}

const wchar_t* class_of(layout::kind k) {
    switch (k) {
        case layout::kind::label: return L"STATIC";
        case layout::kind::combo_box: return L"COMBOBOX";
        // Buttons, check boxes, frames (group boxes) and images all use the BUTTON class.
        default: return L"BUTTON";
    }
}

// The top left corner of the form's window for its start-up position.
POINT window_origin(const layout::form& design, SIZE outer, double dpi) {
    switch (design.position) {
        case layout::startup_position::manual:
            return {layout::pixels(design.left, dpi), layout::pixels(design.top, dpi)};
        case layout::startup_position::owner:
        // The owner position is centred on the work area just like the screen position, so the
        // taskbar is left out.
        case layout::startup_position::screen_centre: {
            RECT work{};
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
            // For a work area 1920 wide and a window 400 wide, the left edge is (1920 - 400) / 2 =
            // 760.
            return {work.left + (work.right - work.left - outer.cx) / 2,
                    work.top + (work.bottom - work.top - outer.cy) / 2};
        }
        case layout::startup_position::windows_default: break;
    }
    return {CW_USEDEFAULT, CW_USEDEFAULT};
}

}  // namespace

form_window::form_window(form& shown, form_window_owner& owner, HINSTANCE instance, double dpi)
    : form_(&shown), owner_(owner), dpi_(dpi) {
    const layout::form& design = shown.design();
    // The design gives the client size; AdjustWindowRectEx grows it by the caption and borders to
    // the outer size.
    RECT outer{0, 0, layout::pixels(design.width, dpi), layout::pixels(design.height, dpi)};
    AdjustWindowRectEx(&outer, form_style, FALSE, WS_EX_CONTROLPARENT);
    const SIZE size{outer.right - outer.left, outer.bottom - outer.top};
    const POINT origin = window_origin(design, size, dpi);
    const text caption(design.caption);
    // `this` travels as the creation parameter and is stored in the user data on WM_NCCREATE.
    // window_ is still empty during creation, so messages sent before CreateWindowExW returns go
    // to DefWindowProcW.
    window_.reset(CreateWindowExW(WS_EX_CONTROLPARENT, form_window_class, wide(caption), form_style, origin.x,
                                  origin.y, size.cx, size.cy, nullptr, nullptr, instance, this));
    // A UTF-8 reason, for the box that ends the program.
    if (!window_) throw std::runtime_error("无法创建窗体 " + to_utf8(design.name) + " 的窗口");
    // FALSE: no redraw, since the window is still hidden.
    SendMessageW(window_.get(), WM_SETFONT,
                 reinterpret_cast<WPARAM>(font_for(layout::font_in_effect(design.typeface))), FALSE);
    create_controls(instance);
}

form_window::~form_window() { destroy(); }

void form_window::destroy() {
    if (!window_) return;
    // The user data is cleared before the window goes, so any message sent while it is destroyed
    // finds no object in procedure.
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
    window_.reset();
    // The child windows go with their parent; form_ is cleared so shown() matches no form in
    // refresh.
    children_.clear();
    form_ = nullptr;
}

// Fonts are cached per face, size and character set and owned by fonts_ for the window's life, so
// controls sharing a font share one handle.
HFONT form_window::font_for(const layout::font& wanted) {
    for (const auto& [font, handle] : fonts_)
        if (same_font(font, wanted)) return handle.get();
    const text face(wanted.face);
    // A negative height asks for the character height in pixels: 9 points at 96 dpi gives 9 * 96 /
    // 72 = 12, so -12; at 120 dpi, -15.
    const int height = -static_cast<int>(wanted.points * dpi_ / 72.0 + 0.5);
    fonts_.emplace_back(
        wanted,
        font_handle(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                static_cast<DWORD>(wanted.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, wide(face))));
    return fonts_.back().second.get();
}

void form_window::create_controls(HINSTANCE instance) {
    const auto& design = form_->design();
    const auto& controls = design.controls;
    std::vector<std::size_t> order(controls.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A stable sort keeps design order among equal ranks, so the controls with no tab index come
    // last, in design order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return tab_rank(controls[a]) < tab_rank(controls[b]);
    });

    std::vector<HWND> frames;
    for (const std::size_t i : order) {
        const layout::control& c = controls[i];
        // Skipping images leaves gaps in the ids and indices, so children_ cannot be indexed by
        // design index.
        if (c.type == layout::kind::image) continue;  // no picture: nothing to draw
        int left = c.left, top = c.top;
        // Positions in a frame are relative to it; the offset is added in design units before
        // converting to pixels.
        if (const layout::control* frame = layout::container_of(design, c)) {
            left += frame->left;
            top += frame->top;
        }
        int height = layout::pixels(c.height, dpi_);
        // A combo box's height covers the field and its dropped list: 21 pixels becomes 21 * 10 =
        // 210.
        if (c.type == layout::kind::combo_box) height *= list_entries_shown + 1;
        const text caption(c.type == layout::kind::combo_box ? text_view() : c.caption);
        HWND child_window = CreateWindowExW(
            0, class_of(c.type), wide(caption), style_of(c), layout::pixels(left, dpi_),
            layout::pixels(top, dpi_), layout::pixels(c.width, dpi_), height, window_.get(),
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(first_control_id + i)), instance, nullptr);
        // A control that fails to be created is left out; the form still shows.
        if (!child_window) continue;
        SendMessageW(child_window, WM_SETFONT,
                     reinterpret_cast<WPARAM>(font_for(layout::font_in_effect(c.typeface, design.typeface))),
                     FALSE);
        // Z-order is tab order: each control goes below the ones before it.
        SetWindowPos(child_window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (c.type == layout::kind::frame) frames.push_back(child_window);
        children_.push_back({i, child_window, {}});
    }
    // Frames lie behind everything placed over them.
    for (HWND frame : frames)
        SetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The runtime's controls are indexed like the design's.
const control_state& form_window::state_of(const child& c) const { return form_->controls()[c.index]; }

form_window::child* form_window::child_of(HWND window) {
    for (auto& c : children_)
        if (c.window == window) return &c;
    return nullptr;
}

form_window::child* form_window::child_with_id(int id) {
    for (auto& c : children_)
        if (static_cast<int>(c.index) + first_control_id == id) return &c;
    return nullptr;
}

void form_window::update_child(child& c) {
    const control_state& state = state_of(c);
    // Both sides are reduced to bool before comparing, and EnableWindow is called only on a
    // change.
    if (!IsWindowEnabled(c.window) != !state.enabled) EnableWindow(c.window, state.enabled);
    switch (state.design().type) {
        case layout::kind::check_box: {
            const WPARAM tick = state.value ? BST_CHECKED : BST_UNCHECKED;
            if (static_cast<WPARAM>(SendMessageW(c.window, BM_GETCHECK, 0, 0)) != tick)
                SendMessageW(c.window, BM_SETCHECK, tick, 0);
            break;
        }
        case layout::kind::combo_box: {
            // The list is rebuilt only when the entries differ from those last put in, which keeps
            // the dropped list and its selection from being reset on every update.
            if (c.items_shown != state.items) {
                SendMessageW(c.window, CB_RESETCONTENT, 0, 0);
                for (const text& item : state.items)
                    SendMessageW(c.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(item)));
                c.items_shown = state.items;
            }
            if (SendMessageW(c.window, CB_GETCURSEL, 0, 0) != state.list_index)
                SendMessageW(c.window, CB_SETCURSEL, static_cast<WPARAM>(state.list_index), 0);
            if (state.design().style == layout::style::dropdown_combo) {
                wchar_t shown[1024];
                const int length = GetWindowTextW(c.window, shown, 1024);
                // The field is written only when it differs, so text the user typed and the
                // runtime took is not written over.
                if (from_wide(shown, static_cast<std::size_t>(length)) != state.field)
                    SetWindowTextW(c.window, wide(state.field));
            }
            break;
        }
        default: break;
    }
}

void form_window::update() {
    if (!window_) return;
    for (auto& c : children_) update_child(c);
    // The first update shows the window, once its controls already carry the runtime's state.
    if (!shown_on_screen_) {
        ShowWindow(window_.get(), SW_SHOWNORMAL);
        SetForegroundWindow(window_.get());
        shown_on_screen_ = true;
    }
    if (form_->focus() != focus_shown_) {
        focus_shown_ = form_->focus();
        // The keyboard focus is moved only when the runtime's focus changed since last drawn; a
        // focus the user moved is recorded in on_command.
        for (auto& c : children_)
            if (&state_of(c) == focus_shown_) SetFocus(c.window);
    }
    // A disabled control has lost the keyboard: hand it to the next one in tab order.
    HWND focused = GetFocus();
    // Only the active form's focus is corrected; GetNextDlgTabItem with no control gives the first
    // tab stop.
    if (GetActiveWindow() == window_.get() && (!focused || !IsWindowEnabled(focused)))
        if (HWND next = GetNextDlgTabItem(window_.get(), nullptr, FALSE)) SetFocus(next);
}

void form_window::on_command(int id, int notification, HWND from) {
    forms& ui = owner_.runtime();
    const text_view name = form_->name();
    child* c = from ? child_of(from) : nullptr;
    // IsDialogMessageW turns Enter into WM_COMMAND IDOK with no control window; it acts only when
    // a button has the focus.
    if (!from && id == IDOK) {  // Enter: presses the button that has the focus
        c = child_of(GetFocus());
        if (!c || state_of(*c).design().type != layout::kind::button) return;
        notification = BN_CLICKED;
    }
    // A command with no control window but a control id is matched by id.
    if (!c && id >= first_control_id) c = child_with_id(id);
    if (!c) return;
    const layout::control& design = state_of(*c).design();
    switch (notification) {
        case BN_CLICKED:
            if (design.type == layout::kind::button) {
                ui.click(name, design.name, design.index);
            } else if (design.type == layout::kind::check_box) {
                // The check box does not tick itself, so the runtime toggles the value and
                // changed() draws it.
                ui.toggle(name, design.name, design.index);
                owner_.changed();
            }
            break;
        case BN_SETFOCUS:
        case CBN_SETFOCUS:
            ui.move_focus(name, design.name, design.index);
            // Recorded so the next update does not set the focus the user has just moved.
            focus_shown_ = form_->focus();
            break;
        case CBN_SELCHANGE:
            // The selection index is read back from the control.
            ui.choose(name, design.name, static_cast<int>(SendMessageW(c->window, CB_GETCURSEL, 0, 0)));
            break;
        case CBN_EDITCHANGE: {
            wchar_t typed[1024];
            const int length = GetWindowTextW(c->window, typed, 1024);
            ui.type_text(name, design.name, from_wide(typed, static_cast<std::size_t>(length)));
            owner_.changed();
            break;
        }
        default: break;
    }
}

LRESULT form_window::on_message(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_COMMAND: on_command(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l)); return 0;
        case WM_CTLCOLORSTATIC:
            // A transparent label gets no background of its own, so the form's background shows
            // through.
            if (child* c = child_of(reinterpret_cast<HWND>(l)); c && state_of(*c).design().transparent) {
                SetBkMode(reinterpret_cast<HDC>(w), TRANSPARENT);
                return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
            }
            break;
        case WM_SETFOCUS:
            for (auto& c : children_)
                if (&state_of(c) == form_->focus() && IsWindowEnabled(c.window)) {
                    SetFocus(c.window);
                    return 0;
                }
            break;
        // Not passed to DefWindowProcW, so the window is not destroyed here; the runtime decides,
        // and refresh retires the window if the form closed.
        case WM_CLOSE: owner_.runtime().close_box(form_->name()); return 0;
        default: break;
    }
    return DefWindowProcW(window_.get(), message, w, l);
}

LRESULT CALLBACK form_window::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    auto* self = reinterpret_cast<form_window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages before WM_NCCREATE, during creation, or after destroy() go to the default handling.
    if (!self || !self->window_) return DefWindowProcW(window, message, w, l);
    try {
        return self->on_message(message, w, l);
    } catch (...) {
        // The exception is kept by the owner and raised again after dispatch; 0 is returned as the
        // message's result.
        self->owner_.failed(std::current_exception());
        return 0;
    }
}

}  // namespace quendo::win32
