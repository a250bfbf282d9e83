// A form's design as data: its window and every control, in twips, as the designer
// left them. The front ends render any such table; none knows a form by name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quendo::layout {

enum class kind { label, button, check_box, combo_box, frame, image };

struct font {
    std::u16string_view face;  // empty: the form's font (or, on a form, the default)
    double points = 0;
    int charset = 0;  // chinese_charset, or 0 for a control that draws no text
};

// The Chinese (GB2312) character set, as the designs and Windows' fonts number it.
inline constexpr int chinese_charset = 134;
// The font of a form that names none, as on a Chinese Windows.
inline constexpr font default_font{u"宋体", 9, chinese_charset};

// The font text is drawn in: the control's own, else its form's, else the default.
constexpr const font& font_in_effect(const font& own, const font& form_font = {}) {
    if (!own.face.empty()) return own;
    if (!form_font.face.empty()) return form_font;
    return default_font;
}

inline constexpr int no_index = -1;  // control not in a control array
inline constexpr int no_tab = -1;    // takes no focus

// A control's style as the designs number it. A number means something only for the
// kind of control it belongs to (a standard button and a drop-down combo box are both
// 0), so a style names that kind too and equals only a style of the same kind. Labels,
// check boxes, frames and images have no choice of style: theirs is `none`.
struct style {
    kind of = kind::label;
    int number = 0;

    static const style none, standard, graphical, dropdown_combo, dropdown_list;
    friend constexpr bool operator==(const style&, const style&) = default;
};
inline constexpr style style::none{};
inline constexpr style style::standard{kind::button, 0};
inline constexpr style style::graphical{kind::button, 1};
inline constexpr style style::dropdown_combo{kind::combo_box, 0};  // with an editable text field
inline constexpr style style::dropdown_list{kind::combo_box, 2};   // choose only
static_assert(style::standard != style::dropdown_combo, "one number, two kinds: two styles");

namespace alignment {
inline constexpr int left = 0;
inline constexpr int right = 1;
inline constexpr int centre = 2;
}  // namespace alignment

struct control {
    std::u16string_view name;
    int index = no_index;
    kind type = kind::label;
    std::u16string_view caption;
    int left = 0, top = 0, width = 0, height = 0;  // twips, within the container
    font typeface;
    int tab_index = no_tab;
    layout::style style = layout::style::none;
    int alignment = alignment::left;
    bool transparent = false;
    std::u16string_view container;  // the frame holding it; empty: the form
    std::uint32_t mask_colour = 0;  // 0x00BBGGRR for graphical buttons; 0 none
};

// Buttons, check boxes and combo boxes take the keyboard focus; labels, frames and
// images never do.
constexpr bool takes_focus(kind k) {
    return k == kind::button || k == kind::check_box || k == kind::combo_box;
}
// Tab moves through the controls that take the focus and have a tab index.
constexpr bool in_tab_order(const control& c) { return takes_focus(c.type) && c.tab_index != no_tab; }

enum class startup_position { manual = 0, owner = 1, screen_centre = 2, windows_default = 3 };

struct form {
    std::u16string_view name;
    std::u16string_view caption;
    int left = 0, top = 0, width = 0, height = 0;  // client area, twips
    font typeface;
    startup_position position = startup_position::windows_default;
    std::span<const control> controls;
};

// The frame of `design` that holds `c`: the one frame of that name, not an element of a
// control array. Null for a control placed on the form itself.
constexpr const control* container_of(const form& design, const control& c) {
    if (c.container.empty()) return nullptr;
    for (const control& holder : design.controls)
        if (holder.type == kind::frame && holder.name == c.container && holder.index == no_index)
            return &holder;
    return nullptr;
}

// Pixels for a length in twips at the given dots per inch.
constexpr int pixels(int twips, double dpi) {
    const double px = twips * dpi / 1440.0;
    return static_cast<int>(px + 0.5);
}

}  // namespace quendo::layout
