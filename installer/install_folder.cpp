#include "installer/install_folder.h"

#include "platform/run_time_error.h"

namespace quendo {

std::vector<text> folder_prefixes(text_view path) {
    std::vector<text> prefixes;
    for (long i = 1; i <= len(path); ++i)
        if (path[static_cast<std::size_t>(i - 1)] == u'\\') prefixes.push_back(left(path, i));
    return prefixes;
}

namespace {

// Another program, a second utility installing another edition, may make the folder
// between the test and the make: then the folder is there, as wanted.
void make_missing_folder(services& os, const text& folder) {
    try {
        os.make_folder(folder);
    } catch (const run_time_error&) {
        if (!os.path_exists(folder)) throw;
    }
}

}  // namespace

void make_install_folder(services& os, const text& install_dir) {
    if (os.path_exists(install_dir)) return;
    const std::vector<text> prefixes = folder_prefixes(install_dir);
    // The first prefix is the drive root: neither tested nor made.
    for (std::size_t slot = 1; slot < prefixes.size(); ++slot)
        if (!os.path_exists(prefixes[slot])) make_missing_folder(os, prefixes[slot]);
}

}  // namespace quendo
