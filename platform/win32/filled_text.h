// A text that an API call writes into a buffer it asks the size of.
#pragma once

#include <vector>

#include "platform/win32/windows_api.h"

namespace quendo::win32 {

// `fill(buffer, size)` gives the length written, or the size needed when the buffer was
// too small.
template <class Fill>
text filled_text(Fill&& fill, DWORD size = MAX_PATH) {
    std::vector<wchar_t> buffer;
    for (;;) {
        buffer.resize(size);
        const DWORD length = fill(buffer.data(), size);
        if (length < size) return from_wide(buffer.data(), length);
        size = length > size ? length : size * 2;
    }
}

}  // namespace quendo::win32
