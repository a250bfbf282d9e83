/*
 * Declares the main menu's layout as constant data: two centred labels, and three graphical
 * buttons that share the name Command1 and differ by index. Clicks on those buttons are answered
 * here. Install or uninstall shows its form and then closes this one; the third button ends the
 * program.
 */
#include "app/main_form.h"

#include "model/form_names.h"

namespace quendo {

namespace {

using layout::kind;
constexpr layout::font title_font{u"宋体", 12, layout::chinese_charset};

// clang-format off
constexpr layout::control main_controls[] = {
    {.name = u"Label1", .index = 0, .type = kind::label, .caption = u"Pirlash软件",
     .left = 240, .top = 360, .width = 5175, .height = 375, .typeface = title_font,
     .alignment = layout::alignment::centre},
    {.name = u"Label1", .index = 1, .type = kind::label, .caption = u"安装或卸载选择",
     .left = 240, .top = 720, .width = 5175, .height = 375, .typeface = title_font,
     .alignment = layout::alignment::centre},
    {.name = u"Command1", .index = 0, .type = kind::button, .caption = u"安 装 程 序",
     .left = 1560, .top = 1440, .width = 2535, .height = 375, .tab_index = 0,
     .style = layout::style::graphical},
    {.name = u"Command1", .index = 1, .type = kind::button, .caption = u"卸 载 程 序",
     .left = 1560, .top = 2040, .width = 2535, .height = 375, .tab_index = 1,
     .style = layout::style::graphical},
    {.name = u"Command1", .index = 2, .type = kind::button, .caption = u"退       出 ",
     .left = 1560, .top = 2640, .width = 2535, .height = 375, .tab_index = 2,
     .style = layout::style::graphical},
};
// clang-format on

// clang-format off
constexpr layout::form main_design{
    .name = main_form_name,
    .caption = u"Form1",
    .left = 60, .top = 450, .width = 5670, .height = 3405,
    .position = layout::startup_position::screen_centre,
    .controls = main_controls,
};
// clang-format on

}  // namespace

main_form::main_form(forms& ui) : form(ui, main_design) {}

void main_form::on_click(std::u16string_view control, int index) {
    // Labels, and any control other than the button array, are ignored.
    if (control != u"Command1") return;
    // Indexes 0 and 1 show their form before closing the menu. Index 2 only calls end_program, and
    // any other index does nothing.
    switch (index) {
        case 0:
            ui.show(install_form_name);
            ui.close(main_form_name);
            break;
        case 1:
            ui.show(uninstall_form_name);
            ui.close(main_form_name);
            break;
        case 2: ui.end_program();
    }
}

}  // namespace quendo
