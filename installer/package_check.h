// Whether a copy of a package is whole: the copy's exit code alone does not prove it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

// A file of a package, as it lies in the package folder.
struct package_file {
    text folder;  // relative to the package folder: empty, or ending in "\"
    text name;
    std::uint64_t size = 0;
    // Another file or folder of the same folder has the same name but for letter case:
    // Windows can hold only one of them under that name.
    bool name_taken_twice = false;
};

// Every file of the folder `package`, in name order level by level (a folder's files
// and subfolders in one order, each subfolder's files where it comes). Empty folders
// hold none.
std::vector<package_file> package_files(services& os, const text& package);

// The files of `files` that `copy` (ending in "\") lacks, or holds with another size,
// or could not hold under their own name; as paths relative to the package folder, at
// most `limit` of them, in the order of `files`. Names compare as Windows compares
// them: a copy over an older installation keeps the older names' case.
std::vector<text> files_not_copied(services& os, const std::vector<package_file>& files,
                                   const text& copy, std::size_t limit);

}  // namespace quendo
