/*
 * Builds the /list /json document by concatenation, one object per catalogue edition. Package
 * presence is read from the distribution folder. The folders come either from the installation
 * record or from a full verification. Every text value passes through json_string, so no record
 * can break the document.
 */
#include "app/unattended/edition_json.h"

#include "app/unattended/escaped_fields.h"
#include "installer/installation_check.h"
#include "installer/package_presence.h"
#include "model/editions.h"

namespace quendo {

namespace {

text yes_no(bool yes) { return yes ? u"true" : u"false"; }

text problems_json(const std::vector<installation_problem>& problems) {
    text json = u"[";
    for (const auto& p : problems)
        json += (json.size() > 1 ? u"," : u"") + (u"{\"what\":" + json_string(p.what)) + u",\"path\":" +
                json_string(p.path) + u"}";
    return json + u"]";
}

text folder_json(const verified_folder& folder, bool verified) {
    text json = u"{\"path\":" + json_string(folder.path) + u",\"installed\":" +
                json_string(folder.installed) + u",\"present\":" + yes_no(folder.present);
    // Without verification the folder object ends after "present". With it, "complete" is true
    // exactly when the problem list is empty.
    if (verified)
        json += u",\"complete\":" + yes_no(folder.problems.empty()) + u",\"problems\":" +
                problems_json(folder.problems);
    return json + u"}";
}

}  // namespace

void write_edition_json(services& os, line_output& out, bool verified, bool by_content) {
    text json = u"{\"format\":1,\"editions\":[";
    for (const edition& each : editions) {
        const text code(each.code);
        const bool package =
            package_presence_of(os, package_path(os.app_folder(), code)) == package_presence::folder;
        const auto folders =
            verified ? verify_edition(os, code, by_content).folders : recorded_folders_of(os, code);
        // The first edition is recognised by its address, so no comma precedes it.
        json += (&each != &editions.front() ? u"," : u"") + (u"{\"code\":" + json_string(code)) +
                u",\"caption\":" + json_string(edition_caption(each)) + u",\"package\":" + yes_no(package) +
                u",\"folders\":[";
        for (std::size_t i = 0; i < folders.size(); ++i)
            json += (i > 0 ? u"," : u"") + folder_json(folders[i], verified);
        json += u"]}";
    }
    out.write_line(json + u"]}");
}

}  // namespace quendo
