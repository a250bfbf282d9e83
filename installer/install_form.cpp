/*
 * Shows the install form from a constant layout, fills its list with the editions whose package is
 * present, and installs the chosen one under the machine's run lock. Loading maps each list item
 * to its row in the edition table, kept in the shared values; the go button reads that map back to
 * find the edition. A boxes_ticked object passes the run's steps to the form's three check boxes
 * and the shared values. The run's message is shown only after the lock is released. After a run,
 * go stays disabled and only quit, which returns to the main form, is enabled.
 */
#include "installer/install_form.h"

#include "installer/installation_run.h"
#include "installer/package_presence.h"
#include "model/editions.h"
#include "model/form_names.h"

namespace quendo {

namespace {

using layout::kind;
using namespace working_form_design;
// Used by Label4 and the three check boxes: it names no typeface and no size, only the Chinese
// character set.
constexpr layout::font forms_own{u"", 0, layout::chinese_charset};

// clang-format off
constexpr layout::control install_controls[] = {
    {.name = u"Label1", .index = 0, .type = kind::label, .caption = u"Pirlash软件",
     .left = 120, .top = 360, .width = 5295, .height = 375, .typeface = title_font,
     .tab_index = 8, .alignment = layout::alignment::centre, .transparent = true},
    {.name = u"Label1", .index = 1, .type = kind::label, .caption = u"安 装 程 序",
     .left = 120, .top = 720, .width = 5295, .height = 375, .typeface = title_font,
     .tab_index = 9, .alignment = layout::alignment::centre, .transparent = true},
    {.name = u"Label4", .type = kind::label, .caption = u"",
     .left = 5520, .top = 840, .width = 1095, .height = 615, .typeface = forms_own,
     .tab_index = 1, .transparent = true},
    {.name = u"Frame1", .type = kind::frame, .caption = u"安装产品选择",
     .left = 480, .top = 1440, .width = 4695, .height = 855, .typeface = body_font,
     .tab_index = 7},
    {.name = u"Combo1", .type = kind::combo_box, .caption = u"",
     .left = 600, .top = 1800, .width = 4455, .height = 330, .typeface = body_font,
     .tab_index = 5, .style = layout::style::dropdown_list},
    {.name = u"pic", .type = kind::image, .caption = u"",
     .left = 5640, .top = 1560, .width = 975, .height = 615},
    {.name = u"Frame2", .type = kind::frame, .caption = u"安装进度",
     .left = 480, .top = 2520, .width = 4695, .height = 1815, .typeface = body_font,
     .tab_index = 10},
    {.name = u"Label3", .type = kind::label, .caption = u"安装软件包",
     .left = 720, .top = 360, .width = 1815, .height = 375, .typeface = body_font,
     .tab_index = 11, .container = u"Frame2"},
    {.name = u"Label5", .type = kind::label, .caption = u"设置操作系统",
     .left = 720, .top = 840, .width = 1335, .height = 375, .typeface = body_font,
     .tab_index = 12, .container = u"Frame2"},
    {.name = u"Label6", .type = kind::label, .caption = u"创建桌面快捷方式",
     .left = 720, .top = 1320, .width = 1935, .height = 375, .typeface = body_font,
     .tab_index = 13, .container = u"Frame2"},
    {.name = u"Check1", .index = 0, .type = kind::check_box, .caption = u"Check1",
     .left = 840, .top = 2880, .width = 255, .height = 255, .typeface = forms_own,
     .tab_index = 2},
    {.name = u"Check1", .index = 1, .type = kind::check_box, .caption = u"Check1",
     .left = 840, .top = 3360, .width = 255, .height = 255, .typeface = forms_own,
     .tab_index = 3},
    {.name = u"Check1", .index = 2, .type = kind::check_box, .caption = u"Check1",
     .left = 840, .top = 3840, .width = 255, .height = 255, .typeface = forms_own,
     .tab_index = 4},
    {.name = u"btn_go", .type = kind::button, .caption = u"执 行 安 装",
     .left = 840, .top = 4680, .width = 1815, .height = 375, .typeface = body_font,
     .tab_index = 6, .style = layout::style::standard},
    {.name = u"btn_quit", .type = kind::button, .caption = u"返回主菜单",
     .left = 2880, .top = 4680, .width = 1815, .height = 375, .typeface = small_font,
     .tab_index = 0, .style = layout::style::graphical, .mask_colour = button_mask},
};
// clang-format on

// clang-format off
constexpr layout::form install_design{
    .name = install_form_name,
    .caption = u"Install",
    .width = 5655, .height = 5490,
    .typeface = form_font,
    .position = layout::startup_position::screen_centre,
    .controls = install_controls,
};
// clang-format on

// The run's steps on the form: Check1(0) and Check1(1) once the copy is under way,
// Check1(0) cleared again when it is not whole, Check1(2) after each shortcut; the
// installation folder and the edition's folder name in the shared values.
class boxes_ticked : public install_progress {
public:
    // Holds references only; install_chosen makes it inside the run's block, where the form, the
    // shared values and the chosen edition all outlive it.
    boxes_ticked(forms& ui, form& install, common& shared, const edition& chosen)
        : ui_(ui), install_(install), shared_(shared), chosen_(chosen) {}

    int wait_for(process& command) override { return ui_.wait_for(command); }
    void note(text_view step, text_view outcome) override { ui_.note(step, outcome); }
    // Stored before anything is checked or made, so the shared values name the folder even when
    // the run stops early.
    void folder_chosen(const text& install_dir) override { shared_.install_dir = install_dir; }
    void copy_started() override {
        // The edition's folder name is its code with a closing backslash; for a code X it is "X\".
        // Both boxes are ticked together when the copy starts.
        shared_.edition_folder = text(chosen_.code) + u"\\";
        install_.control(u"Check1", 0).value = 1;
        install_.control(u"Check1", 1).value = 1;
    }
    // Only the package box is cleared: the system box, ticked when the copy started, stays ticked,
    // and the shortcut box is never ticked.
    void copy_not_whole() override { install_.control(u"Check1", 0).value = 0; }
    // Every shortcut ticks the same box: the first ticks it and the rest leave it ticked.
    void shortcut_saved() override { install_.control(u"Check1", 2).value = 1; }

private:
    forms& ui_;
    form& install_;
    common& shared_;
    const edition& chosen_;
};

}  // namespace

install_form::install_form(forms& ui, services& os, common& shared)
    : working_form(ui, install_design, os, shared) {}

// Lists the editions whose package folder is present in the working folder.
void install_form::on_load() {
    choose_nothing();
    build_edition_catalogue(shared_);
    control_state& list = control(u"Combo1");
    // items counts only the listed editions, so row_of_item maps a list position to its table row:
    // with rows 0 and 2 present and row 1 absent, item 1 maps to row 2.
    long items = 0;
    for (long row = 0; row < edition_count; ++row) {
        const text& code = shared_.edition_rows(row, 0);
        // Bare: the package is looked for in the working folder.
        if (!package_named(os_, code)) continue;
        shared_.row_of_item(items) = static_cast<std::int16_t>(row);
        list.add_item(code + u" " + shared_.edition_rows(row, 1));
        ++items;
    }
    clear_progress();
}

// A click on Combo1 takes the listed entry as the choice and clears the boxes of any earlier run;
// clicks on other controls do nothing.
void install_form::on_click(std::u16string_view control_name, int) {
    if (control_name == u"Combo1") {
        choose_listed_entry();
        clear_progress();
    } else if (control_name == u"btn_go") {
        install_chosen();
    } else if (control_name == u"btn_quit") {
        ui.close(install_form_name);
        ui.show(main_form_name);
    }
}

void install_form::clear_progress() {
    for (int box = 0; box < 3; ++box) control(u"Check1", box).value = 0;
}

void install_form::install_chosen() {
    clear_progress();
    // A negative selected_item means no entry is chosen: the run does not start, and both buttons
    // keep their state.
    if (shared_.selected_item < 0) {
        ui.show_message(u"未选择安装任务");
        return;
    }
    control_state& go = control(u"btn_go");
    control_state& quit = control(u"btn_quit");
    // Both buttons are disabled before the run, so neither a second run nor leaving the form can
    // start while this one works.
    quit.enabled = false;
    go.enabled = false;
    // The catalogue's rows are built from the edition table: a listed code is one of it.
    const edition* chosen = find_edition(shared_.edition_rows(shared_.row_of_item(shared_.selected_item), 0));
    if (!chosen) raise(error_number::bad_file_name);

    // Declared outside the block so the message can be shown once the lock is released.
    run_result result;
    {
        // Another utility's run on this machine ends first; this run then works on what
        // that one left. The lock is free again while the message waits for the user.
        const auto lock = os_.run_lock();
        ui.take(*lock);
        boxes_ticked progress(ui, *this, shared_, *chosen);
        result = install_edition(os_, *chosen, os_.app_folder(), progress);
        lock->release();
    }
    ui.show_message(result.message);

    // go stays disabled after the run; only quit, which closes this form and shows the main one,
    // is enabled again.
    go.enabled = false;
    quit.enabled = true;
}

}  // namespace quendo
