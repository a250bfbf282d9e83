#include "model/editions.h"

namespace quendo {

namespace {

constexpr long tiers_per_language = 3;

// What the walk and the tier letter rely on: each language's rows hold the tiers S, M, B
// in turn, and character 9 of each code is its tier's letter.
constexpr bool rows_run_through_the_tiers() {
    constexpr text_view letters = u"SMB";
    for (std::size_t row = 0; row < editions.size(); ++row) {
        const auto tier = static_cast<std::size_t>(editions[row].tier);
        if (tier != row % tiers_per_language || editions[row].code[8] != letters[tier]) return false;
    }
    return true;
}
static_assert(rows_run_through_the_tiers());

// The link name is the edition code followed by the word and ".lnk"; a shortcut without
// a folder targets the program, code + ".exe".
struct shortcut_kind {
    text_view word;
    text_view folder;
};

constexpr shortcut_kind program_shortcut{u"程序", u""};
constexpr shortcut_kind folder_shortcuts[] = {{u"试卷", u"FormPaper\\"}, {u"报告", u"Report\\"}};

text link_name(text_view code, const shortcut_kind& kind) { return text(code) + text(kind.word) + u".lnk"; }

}  // namespace

const edition* find_edition(text_view code) {
    for (const edition& each : editions)
        if (each.code == code) return &each;
    return nullptr;
}

text edition_caption(const edition& each) {
    return u"(" + text(each.language_label) + text(each.tier_name) + u")";
}

void build_edition_catalogue(common& shared) {
    for (long row = 0; row < edition_count; ++row) {
        const edition& each = editions[static_cast<std::size_t>(row)];
        shared.edition_rows(row, 0) = text(each.code);
        shared.edition_rows(row, 1) = edition_caption(each);
    }
}

std::array<text, edition_count> uninstall_walk() {
    std::array<text, edition_count> codes;
    std::size_t next = 0;
    for (long first = 0; first < edition_count; first += tiers_per_language)
        for (long row = first + tiers_per_language - 1; row >= first; --row)
            codes[next++] = text(editions[static_cast<std::size_t>(row)].code);
    return codes;
}

std::vector<edition_shortcut> edition_shortcuts(const edition& chosen) {
    std::vector<edition_shortcut> shortcuts{
        {link_name(chosen.code, program_shortcut), text(chosen.code) + u".exe"}};
    if (chosen.tier == edition_tier::simulation) return shortcuts;
    for (const shortcut_kind& kind : folder_shortcuts)
        shortcuts.push_back({link_name(chosen.code, kind), text(kind.folder)});
    return shortcuts;
}

std::vector<text> shortcut_names(const text& code) {
    std::vector<text> names{link_name(code, program_shortcut)};
    for (const shortcut_kind& kind : folder_shortcuts) names.push_back(link_name(code, kind));
    return names;
}

}  // namespace quendo
