// The utility's own icon, drawn in code so that every size comes from one picture: a
// blue tile with an exam sheet and a green install arrow.
#pragma once

#include <cstdint>
#include <vector>

namespace quendo::icon {

// size x size pixels, rows top to bottom, each 0xAARRGGBB with straight (not
// premultiplied) alpha; transparent outside the tile.
std::vector<std::uint32_t> draw(int size);

}  // namespace quendo::icon
