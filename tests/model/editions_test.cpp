/*
 * Checks the edition catalogue: the nine code and caption rows written into the shared table, the
 * order in which uninstalling walks the codes, each tier's shortcuts, exact lookup, and error 9
 * for subscripts outside the shared tables. mid is 1-based, so characters 7 and 8 of a code give
 * its language and character 9 its tier.
 */
#include <gtest/gtest.h>

#include "model/editions.h"

namespace quendo {
namespace {

TEST(EditionCatalogue, RowsCarryCodeAndCaptionInCatalogueOrder) {
    common shared;
    build_edition_catalogue(shared);
    const std::pair<text, text> expected[] = {
        {u"QuendoCSS", u"(简体汉字-高级管理)"},  {u"QuendoCSM", u"(简体汉字-考场管理)"},
        {u"QuendoCSB", u"(简体汉字-模拟练习)"},  {u"QuendoCTS", u"(繁體漢字-高級管理)"},
        {u"QuendoCTM", u"(繁體漢字-考場管理)"},  {u"QuendoCTB", u"(繁體漢字-模擬練習)"},
        {u"QuendoEnS", u"(English-Supervisor)"}, {u"QuendoEnM", u"(English-Manager)"},
        {u"QuendoEnB", u"(English-Simulation)"},
    };
    for (long row = 0; row < 9; ++row) {
        const text code = shared.edition_rows(row, 0);
        EXPECT_EQ(code, expected[row].first);
        EXPECT_EQ(shared.edition_rows(row, 1), expected[row].second);
        EXPECT_EQ(mid(code, 1, 6), u"Quendo");
        // For row 4, two characters from position 9 of the pattern give CT, and row % 3 + 1 = 2
        // picks M, which matches QuendoCTM.
        EXPECT_EQ(mid(code, 7, 2), mid(u"CSCSCSCTCTCTEnEnEn", 2 * row + 1, 2));
        EXPECT_EQ(mid(code, 9, 1), mid(u"SMB", row % 3 + 1, 1));
    }
    EXPECT_EQ(shared.edition_rows(9, 0), u"");  // nothing past row 8
}

TEST(EditionCatalogue, UninstallWalksLanguagesThenBMS) {
    // The checked positions fit each language taken in catalogue order and walked B, then M, then
    // S.
    const auto codes = uninstall_walk();
    EXPECT_EQ(codes.front(), u"QuendoCSB");
    EXPECT_EQ(codes[3], u"QuendoCTB");
    EXPECT_EQ(codes[7], u"QuendoEnM");
    EXPECT_EQ(codes.back(), u"QuendoEnS");
}

TEST(EditionCatalogue, FolderShortcutsForTheTiersSAndMOnly) {
    for (const edition& each : editions) {
        const text code(each.code);
        std::vector<text> names, targets;
        for (const auto& shortcut : edition_shortcuts(each)) {
            names.push_back(shortcut.link_name);
            targets.push_back(shortcut.target);
        }
        // Tier B gets only the program shortcut, while S and M also link the FormPaper and Report
        // folders.
        if (mid(code, 9, 1) == u"B") {
            EXPECT_EQ(names, std::vector<text>{code + u"程序.lnk"});
            EXPECT_EQ(targets, std::vector<text>{code + u".exe"});
        } else {
            EXPECT_EQ(names, (std::vector<text>{code + u"程序.lnk", code + u"试卷.lnk", code + u"报告.lnk"}));
            EXPECT_EQ(targets, (std::vector<text>{code + u".exe", u"FormPaper\\", u"Report\\"}));
        }
        // The removal deletes all three names, whatever the tier.
        EXPECT_EQ(shortcut_names(code),
                  (std::vector<text>{code + u"程序.lnk", code + u"试卷.lnk", code + u"报告.lnk"}));
    }
}

TEST(EditionCatalogue, FindsOnlyACodeSpeltExactly) {
    ASSERT_NE(find_edition(u"QuendoCTM"), nullptr);
    EXPECT_EQ(find_edition(u"QuendoCTM")->tier, edition_tier::manager);
    // Lookup is case-sensitive and rejects a trailing backslash, an unknown tier letter and the
    // empty string.
    for (const text_view other : {u"quendoCTM", u"QuendoCTM\\", u"QuendoCTX", u""})
        EXPECT_EQ(find_edition(other), nullptr) << to_utf8(other);
}

TEST(SharedTables, SubscriptsOutsideTheirBoundsAreError9) {
    common shared;
    // Valid rows are 0 to 20 and columns 0 to 1, so each pair steps one past an edge.
    const std::pair<long, long> outside[] = {{21, 0}, {-1, 0}, {0, 2}, {0, -1}};
    for (const auto& [row, column] : outside) {
        try {
            shared.edition_rows(row, column);
            ADD_FAILURE() << row << "," << column;
        } catch (const run_time_error& e) {
            EXPECT_EQ(e.number(), 9);
        }
    }
    // Row 20 is within bounds even though only rows 0 to 8 are filled.
    EXPECT_NO_THROW(shared.edition_rows(20, 1));
    EXPECT_THROW(shared.row_of_item(21), run_time_error);
}

}  // namespace
}  // namespace quendo
