/*
 * Names an edition's package path and probes it to tell its folder, a plain file and nothing
 * apart.
 */
#include "installer/package_presence.h"

namespace quendo {

text package_path(const text& distribution_folder, text_view code) {
    return distribution_folder + u"\\" + text(code);
}

bool package_named(services& os, const text& package) { return os.path_exists(package); }

package_presence package_presence_of(services& os, const text& package) {
    // With a trailing backslash only a folder answers.
    if (os.path_exists(package + u"\\")) return package_presence::folder;
    // Reached only when no folder answers, so a bare hit here is a plain file.
    return package_named(os, package) ? package_presence::not_folder : package_presence::absent;
}

}  // namespace quendo
