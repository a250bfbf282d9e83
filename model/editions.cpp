#include "model/editions.h"

namespace quendo {

namespace {

struct language {
    text_view code_prefix;
    text_view label;
    text_view tier_names;  // in tier order, each followed by "."
};

constexpr language languages[] = {
    {u"QuendoCS", u"简体汉字-", u"高级管理.考场管理.模拟练习."},
    {u"QuendoCT", u"繁體漢字-", u"高級管理.考場管理.模擬練習."},
    {u"QuendoEn", u"English-", u"Supervisor.Manager.Simulation."},
};
constexpr text_view tier_letters = u"SMB";

}  // namespace

void build_edition_catalogue(common& shared) {
    for (long lang = 0; lang < 3; ++lang) {
        const language& l = languages[lang];
        text names_left(l.tier_names);
        for (long tier = 0; tier < 3; ++tier) {
            const long row = 3 * lang + tier;
            shared.edition_rows(row, 0) = text(l.code_prefix) + mid(tier_letters, tier + 1, 1);
            const long stop = instr(names_left, u".");
            shared.edition_rows(row, 1) = u"(" + text(l.label) + left(names_left, stop - 1) + u")";
            names_left = mid(names_left, stop + 1);
        }
    }
}

std::array<text, edition_count> uninstall_walk() {
    std::array<text, edition_count> codes;
    std::size_t next = 0;
    for (long i = 0; i < 3; ++i)
        for (long j = 0; j < 3; ++j)
            codes[next++] = u"Quendo" + mid(u"CSCTEn", 2 * i + 1, 2) + mid(u"BMS", j + 1, 1);
    return codes;
}

std::vector<edition_shortcut> edition_shortcuts(const text& code) {
    std::vector<edition_shortcut> shortcuts{{code + u"程序.lnk", code + u".exe"}};
    if (const text tier = mid(code, 9, 1); tier == u"M" || tier == u"S") {
        shortcuts.push_back({code + u"试卷.lnk", u"FormPaper\\"});
        shortcuts.push_back({code + u"报告.lnk", u"Report\\"});
    }
    return shortcuts;
}

}  // namespace quendo
