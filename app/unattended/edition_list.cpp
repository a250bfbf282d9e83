/*
 * Writes the /list output as one tab-separated line per catalogue edition: three fixed fields,
 * then three more for each recorded folder. An edition with two folders thus gives nine fields.
 * Every text field is escaped by tab_field.
 */
#include "app/unattended/edition_list.h"

#include "app/unattended/escaped_fields.h"
#include "installer/installation_check.h"
#include "installer/package_presence.h"
#include "model/editions.h"

namespace quendo {

void write_edition_list(services& os, line_output& out) {
    for (const edition& each : editions) {
        const text code(each.code);
        const bool package =
            package_presence_of(os, package_path(os.app_folder(), code)) == package_presence::folder;
        text line =
            tab_field(code) + u"\t" + tab_field(edition_caption(each)) + u"\t" + (package ? u"yes" : u"no");
        for (const auto& folder : recorded_folders_of(os, code))
            line += u"\t" + tab_field(folder.path) + u"\t" + tab_field(folder.installed) + u"\t" +
                    (folder.present ? u"yes" : u"no");
        out.write_line(line);
    }
}

}  // namespace quendo
