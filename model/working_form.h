// The install and uninstall forms: each lists what it can do in Combo1 and does the
// chosen entry on btn_go. The chosen entry is the shared `selected_item`.
#pragma once

#include "model/common.h"
#include "platform/forms.h"
#include "platform/services.h"

namespace quendo {

// What the two working forms are designed with alike: their typefaces, and the mask
// colour of their graphical buttons (red, green and blue 224).
namespace working_form_design {
inline constexpr layout::font form_font{u"黑体", 12, layout::chinese_charset};
inline constexpr layout::font title_font{u"宋体", 12, layout::chinese_charset};
inline constexpr layout::font body_font{u"宋体", 10.5, layout::chinese_charset};
inline constexpr layout::font small_font{u"宋体", 9, layout::chinese_charset};
inline constexpr std::uint32_t button_mask = 0x00E0E0E0;
}  // namespace working_form_design

class working_form : public form {
protected:
    working_form(forms& ui, const layout::form& design, services& os, common& shared);

    // As the form loads: nothing chosen yet, so btn_go has nothing to do.
    void choose_nothing();
    // A click in Combo1: its entry becomes the chosen one, for btn_go to do.
    void choose_listed_entry();

    services& os_;
    common& shared_;
};

}  // namespace quendo
