// How a binding reads its operating system's error codes as run-time errors: each
// binding writes its own table of the codes it meets, answering alike for the same
// situation; the lookup is this one.
#pragma once

#include <cstddef>

#include "platform/run_time_error.h"

namespace quendo {

template <class Code>
struct system_error_mapping {
    Code code;
    error_number number;
};

// What any code no table names stands for: something else went wrong with a path or a
// file (a full disk among them).
inline constexpr error_number unmapped_system_error = error_number::path_file_access;

template <class Code, std::size_t Size>
constexpr error_number look_up_system_error(const system_error_mapping<Code> (&table)[Size], Code code) {
    for (const auto& entry : table)
        if (entry.code == code) return entry.number;
    return unmapped_system_error;
}

}  // namespace quendo
