// The demo distribution folder the build assembles: the programs, the control, a real
// 48 x 48 icon file, and a package per edition code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <QImage>
#include <QImageReader>

namespace quendo::testing {
namespace {

namespace fs = std::filesystem;
// QUENDO_DIST_FOLDER must be defined when this file is compiled; all three tests read the
// assembled folder from it.
const fs::path dist = QUENDO_DIST_FOLDER;

TEST(Distribution, HoldsTheProgramsTheControlAndAPackagePerEdition) {
    for (const char* file : {"quendo-setup", "quendo-wincmd", "comdlg32/comdlg32.ocx"})
        EXPECT_TRUE(fs::is_regular_file(dist / file)) << file;
    // Nine packages, three language codes by three tiers, each holding an exe named after its
    // code.
    for (const char* language : {"CS", "CT", "En"})
        for (const char tier : {'B', 'M', 'S'}) {
            const std::string code = std::string("Quendo") + language + tier;
            EXPECT_TRUE(fs::is_regular_file(dist / code / (code + ".exe"))) << code;
            // A tier B package has neither a FormPaper nor a Report folder. The others have both,
            // and their Report folder holds something.
            const bool papers = tier != 'B';
            EXPECT_EQ(fs::is_directory(dist / code / "FormPaper"), papers) << code;
            EXPECT_EQ(fs::is_directory(dist / code / "Report"), papers) << code;
            if (papers) {
                EXPECT_FALSE(fs::is_empty(dist / code / "Report")) << code;
            }
        }
}

TEST(Distribution, TheShortcutIconIsA48PixelIconFile) {
    QImageReader reader(QString::fromStdString((dist / "NumBrel48.ico").string()));
    EXPECT_EQ(reader.format(), "ico");
    const QImage icon = reader.read();
    ASSERT_FALSE(icon.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(icon.size(), QSize(48, 48));
    // A transparent pixel at (0, 0) and an opaque one at the centre (24, 24) check the rounded
    // shape without comparing the whole image.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "rounded corner: transparent";
    EXPECT_EQ(qAlpha(icon.pixel(24, 24)), 255);
}

TEST(Distribution, WithoutADisplayTheProgramSaysSoInOneLineAndExits1) {
    const fs::path machine = fs::temp_directory_path() / ("quendo-no-display-" + std::to_string(getpid()));
    fs::remove_all(machine);
    // Unsetting the three display variables leaves Qt no display to open. QUENDO_MACHINE points at
    // a temp folder named by the process id, so the test can tell afterwards whether the program
    // made anything. 2>&1 collects stderr with stdout.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM QUENDO_MACHINE='" +
                                machine.string() + "' '" + (dist / "quendo-setup").string() + "' 2>&1";
    FILE* program = popen(command.c_str(), "r");
    ASSERT_NE(program, nullptr);
    std::string said;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, program)) said += buffer;
    const int status = pclose(program);

    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The only newline must be the last character, so the whole message is one line.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_NE(said.find("xvfb-run -a scripts/run"), std::string::npos) << said;
    // The folder was removed before the run, so its presence now would mean the program wrote
    // before failing on the display.
    EXPECT_FALSE(fs::exists(machine)) << "nothing is made before the display opens";
}

}  // namespace
}  // namespace quendo::testing
