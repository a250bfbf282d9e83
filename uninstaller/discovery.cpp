#include "uninstaller/discovery.h"

#include "model/editions.h"
#include "model/install_record.h"

namespace quendo {

void discover_installed_editions(services& os, common& shared, control_state& list) {
    const text app(settings_application);
    const auto codes = uninstall_walk();
    long n = 0;
    std::optional<settings_pairs> pairs = os.settings_read_all(app, codes[0]);
    // From here on a failing step is skipped: a record that cannot be read lists nothing.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0) {
            pairs.reset();
            continue_on_error([&] { pairs = os.settings_read_all(app, codes[i]); });
        }
        if (!pairs) continue;
        for (const auto& [key, value] : *pairs) {
            if (n == listed_editions_limit) break;
            if (!names_installed_folder(key, value)) continue;
            shared.edition_rows(n, 0) = codes[i];
            shared.edition_rows(n, 1) = value;
            list.add_item(codes[i]);
            ++n;
        }
    }
    shared.edition_rows(n, 1) = text(remove_everything_marker);
    list.add_item(text(remove_everything_entry));
}

}  // namespace quendo
