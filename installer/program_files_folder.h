// Where Program Files lies, as the environment tells it: the first entry that names a
// "\Program Files\" folder on a drive.
#pragma once

#include "platform/services.h"
#include "platform/text.h"

namespace quendo {

// The folder one environment entry (NAME=value) names, ending in "\Program Files\":
// the entry cut after its first "\Program Files\" (exact case), from one character
// before its first ":" on, when that ":" stands after position 2. Empty otherwise.
text program_files_folder_in(text_view entry);

// The folder named by the first of environment entries 1..28 that names one; "C:\"
// when none does. Entries after the one found are not read.
text program_files_folder(services& os);

}  // namespace quendo
