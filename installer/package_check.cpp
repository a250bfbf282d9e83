#include "installer/package_check.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quendo {

namespace {

// `from` without a trailing backslash; `relative` is empty or ends in "\\". Whether the
// folder holds anything.
bool list_folder(services& os, const text& from, const text& relative, std::vector<package_file>& files) {
    auto entries = os.folder_contents(from).value_or(std::vector<folder_entry>{});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& entry : entries) {
        if (!entry.is_folder)
            files.push_back({relative, entry.name, entry.size, entry.written, false, false});
        else if (!list_folder(os, from + u"\\" + entry.name, relative + entry.name + u"\\", files))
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

// The installed folders a walk of the package's entries is in, held open from the copy
// down to the current one: the entries come folder by folder, a subfolder's between its
// parent's, so each folder is opened once. A folder is opened only when the one above it
// holds it as a folder: one that is a link (or a mount) is not entered, and what the
// package has below it is missing.
class installed_folders {
public:
    installed_folders(services& os, const text& copy) : os_(os), copy_(copy) {}

    std::optional<folder_entry> find(const package_file& file) {
        folder_handle* folder = open(file.folder);
        return folder ? folder->find(file.name) : std::nullopt;
    }

private:
    // The handle of the folder `relative` (empty or ending in "\"); null where missing.
    folder_handle* open(const text& relative) {
        while (!open_.empty() && !relative.starts_with(open_.back().first)) open_.pop_back();
        if (open_.empty()) open_.emplace_back(text(), os_.open_folder(copy_));
        while (open_.back().first != relative) {
            const text& above = open_.back().first;
            const auto end = relative.find(u'\\', above.size());
            const text level = relative.substr(0, end + 1);
            folder_handle* parent = open_.back().second.get();
            const auto entry =
                parent ? parent->find(level.substr(above.size(), end - above.size())) : std::nullopt;
            open_.emplace_back(level, entry && entry->is_folder ? os_.open_folder(copy_ + level) : nullptr);
        }
        return open_.back().second.get();
    }

    services& os_;
    const text& copy_;
    // Folders relative to the copy, each within the one before; null where missing.
    std::vector<std::pair<text, std::unique_ptr<folder_handle>>> open_;
};

}  // namespace

std::vector<package_file> package_files(services& os, const text& package) {
    std::vector<package_file> files;
    list_folder(os, package, {}, files);
    mark_paths_taken_twice(files);
    return files;
}

std::vector<differing_file> package_differences(services& os, const std::vector<package_file>& files,
                                                const text& copy, std::size_t limit, compared what) {
    installed_folders installed(os, copy);
    std::vector<differing_file> differences;
    for (const auto& file : files) {
        if (differences.size() >= limit) break;
        const auto there = file.name_taken_twice ? std::nullopt : installed.find(file);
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
