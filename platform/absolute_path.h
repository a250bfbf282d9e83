// The one rule for a Windows path that names one place whatever the working folder and
// drive, which the logic and the sandbox binding both follow. "\" and "/" both separate
// levels, as Windows reads them.
#pragma once

#include "platform/text.h"

namespace quendo {

// A drive letter, a colon and a separator: "C:\..." or "C:/...".
bool is_drive_rooted(text_view path);

// One rooted on its drive, or a network path ("\\server\share..."), but not the device
// paths "\\.\" and "\\?\". Every path the utility puts in a command or deletes must be
// one.
bool is_absolute_path(text_view path);

}  // namespace quendo
