// Whether a copy of a package is whole: the copy's exit code alone does not prove it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

// A file of a package, as it lies in the package folder, or one of its empty folders.
struct package_file {
    text folder;  // relative to the package folder: empty, or ending in "\"
    text name;
    std::uint64_t size = 0;
    std::uint64_t written = 0;  // time of last writing, as folder_entry gives it
    // Another file or folder of the package has the same path but for letter case (two
    // files of one folder, or of folders whose names differ only so, which Windows holds
    // as one folder): Windows can hold only one of them under that path.
    bool name_taken_twice = false;
    // An empty folder of the package: the copy holds it as a folder (its path ends in "\").
    bool is_folder = false;
};

// Every file and every empty folder of the folder `package`, in name order level by
// level (a folder's files and subfolders in one order, each subfolder's entries where it
// comes). Links on the Linux side are read as what they point to, as xcopy reads them.
std::vector<package_file> package_files(services& os, const text& package);

enum class file_difference { missing, size, time };

// A file of the package that the copy lacks or holds otherwise, as a path relative to
// the package.
struct differing_file {
    text path;
    file_difference what;
};

enum class compared { sizes, sizes_and_times };

// The files of `files` that `copy` (ending in "\") lacks, holds with another size (or,
// when asked, another time of last writing), or could not hold under their own path; at
// most `limit` of them, in the order of `files`. An empty folder of the package that the
// copy does not hold as a folder is missing. Names compare as Windows compares them: a
// copy over an older installation keeps the older names' case. The copy is looked at
// without following links: a folder of it that is a link (or a mount) is not there.
std::vector<differing_file> package_differences(services& os, const std::vector<package_file>& files,
                                                const text& copy, std::size_t limit, compared what);

// The paths of the package_differences by size, for the installation's check.
std::vector<text> files_not_copied(services& os, const std::vector<package_file>& files, const text& copy,
                                   std::size_t limit);

}  // namespace quendo
