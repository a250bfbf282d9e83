#include "app/unattended/edition_list.h"

#include "model/editions.h"
#include "model/install_record.h"

namespace quendo {

void write_edition_list(services& os, line_output& out) {
    common shared;
    build_edition_catalogue(shared);
    const text app(settings_application);
    for (long row = 0; row < edition_count; ++row) {
        const text& code = shared.edition_rows(row, 0);
        text line = code + u"\t" + shared.edition_rows(row, 1) + u"\t" +
                    (os.path_exists(os.app_folder() + u"\\" + code) ? u"yes" : u"no");
        const auto pairs = os.settings_read_all(app, code);
        text stamp;
        for (const auto& [key, value] : pairs.value_or(settings_pairs{}))
            if (key == u"installed") stamp = value;
        for (const auto& [key, value] : pairs.value_or(settings_pairs{}))
            if (names_installed_folder(key, value))
                line += u"\t" + value + u"\t" + stamp + u"\t" + (os.path_exists(value) ? u"yes" : u"no");
        out.write_line(line);
    }
}

}  // namespace quendo
