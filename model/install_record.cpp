#include "model/install_record.h"

namespace quendo {

text install_stamp(services& os) {
    const text date = os.date_text();
    const text time = os.time_text();
    return mid(date, 3, 2) + mid(date, 6, 2) + mid(date, 9, 2) + mid(time, 1, 2) + mid(time, 4, 2);
}

void write_install_record(services& os, const text& code, const text& install_dir) {
    const text app(settings_application);
    const text stamp = install_stamp(os);
    os.settings_save(app, code, u"path", install_dir);
    os.settings_save(app, code, u"installed", stamp);
    // Nothing asks for an organization or a user name: the keys are recorded empty.
    os.settings_save(app, code, u"organization", u"");
    os.settings_save(app, code, u"username", u"");
}

bool names_installed_folder(const text& key, const text& value) {
    return instr(key, u"path") > 0 && !value.empty();
}

}  // namespace quendo
