#include "installer/install_folder.h"

namespace quendo {

std::vector<text> folder_prefixes(text_view path) {
    std::vector<text> prefixes;
    for (long i = 1; i <= len(path); ++i)
        if (path[static_cast<std::size_t>(i - 1)] == u'\\') prefixes.push_back(left(path, i));
    return prefixes;
}

void make_install_folder(services& os, const text& install_dir) {
    if (os.path_exists(install_dir)) return;
    const std::vector<text> prefixes = folder_prefixes(install_dir);
    // The first prefix is the drive root: neither tested nor made.
    for (std::size_t slot = 1; slot < prefixes.size(); ++slot)
        if (!os.path_exists(prefixes[slot])) os.make_folder(prefixes[slot]);
}

}  // namespace quendo
