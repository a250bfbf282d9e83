/*
 * Verifies an edition's installation. It reads the record for the edition's installed folders and
 * stamp, checks each present folder against the package's file list by size and time, and on
 * request by content and by what was added. It then adds the record's and the desktop shortcuts'
 * problems to the first folder. The package is listed once and shared by all folders, or taken
 * from the caller. The outcome is package_missing when the package is absent, done when no folder
 * has a problem, else incomplete; with no recorded folder, nothing is checked and the outcome
 * stays not_installed.
 */
#include "installer/installation_check.h"

#include <algorithm>
#include <limits>

#include "installer/content_check.h"
#include "installer/package_check.h"
#include "installer/package_presence.h"
#include "model/editions.h"
#include "model/install_record.h"

namespace quendo {

namespace {

// The keys the record must hold; only installed must also have a non-empty value.
constexpr text_view record_keys[] = {u"installed", u"organization", u"username"};

text difference_name(file_difference what) {
    switch (what) {
        case file_difference::missing: return u"missing";
        case file_difference::size: return u"size";
        case file_difference::time: return u"time";
    }
    return {};
}

// A path as Windows compares it: letters without case, a folder with or without its
// closing backslash.
bool same_path(text_view a, text_view b) {
    if (a.ends_with(u'\\')) a.remove_suffix(1);
    if (b.ends_with(u'\\')) b.remove_suffix(1);
    return equal_ignoring_case(a, b);
}

// A recorded folder ends in "\" when the utility wrote it; one written by hand may not.
text with_backslash(const text& folder) { return folder.ends_with(u'\\') ? folder : folder + u"\\"; }

// The record's values other than the folders: each key there, the stamp not empty.
std::vector<installation_problem> record_problems(const settings_pairs& pairs) {
    std::vector<installation_problem> problems;
    for (const text_view key : record_keys) {
        // Only the first pair with each key is looked at, so a later pair with the same key is not
        // seen here.
        const auto found =
            std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
        if (found == pairs.end() || (key == u"installed" && found->second.empty()))
            problems.push_back({u"record", text(key)});
    }
    return problems;
}

std::vector<installation_problem> shortcut_problems(services& os, const text& code,
                                                    const std::vector<verified_folder>& folders) {
    const auto shell = os.create_shell_object();
    const auto files = os.create_file_system_object();
    const text desktop = shell->desktop_folder();
    std::vector<installation_problem> problems;
    // Codes reach here from the catalogue or spelt as it spells them.
    const edition* known = find_edition(code);
    // An unknown code has no shortcuts to check, so none is reported.
    if (!known) return problems;
    for (const auto& shortcut : edition_shortcuts(*known)) {
        const text link = desktop + u"\\" + shortcut.link_name;
        if (!files->FileExists(link)) {
            problems.push_back({u"shortcut_missing", link});
            continue;
        }
        // A shortcut counts as the edition's when its target is some recorded folder plus the
        // shortcut's relative target: a folder D:\Q and a target "X\" match D:\Q\X, case and the
        // closing backslash aside.
        const text target = shell->shortcut_target(link);
        const bool ours = std::any_of(folders.begin(), folders.end(), [&](const verified_folder& f) {
            return same_path(target, with_backslash(f.path) + shortcut.target);
        });
        if (!ours) problems.push_back({u"shortcut_target", link});
    }
    return problems;
}

void check_files(services& os, const text& package_folder, const std::vector<package_file>& package,
                 bool by_content, verified_folder& folder) {
    // An absent folder gets a single problem, folder_linked when a level of it is a link, and none
    // of its files is looked at.
    if (!folder.present) {
        folder.problems.push_back({folder.linked ? u"folder_linked" : u"folder_missing", folder.path});
        return;
    }
    const text copy = with_backslash(folder.path);
    // There is no limit on the differences counted, so every one is reported.
    const auto differences = package_differences(os, package, copy, std::numeric_limits<std::size_t>::max(),
                                                 compared::sizes_and_times);
    for (const auto& d : differences) folder.problems.push_back({difference_name(d.what), copy + d.path});
    if (!by_content) return;
    // Files already found missing or different are passed over, so the content check does not
    // report them a second time.
    std::vector<text> passed_over;
    for (const auto& d : differences) passed_over.push_back(d.path);
    for (const auto& path : files_with_other_bytes(os, package, package_folder, copy, passed_over))
        folder.problems.push_back({u"content", copy + path});
    for (const auto& path : files_added(os, package, copy))
        folder.problems.push_back({u"extra", copy + path});
}

}  // namespace

std::vector<verified_folder> recorded_folders_of(services& os, const text& code) {
    const auto pairs = os.settings_read_all(text(settings_application), code).value_or(settings_pairs{});
    text stamp;
    for (const auto& [key, value] : pairs)
        if (key == u"installed") stamp = value;
    std::vector<verified_folder> folders;
    for (const auto& [key, value] : pairs)
        if (names_installed_folder(key, value)) {
            const path_state state = os.examine_path(value);
            // A folder counts as present only when the level-by-level examination and path_exists
            // both find it.
            const bool present = state == path_state::present && os.path_exists(value);
            folders.push_back({value, stamp, present, state == path_state::linked, {}});
        }
    return folders;
}

namespace {

// `listed`: the package's files as the caller listed them; null to list them here.
edition_verification verify(services& os, const text& code, const std::vector<package_file>* listed,
                            bool by_content) {
    edition_verification result;
    result.folders = recorded_folders_of(os, code);
    // With no folder there is no first folder to carry record and shortcut problems, so neither is
    // looked at.
    if (result.folders.empty()) return result;
    const auto pairs = os.settings_read_all(text(settings_application), code).value_or(settings_pairs{});

    const text package = package_path(os.app_folder(), code);
    // A list from the caller stands for a present package: its folder is not looked for again.
    const bool package_there = listed || package_presence_of(os, package) == package_presence::folder;
    // Listed once, for every recorded folder.
    const auto own = package_there && !listed ? package_files(os, package) : std::vector<package_file>{};
    const std::vector<package_file>& files = listed ? *listed : own;
    for (auto& folder : result.folders) {
        if (package_there)
            check_files(os, package, files, by_content, folder);
        else
            folder.problems.push_back({u"package_missing", package});
    }
    // Record and shortcut problems belong to the edition but are carried by the first folder, so
    // one problem there is enough to make the edition incomplete.
    auto& first = result.folders.front().problems;
    for (auto& problem : record_problems(pairs)) first.push_back(std::move(problem));
    for (auto& problem : shortcut_problems(os, code, result.folders)) first.push_back(std::move(problem));

    const bool complete = std::all_of(result.folders.begin(), result.folders.end(),
                                      [](const verified_folder& f) { return f.problems.empty(); });
    // package_missing comes first, even though every folder then also carries a package_missing
    // problem.
    result.outcome = !package_there ? run_outcome::package_missing
                     : complete     ? run_outcome::done
                                    : run_outcome::incomplete;
    return result;
}

}  // namespace

edition_verification verify_edition(services& os, const text& code, bool by_content) {
    return verify(os, code, nullptr, by_content);
}

edition_verification verify_edition(services& os, const text& code,
                                    const std::vector<package_file>& package) {
    // With the caller's list, content is never compared: only sizes and times are checked.
    return verify(os, code, &package, false);
}

}  // namespace quendo
