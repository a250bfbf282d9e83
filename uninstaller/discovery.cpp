/*
 * Finds which editions have an installation record naming an installed folder and fills the
 * uninstall list with them. `recorded_folders` reads each edition's settings record in
 * uninstall-walk order and keeps the pairs that name an installed folder.
 * `discover_installed_editions` copies those pairs into `edition_rows` and the combo box, then
 * adds the remove-everything row.
 */
#include "uninstaller/discovery.h"

#include "model/editions.h"
#include "model/install_record.h"

namespace quendo {

std::vector<recorded_folder> recorded_folders(services& os) {
    const text app(settings_application);
    const auto codes = uninstall_walk();
    std::vector<recorded_folder> found;
    // The first record is read outside `continue_on_error`, so a failure reading it leaves this
    // function.
    std::optional<settings_pairs> pairs = os.settings_read_all(app, codes[0]);
    // From here on a failing step is skipped: a record that cannot be read lists nothing.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) {
            // Without the reset, a later read that fails would leave the previous edition's pairs,
            // and they would be listed under this code.
            pairs.reset();
            continue_on_error([&] { pairs = os.settings_read_all(app, codes[i]); });
        }
        if (!pairs) continue;
        for (const auto& [key, value] : *pairs)
            if (names_installed_folder(key, value)) found.push_back({codes[i], value, key});
    }
    return found;
}

void discover_installed_editions(services& os, common& shared, control_state& list) {
    long n = 0;
    for (const recorded_folder& found : recorded_folders(os)) {
        // Stopping at the limit keeps a row free for the marker, so row `n` below is always within
        // `edition_rows`.
        if (n == listed_editions_limit) break;
        shared.edition_rows(n, 0) = found.code;
        shared.edition_rows(n, 1) = found.folder;
        list.add_item(found.code);
        ++n;
    }
    // The marker goes in the row right after the last edition; with no edition found it is row 0.
    // Column 0 of that row is not written.
    shared.edition_rows(n, 1) = text(remove_everything_marker);
    list.add_item(text(remove_everything_entry));
}

}  // namespace quendo
