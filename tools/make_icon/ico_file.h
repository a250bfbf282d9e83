// The Windows icon file format (.ico): one 32-bit image with alpha per size.
#pragma once

#include <cstdint>
#include <vector>

namespace quendo::icon {

// An .ico holding the icon drawn at each of `sizes` (1..256 pixels).
std::vector<std::uint8_t> ico_file(const std::vector<int>& sizes);

}  // namespace quendo::icon
