#include "installer/package_check.h"

#include <algorithm>
#include <unordered_map>

namespace quendo {

namespace {

class comparison {
public:
    comparison(services& os, std::size_t limit, compared what) : os_(os), limit_(limit), what_(what) {}

    // `from` without, `to` with a trailing backslash; `relative` is empty or ends in "\".
    void compare(const text& from, const text& to, const text& relative) {
        auto package = os_.folder_contents(from).value_or(std::vector<folder_entry>{});
        std::sort(package.begin(), package.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        const auto copied = os_.folder_contents(to).value_or(std::vector<folder_entry>{});
        // File names compare without regard to case, as on Windows: a copy over an older
        // installation keeps the older names' case. One look per file, not one pass over
        // the folder: a wide folder stays linear.
        std::unordered_map<text, const folder_entry*> copied_by_name;
        for (const auto& e : copied) copied_by_name.emplace(lower_latin(e.name), &e);
        for (const auto& entry : package) {
            if (differences.size() >= limit_) return;
            if (entry.is_folder) {
                compare(from + u"\\" + entry.name, to + entry.name + u"\\", relative + entry.name + u"\\");
                continue;
            }
            const auto there = copied_by_name.find(lower_latin(entry.name));
            if (there == copied_by_name.end() || there->second->is_folder)
                differences.push_back({relative + entry.name, file_difference::missing});
            else if (there->second->size != entry.size)
                differences.push_back({relative + entry.name, file_difference::size});
            else if (what_ == compared::sizes_and_times && there->second->written != entry.written)
                differences.push_back({relative + entry.name, file_difference::time});
        }
    }

    std::vector<differing_file> differences;

private:
    services& os_;
    std::size_t limit_;
    compared what_;
};

}  // namespace

std::vector<differing_file> package_differences(services& os, const text& package, const text& copy,
                                                std::size_t limit, compared what) {
    comparison check(os, limit, what);
    check.compare(package, copy, {});
    return std::move(check.differences);
}

std::vector<text> files_not_copied(services& os, const text& package, const text& copy,
                                   std::size_t limit) {
    std::vector<text> paths;
    for (auto& file : package_differences(os, package, copy, limit, compared::sizes)) paths.push_back(std::move(file.path));
    return paths;
}

}  // namespace quendo
