// Texts of the logic are UTF-16, positions count code units from 1, as the Windows
// texts do. These helpers do that counting; UTF-8 appears only at the edges.
#pragma once

#include <string>
#include <string_view>

namespace quendo {

using text = std::u16string;
using text_view = std::u16string_view;

// The line break inside message texts.
inline constexpr text_view line_break = u"\r\n";
inline constexpr char16_t DQ = u'"';

// Characters start..start+length-1 (1-based); a start past the end gives an empty text.
// A negative length takes everything from start to the end.
text mid(text_view s, long start, long length = -1);
text left(text_view s, long length);
text right(text_view s, long length);
// Position (from 1) of the first `what` at or after `start`, compared exactly; 0 when absent.
long instr(text_view s, text_view what, long start = 1);
long len(text_view s);

text decimal(long long n);

// Names compared as Windows compares file, variable, registry and switch names: without
// regard to letter case, for the scripts a Chinese-locale PC meets (Latin with Latin-1
// and Latin Extended-A, Greek, Cyrillic, full-width Latin); every other character
// compares exactly. One rule for the logic, both bindings and the command emulator.
// A character folds to its capital.
char16_t fold_case(char16_t c);
text fold_case(text_view s);
bool equal_ignoring_case(text_view a, text_view b);
// Whether `s` ends in `tail` by that rule (a file's ".lnk", a folder's product levels).
bool ends_with_ignoring_case(text_view s, text_view tail);
// The 26 Latin capitals A-Z lowered, every other character kept: the start-up scan's
// reading of an environment entry, not a comparison of names.
text lower_latin(text_view s);

// Bytes to text and back, losing nothing: a byte that is not part of well-formed UTF-8
// (a stray byte, an overlong form, an encoded surrogate, a value above U+10FFFF) becomes
// the lone surrogate U+DC80..U+DCFF (U+DC00 + the byte), and to_utf8 turns that back
// into the byte. So two byte strings never give one text, and no bad byte becomes a
// separator or any other ASCII character. A lone surrogate outside that range (which a
// Windows name may hold) has no byte form and becomes U+FFFD.
std::string to_utf8(text_view s);
text from_utf8(std::string_view s);

}  // namespace quendo
