// The nine editions: three languages times three tiers, named by their edition code
// "Quendo" + language code + tier letter (characters 1-6, 7-8 and 9).
#pragma once

#include <array>

#include "model/common.h"

namespace quendo {

inline constexpr long edition_count = 9;

// Rows 0..8 of edition_rows: column 0 the edition code, column 1 its caption
// "(" + language label + tier name + ")", row = 3 x language index + tier index.
void build_edition_catalogue(common& shared);

// The nine codes in the order the uninstall side walks them: languages from
// "CSCTEn", tiers from "BMS" (QuendoCSB first, QuendoEnS last).
std::array<text, edition_count> uninstall_walk();

}  // namespace quendo
