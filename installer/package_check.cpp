#include "installer/package_check.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "installer/held_folders.h"

namespace quendo {

namespace {

// The folder `relative` (empty or ending in "\\") of the package, each subfolder opened
// from the one above it. Whether the folder holds anything.
bool list_folder(folder_handle& folder, const text& relative, std::vector<package_file>& files) {
    auto entries = folder.contents();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& entry : entries) {
        if (!entry.is_folder) {
            files.push_back({relative, entry.name, entry.size, entry.written, false, false});
            continue;
        }
        const auto subfolder = folder.open_folder(entry.name);
        if (!subfolder || !list_folder(*subfolder, relative + entry.name + u"\\", files))
            files.push_back({relative, entry.name, 0, 0, false, true});
    }
    return !entries.empty();
}

// The case rule over whole paths: a file whose path, letter case aside, is another
// entry's too (a file's, or a folder's) cannot be held under its own path.
void mark_paths_taken_twice(std::vector<package_file>& files) {
    std::unordered_map<text, int> paths;  // by folded path: how many entries have it
    std::unordered_set<text> levels;      // the folders above the entries, as spelt
    const text* last_folder = nullptr;
    for (const auto& file : files) {
        ++paths[fold_case(file.folder + file.name)];
        // A folder's entries come together: its levels are counted at its first.
        if (last_folder && *last_folder == file.folder) continue;
        last_folder = &file.folder;
        for (auto at = file.folder.find(u'\\'); at != text::npos; at = file.folder.find(u'\\', at + 1)) {
            text level = file.folder.substr(0, at);
            const text folded = fold_case(level);
            if (levels.insert(std::move(level)).second) ++paths[folded];
        }
    }
    for (auto& file : files)
        if (!file.is_folder) file.name_taken_twice = paths[fold_case(file.folder + file.name)] > 1;
}

}  // namespace

std::vector<package_file> package_files(services& os, const text& package) {
    std::vector<package_file> files;
    if (const auto folder = os.open_folder(package)) list_folder(*folder, {}, files);
    mark_paths_taken_twice(files);
    return files;
}

std::vector<differing_file> package_differences(services& os, const std::vector<package_file>& files,
                                                const text& copy, std::size_t limit, compared what) {
    held_folders installed(os, copy);
    std::vector<differing_file> differences;
    for (const auto& file : files) {
        if (differences.size() >= limit) break;
        folder_handle* folder = file.name_taken_twice ? nullptr : installed.open(file.folder);
        const auto there = folder ? folder->find(file.name) : std::nullopt;
        if (file.is_folder) {
            if (!there || !there->is_folder)
                differences.push_back({file.folder + file.name + u"\\", file_difference::missing});
            continue;
        }
        const text path = file.folder + file.name;
        if (!there || there->is_folder)
            differences.push_back({path, file_difference::missing});
        else if (there->size != file.size)
            differences.push_back({path, file_difference::size});
        else if (what == compared::sizes_and_times && there->written != file.written)
            differences.push_back({path, file_difference::time});
    }
    return differences;
}

std::vector<text> files_not_copied(services& os, const std::vector<package_file>& files, const text& copy,
                                   std::size_t limit) {
    std::vector<text> paths;
    for (auto& file : package_differences(os, files, copy, limit, compared::sizes))
        paths.push_back(std::move(file.path));
    return paths;
}

}  // namespace quendo
