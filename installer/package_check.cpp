#include "installer/package_check.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace quendo {

namespace {

// `from` without a trailing backslash; `relative` is empty or ends in "\".
void list_folder(services& os, const text& from, const text& relative, std::vector<package_file>& files) {
    auto entries = os.folder_contents(from).value_or(std::vector<folder_entry>{});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::unordered_map<text, int> entries_by_name;
    for (const auto& entry : entries) ++entries_by_name[fold_case(entry.name)];
    for (const auto& entry : entries) {
        if (entry.is_folder) {
            list_folder(os, from + u"\\" + entry.name, relative + entry.name + u"\\", files);
            continue;
        }
        files.push_back(
            {relative, entry.name, entry.size, entry.written, entries_by_name[fold_case(entry.name)] > 1});
    }
}

// The installed folders a walk of the package's files is in, held open from the copy
// down to the current one: the files come folder by folder, a subfolder's between its
// parent's, so each folder is opened once.
class installed_folders {
public:
    installed_folders(services& os, const text& copy) : os_(os), copy_(copy) {}

    std::optional<folder_entry> find(const package_file& file) {
        while (!open_.empty() && !file.folder.starts_with(open_.back().first)) open_.pop_back();
        if (open_.empty() || open_.back().first != file.folder)
            open_.emplace_back(file.folder, os_.open_folder(copy_ + file.folder));
        folder_handle* folder = open_.back().second.get();
        return folder ? folder->find(file.name) : std::nullopt;
    }

private:
    services& os_;
    const text& copy_;
    // Folders relative to the copy, each within the one before; null where missing.
    std::vector<std::pair<text, std::unique_ptr<folder_handle>>> open_;
};

}  // namespace

std::vector<package_file> package_files(services& os, const text& package) {
    std::vector<package_file> files;
    list_folder(os, package, {}, files);
    return files;
}

std::vector<differing_file> package_differences(services& os, const std::vector<package_file>& files,
                                                const text& copy, std::size_t limit, compared what) {
    installed_folders installed(os, copy);
    std::vector<differing_file> differences;
    for (const auto& file : files) {
        if (differences.size() >= limit) break;
        const auto there = file.name_taken_twice ? std::nullopt : installed.find(file);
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
