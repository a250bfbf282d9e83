/*
 * Defines the uninstall form's layout as constant data and hands it to `working_form`. In that
 * layout `btn_quit` is first in tab order, and `Combo1` comes before `Frame1`. Loading the form
 * fills `Combo1` through discovery. A click on `Combo1` records the choice, `btn_quit` returns to
 * the main form, and `btn_go` starts the run. After a run, the run closes and reloads this form,
 * so discovery fills the list again from the current settings store.
 */
#include "uninstaller/uninstall_form.h"

#include "model/form_names.h"
#include "uninstaller/discovery.h"
#include "uninstaller/uninstallation_run.h"

namespace quendo {

namespace {

using layout::kind;
using namespace working_form_design;

// Combo1 lies over Frame1's area without being inside it; the front ends draw frames
// behind the controls placed over them.
// clang-format off
constexpr layout::control uninstall_controls[] = {
    {.name = u"Label1", .index = 0, .type = kind::label, .caption = u"Pirlash软件",
     .left = 120, .top = 360, .width = 5295, .height = 375, .typeface = title_font,
     .tab_index = 1, .alignment = layout::alignment::centre, .transparent = true},
    {.name = u"Label1", .index = 1, .type = kind::label, .caption = u"卸 载 程 序",
     .left = 120, .top = 720, .width = 5295, .height = 375, .typeface = title_font,
     .tab_index = 2, .alignment = layout::alignment::centre, .transparent = true},
    {.name = u"pic", .type = kind::image, .left = 360, .top = 360, .width = 1095, .height = 615},
    {.name = u"Frame1", .type = kind::frame, .caption = u"卸载任务选择", .left = 480, .top = 1440,
     .width = 4695, .height = 855, .typeface = body_font, .tab_index = 4},
    {.name = u"Combo1", .type = kind::combo_box, .left = 600, .top = 1800, .width = 4455,
     .height = 330, .typeface = body_font, .tab_index = 3, .style = layout::style::dropdown_combo},
    {.name = u"btn_go", .type = kind::button, .caption = u"执 行 卸 载", .left = 840, .top = 2640,
     .width = 1815, .height = 375, .typeface = small_font, .tab_index = 5,
     .style = layout::style::graphical, .mask_colour = button_mask},
    {.name = u"btn_quit", .type = kind::button, .caption = u"返回主菜单", .left = 2880, .top = 2640,
     .width = 1815, .height = 375, .typeface = small_font, .tab_index = 0,
     .style = layout::style::graphical, .mask_colour = button_mask},
};
// clang-format on

// clang-format off
constexpr layout::form uninstall_design{
    .name = uninstall_form_name,
    .caption = u"uninstall",
    .width = 5640, .height = 3390,
    .typeface = form_font,
    .position = layout::startup_position::screen_centre,
    .controls = uninstall_controls,
};
// clang-format on

}  // namespace

uninstall_form::uninstall_form(forms& ui, services& os, common& shared)
    : working_form(ui, uninstall_design, os, shared) {}

void uninstall_form::on_load() {
    choose_nothing();
    // The remove-everything entry is appended last, and the run recognises it by that position as
    // well as by the marker.
    discover_installed_editions(os_, shared_, control(u"Combo1"));
}

// Names are compared with the control names in `uninstall_controls`. The index is not used.
void uninstall_form::on_click(std::u16string_view name, int) {
    if (name == u"Combo1") {
        choose_listed_entry();
    } else if (name == u"btn_quit") {
        // The main form is shown before this form is closed.
        ui.show(main_form_name);
        ui.close(uninstall_form_name);
    } else if (name == u"btn_go") {
        // The run reads `shared.selected_item` and the rows discovery wrote. It then shows its
        // message and reloads this form.
        run_uninstallation(ui, os_, shared_, *this);
    }
}

}  // namespace quendo
