#include "installer/content_check.h"

#include <set>

namespace quendo {

namespace {

// The package's paths as Windows compares them: its files, and its folders (each level
// of every file's folder, and its empty folders) ending in "\".
struct package_paths {
    std::set<text> files, folders;
};

package_paths paths_of(const std::vector<package_file>& files) {
    package_paths paths;
    for (const auto& file : files) {
        const text folder = fold_case(file.folder);
        for (auto end = folder.find(u'\\'); end != text::npos; end = folder.find(u'\\', end + 1))
            paths.folders.insert(folder.substr(0, end + 1));
        if (file.is_folder)
            paths.folders.insert(folder + fold_case(file.name) + u"\\");
        else
            paths.files.insert(folder + fold_case(file.name));
    }
    return paths;
}

void look_for_added(services& os, const package_paths& package, const text& copy, const text& relative,
                    std::vector<text>& added) {
    const auto entries = os.folder_contents(copy + relative);
    if (!entries) return;
    for (const auto& entry : *entries) {
        const text path = relative + entry.name + (entry.is_folder ? u"\\" : u"");
        const auto& known = entry.is_folder ? package.folders : package.files;
        if (!known.contains(fold_case(path)))
            added.push_back(path);
        else if (entry.is_folder)
            look_for_added(os, package, copy, path, added);
    }
}

}  // namespace

std::vector<text> files_with_other_bytes(services& os, const std::vector<package_file>& files,
                                         const text& package, const text& copy,
                                         const std::vector<text>& passed_over) {
    const std::set<text> skipped(passed_over.begin(), passed_over.end());
    std::vector<text> differing;
    for (const auto& file : files) {
        const text path = file.folder + file.name;
        if (file.is_folder || skipped.contains(path)) continue;
        if (os.same_bytes(package + u"\\" + path, copy + path) != true) differing.push_back(path);
    }
    return differing;
}

std::vector<text> files_added(services& os, const std::vector<package_file>& files, const text& copy) {
    std::vector<text> added;
    look_for_added(os, paths_of(files), copy, {}, added);
    return added;
}

}  // namespace quendo
