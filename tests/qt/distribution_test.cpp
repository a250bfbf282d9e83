// The demo distribution folder the build assembles: the programs, the control, a real
// 48 x 48 icon file, and a package per edition code.
#include <gtest/gtest.h>

#include <filesystem>

#include <QImage>
#include <QImageReader>

namespace quendo::testing {
namespace {

namespace fs = std::filesystem;
const fs::path dist = QUENDO_DIST_FOLDER;

TEST(distribution, holds_the_programs_the_control_and_a_package_per_edition) {
    for (const char* file : {"quendo-setup", "quendo-wincmd", "comdlg32/comdlg32.ocx"})
        EXPECT_TRUE(fs::is_regular_file(dist / file)) << file;
    for (const char* language : {"CS", "CT", "En"})
        for (const char tier : {'B', 'M', 'S'}) {
            const std::string code = std::string("Quendo") + language + tier;
            EXPECT_TRUE(fs::is_regular_file(dist / code / (code + ".exe"))) << code;
            const bool papers = tier != 'B';
            EXPECT_EQ(fs::is_directory(dist / code / "FormPaper"), papers) << code;
            EXPECT_EQ(fs::is_directory(dist / code / "Report"), papers) << code;
            if (papers) {
                EXPECT_FALSE(fs::is_empty(dist / code / "Report")) << code;
            }
        }
}

TEST(distribution, the_shortcut_icon_is_a_48_pixel_icon_file) {
    QImageReader reader(QString::fromStdString((dist / "NumBrel48.ico").string()));
    EXPECT_EQ(reader.format(), "ico");
    const QImage icon = reader.read();
    ASSERT_FALSE(icon.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(icon.size(), QSize(48, 48));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "rounded corner: transparent";
    EXPECT_EQ(qAlpha(icon.pixel(24, 24)), 255);
}

}  // namespace
}  // namespace quendo::testing
