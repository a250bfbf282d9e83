#include "uninstaller/uninstallation_run.h"

#include "model/form_names.h"
#include "uninstaller/discovery.h"
#include "uninstaller/everything_removal.h"
#include "uninstaller/one_edition_removal.h"

namespace quendo {

namespace {

// `step` runs each closing step: plainly, or continuing on error.
template <class Step>
void closing_steps(forms& ui, common& shared, form& uninstall, const text& message, Step step) {
    step([&] { shared.selected_item = -1; });
    step([&] { uninstall.control(u"btn_go").enabled = false; });
    step([&] { ui.show_message(message); });
    // Loading runs discovery anew: the list shows what the settings store now holds.
    step([&] { ui.close(uninstall_form_name); });
    step([&] { ui.load(uninstall_form_name); });
    step([&] { ui.show(uninstall_form_name); });
}

constexpr auto plainly = [](const auto& step) { step(); };
constexpr auto continuing = [](const auto& step) { continue_on_error(step); };

}  // namespace

void run_uninstallation(forms& ui, services& os, common& shared, form& uninstall) {
    const long selected = shared.selected_item;
    if (selected < 0) {
        closing_steps(ui, shared, uninstall, u"未选择卸载任务", plainly);
        return;
    }
    // The remove-everything entry is the last one listed. A recorded folder that reads
    // like the marker leaves an edition entry an edition entry.
    const long marker_row = static_cast<long>(uninstall.control(u"Combo1").items.size()) - 1;
    const bool everything =
        shared.edition_rows(selected, 1) == remove_everything_marker && selected == marker_row;
    run_result result;
    {
        // Another utility's run on this machine ends first; this run then removes what
        // that one left. The lock is free again while the message waits for the user.
        const auto lock = os.run_lock();
        ui.take(*lock);
        painted_wait progress(ui);
        result = everything ? remove_everything(os, progress)
                            : remove_one_edition(os, shared.edition_rows(selected, 0),
                                                 shared.edition_rows(selected, 1), progress);
        lock->release();
    }
    if (everything)
        closing_steps(ui, shared, uninstall, result.message, continuing);
    else
        closing_steps(ui, shared, uninstall, result.message, plainly);
}

}  // namespace quendo
