#include "model/install_record.h"

#include <algorithm>

#include "model/command_line.h"

namespace quendo {

text install_stamp(services& os) {
    const text date = os.date_text();
    const text time = os.time_text();
    return mid(date, 3, 2) + mid(date, 6, 2) + mid(date, 9, 2) + mid(time, 1, 2) + mid(time, 4, 2);
}

namespace {

// Known not to be there: a complete path whose levels say so. Anything else may be there.
bool is_gone(services& os, const text& folder) {
    return is_absolute_path(folder) && os.examine_path(folder) == path_state::absent;
}

// The first of "path2", "path3", ... that the record does not use.
text unused_folder_key(const settings_pairs& pairs) {
    for (long n = 2;; ++n) {
        const text key = u"path" + decimal(n);
        if (std::none_of(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == key; }))
            return key;
    }
}

// Keeps the folder "path" names under a key of its own when the new install_dir is
// another one and the folder may still be there.
void keep_earlier_folder(services& os, const text& code, const text& install_dir) {
    const auto pairs = os.settings_read_all(text(settings_application), code);
    if (!pairs) return;
    const auto earlier =
        std::find_if(pairs->begin(), pairs->end(), [](const auto& pair) { return pair.first == u"path"; });
    if (earlier == pairs->end() || !names_installed_folder(earlier->first, earlier->second)) return;
    const text folder = earlier->second;
    const auto names_it = [&](const auto& pair) {
        return &pair != &*earlier && names_installed_folder(pair.first, pair.second) &&
               equal_ignoring_case(pair.second, folder);
    };
    if (equal_ignoring_case(folder, install_dir) || std::any_of(pairs->begin(), pairs->end(), names_it) ||
        is_gone(os, folder))
        return;
    os.settings_save(text(settings_application), code, unused_folder_key(*pairs), folder);
}

}  // namespace

text product_folder_of(const text& edition_folder, text_view code) {
    return edition_folder.substr(0, edition_folder.size() - std::min(edition_folder.size(), code.size() + 1));
}

text maker_folder_of(const text& product) {
    return product.substr(0, product.size() - std::min(product.size(), product_folder_name.size()));
}

void write_install_record(services& os, const text& code, const text& install_dir) {
    keep_earlier_folder(os, code, install_dir);
    const text app(settings_application);
    const text stamp = install_stamp(os);
    os.settings_save(app, code, u"path", install_dir);
    os.settings_save(app, code, u"installed", stamp);
    // Nothing asks for an organization or a user name: the keys are recorded empty.
    os.settings_save(app, code, u"organization", u"");
    os.settings_save(app, code, u"username", u"");
}

void forget_gone_folders(services& os, const text& code, const text& install_dir) {
    const text app(settings_application);
    const auto pairs = os.settings_read_all(app, code);
    for (const auto& [key, value] : pairs.value_or(settings_pairs{}))
        if (names_installed_folder(key, value) && !equal_ignoring_case(value, install_dir) &&
            is_gone(os, value))
            os.settings_delete_key(app, code, key);
}

bool names_installed_folder(const text& key, const text& value) {
    return key.find(u"path") != text::npos && !value.empty();
}

}  // namespace quendo
