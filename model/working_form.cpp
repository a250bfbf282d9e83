/*
 * Keeps the shared selected_item and btn_go in step: -1 with btn_go disabled on load, then
 * Combo1's list_index with btn_go enabled after a click.
 */
#include "model/working_form.h"

namespace quendo {

working_form::working_form(forms& ui, const layout::form& design, services& os, common& shared)
    : form(ui, design), os_(os), shared_(shared) {}

void working_form::choose_nothing() {
    shared_.selected_item = -1;
    control(u"btn_go").enabled = false;
}

void working_form::choose_listed_entry() {
    shared_.selected_item = control(u"Combo1").list_index;
    control(u"btn_go").enabled = true;
}

}  // namespace quendo
