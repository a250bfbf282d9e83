// How the utility looks for something in the process environment: entry by entry from
// the first, at most the first 28, never assuming an order.
#pragma once

#include "platform/services.h"

namespace quendo {

inline constexpr long environment_entries_scanned = 28;

// The first non-empty answer of `read` for entries 1..28; empty when none gives one.
template <class Read>
text first_in_environment(services& os, Read&& read) {
    text found;
    for (long n = 1; n <= environment_entries_scanned && found.empty(); ++n) found = read(os.env_entry(n));
    return found;
}

}  // namespace quendo
