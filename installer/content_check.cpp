#include "installer/content_check.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "installer/held_folders.h"

namespace quendo {

namespace {

// The package's paths as Windows compares them: its files, and its folders (each level
// of every file's folder, and its empty folders) ending in "\".
struct package_paths {
    std::unordered_set<text> files, folders;
};

package_paths paths_of(const std::vector<package_file>& files) {
    package_paths paths;
    paths.files.reserve(files.size());
    const text* last_folder = nullptr;
    text folder;
    for (const auto& file : files) {
        // A folder's entries come together: its levels are folded at its first.
        if (!last_folder || *last_folder != file.folder) {
            last_folder = &file.folder;
            folder = fold_case(file.folder);
            for (auto end = folder.find(u'\\'); end != text::npos; end = folder.find(u'\\', end + 1))
                paths.folders.insert(folder.substr(0, end + 1));
        }
        if (file.is_folder)
            paths.folders.insert(folder + fold_case(file.name) + u"\\");
        else
            paths.files.insert(folder + fold_case(file.name));
    }
    return paths;
}

// `relative` as the folder holds its names, `folded` the same folded. An entry the
// listing shows as a plain file under a name of the package's files needs no look of
// its own: file or mount, it is not added.
void look_for_added(services& os, const package_paths& package, const text& copy, const text& relative,
                    const text& folded, std::vector<text>& added) {
    const auto folder = os.open_folder(copy + relative);
    if (!folder) return;
    const auto entries =
        folder->names([&](const text& name) { return package.files.contains(folded + fold_case(name)); });
    for (const auto& entry : entries) {
        const text suffix = entry.is_folder ? u"\\" : u"";
        const text folded_path = folded + fold_case(entry.name) + suffix;
        const auto& known = entry.is_folder ? package.folders : package.files;
        if (!known.contains(folded_path))
            added.push_back(relative + entry.name + suffix);
        else if (entry.is_folder)
            look_for_added(os, package, copy, relative + entry.name + suffix, folded_path, added);
    }
}

// Large runs: a run's system call costs little beside its bytes.
constexpr std::size_t chunk = std::size_t{1} << 17;

// Whether both files, read to their ends, hold the same bytes: false at the first run
// that differs, or when either cannot be read. `one` and `other` hold `chunk` bytes each.
bool same_bytes(file_reading& first, file_reading& second, char* one, char* other) {
    for (;;) {
        const auto a = first.read(one, chunk), b = second.read(other, chunk);
        if (!a || !b || *a != *b || std::memcmp(one, other, *a) != 0) return false;
        // A short run is each file's end.
        if (*a < chunk) return true;
    }
}

}  // namespace

std::vector<text> files_with_other_bytes(services& os, const std::vector<package_file>& files,
                                         const text& package, const text& copy,
                                         const std::vector<text>& passed_over) {
    const std::unordered_set<text> skipped(passed_over.begin(), passed_over.end());
    const text package_root = package + u"\\";
    held_folders package_side(os, package_root), copy_side(os, copy);
    // Taken once for the whole comparison, not for each file.
    const auto one = std::make_unique_for_overwrite<char[]>(chunk),
               other = std::make_unique_for_overwrite<char[]>(chunk);
    std::vector<text> differing;
    for (const auto& file : files) {
        const text path = file.folder + file.name;
        if (file.is_folder || skipped.contains(path)) continue;
        folder_handle* package_folder = package_side.open(file.folder);
        folder_handle* copy_folder = copy_side.open(file.folder);
        const auto package_file = package_folder ? package_folder->open_file(file.name) : nullptr;
        const auto copy_file = package_file && copy_folder ? copy_folder->open_file(file.name) : nullptr;
        if (!package_file || !copy_file || !same_bytes(*package_file, *copy_file, one.get(), other.get()))
            differing.push_back(path);
    }
    return differing;
}

std::vector<text> files_added(services& os, const std::vector<package_file>& files, const text& copy) {
    std::vector<text> added;
    look_for_added(os, paths_of(files), copy, {}, {}, added);
    return added;
}

}  // namespace quendo
