// How a message box lays out its text. A message breaks only at its own line breaks
// and, where a line is wider than the box allows, after a backslash, so that a path
// never breaks at the blank in "Program Files" and no line holds a lone "\". A broken
// line's indent starts each of its continuation lines.
#pragma once

#include <functional>

#include "platform/text.h"

namespace quendo {

// The message with line breaks added after backslashes where a line is wider than
// `max_width`, as `width_of` measures a line. A line with no backslash to break after
// stays as it is, however wide.
text wrap_message(text_view message, int max_width, const std::function<int(text_view)>& width_of);

}  // namespace quendo
