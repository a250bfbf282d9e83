// The nine editions: three languages times three tiers, named by their edition code
// "Quendo" + language code + tier letter (characters 1-6, 7-8 and 9).
#pragma once

#include <array>
#include <vector>

#include "model/common.h"

namespace quendo {

inline constexpr long edition_count = 9;

// Rows 0..8 of edition_rows: column 0 the edition code, column 1 its caption
// "(" + language label + tier name + ")", row = 3 x language index + tier index.
void build_edition_catalogue(common& shared);

// The nine codes in the order the uninstall side walks them: languages from
// "CSCTEn", tiers from "BMS" (QuendoCSB first, QuendoEnS last).
std::array<text, edition_count> uninstall_walk();

// A desktop shortcut that an installation of the edition makes: the link file's name,
// and its target relative to the installation folder (a folder ends in "\").
struct edition_shortcut {
    text link_name;
    text target;
};

// The program shortcut for every edition, then, for the tiers "M" and "S" (character 9
// of the code), the papers and reports folders.
std::vector<edition_shortcut> edition_shortcuts(const text& code);

}  // namespace quendo
