#include "installer/package_check.h"

#include <algorithm>
#include <map>
#include <unordered_map>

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
        files.push_back({relative, entry.name, entry.size, entry.written, entries_by_name[fold_case(entry.name)] > 1});
    }
}

// The installed folders' contents by folded name, each folder read once.
class installed_folders {
public:
    installed_folders(services& os, const text& copy) : os_(os), copy_(copy) {}

    const folder_entry* find(const package_file& file) {
        auto [folder, unread] = folders_.try_emplace(file.folder);
        auto& entries = folder->second;
        if (unread)
            for (auto& entry : os_.folder_contents(copy_ + file.folder).value_or(std::vector<folder_entry>{}))
                entries.emplace(fold_case(entry.name), std::move(entry));
        const auto there = entries.find(fold_case(file.name));
        return there == entries.end() ? nullptr : &there->second;
    }

private:
    services& os_;
    const text& copy_;
    std::map<text, std::unordered_map<text, folder_entry>> folders_;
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
        const folder_entry* there = file.name_taken_twice ? nullptr : installed.find(file);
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

std::vector<text> files_not_copied(services& os, const std::vector<package_file>& files,
                                   const text& copy, std::size_t limit) {
    std::vector<text> paths;
    for (auto& file : package_differences(os, files, copy, limit, compared::sizes))
        paths.push_back(std::move(file.path));
    return paths;
}

}  // namespace quendo
