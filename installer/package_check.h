// Whether a copy of a package is whole: the copy's exit code alone does not prove it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

enum class file_difference { missing, size, time };

// A file of the package that the copy lacks or holds otherwise, as a path relative to
// the package.
struct differing_file {
    text path;
    file_difference what;
};

enum class compared { sizes, sizes_and_times };

// The files of the folder `package` that `copy` (ending in "\") lacks, or holds with
// another size (or, when asked, another time of last writing); at most `limit` of them,
// in name order level by level. Empty folders are not looked at.
std::vector<differing_file> package_differences(services& os, const text& package, const text& copy,
                                                std::size_t limit, compared what);

// The paths of the package_differences by size, for the installation's check.
std::vector<text> files_not_copied(services& os, const text& package, const text& copy,
                                   std::size_t limit);

}  // namespace quendo
