// An edition's package: the folder named by its code in the distribution folder, which
// the installation copies. What the install list, the run, /list and the verification
// say of it, they ask here.
#pragma once

#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

enum class package_presence {
    absent,      // nothing of that name
    not_folder,  // a plain file named like the package: no package, xcopy would read a pattern
    folder,      // the package
};

// The package of `code` in the folder `distribution_folder` (no trailing backslash).
text package_path(const text& distribution_folder, text_view code);

// Whether anything is named like the package, folder or plain file: what the install
// list shows (the run then refuses a plain file). Bare, the name is looked up in the
// working folder.
bool package_named(services& os, const text& package);

// What is named like the package: its folder, a plain file, or nothing.
package_presence package_presence_of(services& os, const text& package);

}  // namespace quendo
