// Texts from records and folders written where a program reads them: a value can hold
// any character, and must never end its field or line, nor open another.
#pragma once

#include "platform/text.h"

namespace quendo {

// A field of a tab-separated line, valid UTF-8 once written: a backslash, tab, carriage
// return or line feed is written "\\", "\t", "\r" or "\n"; another control character
// or a lone surrogate "\uXXXX", as JSON writes it; everything else as it is.
text tab_field(text_view value);

// A JSON string with its quotes. Quotes, backslashes and control characters are
// escaped; a lone surrogate (a name no Unicode text can hold) as "\uXXXX", so that the
// document stays valid and tells the names apart. A pair stays one character.
text json_string(text_view value);

}  // namespace quendo
