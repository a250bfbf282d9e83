// The nine editions: three languages times three tiers, named by their edition code
// "Quendo" + language code + tier letter (characters 1-6, 7-8 and 9).
#pragma once

#include <array>
#include <vector>

#include "model/common.h"

namespace quendo {

inline constexpr long edition_count = 9;

// Tier letters "S", "M" and "B", in the catalogue's order.
enum class edition_tier { supervisor, manager, simulation };

struct edition {
    text_view code;
    // The caption's pieces: "(" + language_label + tier_name + ")".
    text_view language_label;
    text_view tier_name;
    edition_tier tier;
};

// The catalogue: languages in the order CS, CT, En, each with its tiers S, M, B.
inline constexpr std::array<edition, edition_count> editions{{
    {u"QuendoCSS", u"简体汉字-", u"高级管理", edition_tier::supervisor},
    {u"QuendoCSM", u"简体汉字-", u"考场管理", edition_tier::manager},
    {u"QuendoCSB", u"简体汉字-", u"模拟练习", edition_tier::simulation},
    {u"QuendoCTS", u"繁體漢字-", u"高級管理", edition_tier::supervisor},
    {u"QuendoCTM", u"繁體漢字-", u"考場管理", edition_tier::manager},
    {u"QuendoCTB", u"繁體漢字-", u"模擬練習", edition_tier::simulation},
    {u"QuendoEnS", u"English-", u"Supervisor", edition_tier::supervisor},
    {u"QuendoEnM", u"English-", u"Manager", edition_tier::manager},
    {u"QuendoEnB", u"English-", u"Simulation", edition_tier::simulation},
}};

// The edition whose code is exactly `code`; nothing for any other text.
const edition* find_edition(text_view code);

// "(" + language label + tier name + ")": how the install list and /list show the edition.
text edition_caption(const edition& each);

// Rows 0..8 of edition_rows: column 0 the edition code, column 1 its caption; row r is
// editions[r].
void build_edition_catalogue(common& shared);

// The nine codes in the order the uninstall side walks them: languages in catalogue
// order, each with its tiers B, M, S (QuendoCSB first, QuendoEnS last).
std::array<text, edition_count> uninstall_walk();

// A desktop shortcut that an installation of the edition makes: the link file's name,
// and its target relative to the installation folder (a folder ends in "\").
struct edition_shortcut {
    text link_name;
    text target;
};

// The program shortcut for every edition, then, for the tiers "M" and "S", the papers
// and reports folders.
std::vector<edition_shortcut> edition_shortcuts(const edition& chosen);

// The link names of all three shortcuts of `code`, whatever its tier: what the removal
// of the edition deletes when present.
std::vector<text> shortcut_names(const text& code);

}  // namespace quendo
