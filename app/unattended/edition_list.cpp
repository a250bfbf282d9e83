#include "app/unattended/edition_list.h"

#include "app/unattended/escaped_fields.h"
#include "installer/installation_check.h"
#include "model/editions.h"

namespace quendo {

void write_edition_list(services& os, line_output& out) {
    common shared;
    build_edition_catalogue(shared);
    for (long row = 0; row < edition_count; ++row) {
        const text& code = shared.edition_rows(row, 0);
        text line = tab_field(code) + u"\t" + tab_field(shared.edition_rows(row, 1)) + u"\t" +
                    (os.path_exists(os.app_folder() + u"\\" + code + u"\\") ? u"yes" : u"no");
        for (const auto& folder : recorded_folders_of(os, code))
            line += u"\t" + tab_field(folder.path) + u"\t" + tab_field(folder.installed) + u"\t" +
                    (folder.present ? u"yes" : u"no");
        out.write_line(line);
    }
}

}  // namespace quendo
