// Names compared as Windows compares file, variable and registry names: without regard
// to letter case, for the scripts a Chinese-locale PC meets (Latin, Greek, Cyrillic,
// full-width Latin); every other character compares exactly.
#pragma once

#include "platform/text.h"

namespace quendo::sandbox {

char16_t fold_case(char16_t c);
text fold_case(text_view s);
bool equal_ignoring_case(text_view a, text_view b);

}  // namespace quendo::sandbox
