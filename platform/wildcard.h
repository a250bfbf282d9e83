// File name patterns as Windows reads them, the one rule for every binding, the command
// emulator and the tests' recording fake.
#pragma once

#include "platform/text.h"

namespace quendo {

// A name against a pattern in which `*` stands for any run of characters and `?` for
// one, letters compared without regard to case; "*.*" is every name.
bool matches_wildcard(text_view name, text_view pattern);

bool is_wildcard(text_view name);

}  // namespace quendo
