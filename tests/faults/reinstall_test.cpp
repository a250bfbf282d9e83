// Installing an installed edition again on a real sandbox machine: it completes, and
// leaves the same files as the first installation, whatever was taken from or changed
// in the installed folder between the two.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/sandbox/headless_utility.h"

namespace quendo {
namespace {

namespace fs = std::filesystem;
using testing::sandbox_utility;
using testing::write_file;

// Every entry under `folder` by its relative path: a file's contents, or "<folder>".
std::map<std::string, std::string> tree(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_directory()) {
            entries[name] = "<folder>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            entries[name] = {std::istreambuf_iterator<char>(in), {}};
        }
    }
    return entries;
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct change {
    const char* what;
    std::function<void(const fs::path& installed, const fs::path& desktop)> make;
};

const change changes[] = {
    {"nothing", [](const fs::path&, const fs::path&) {}},
    {"the program deleted",
     [](const fs::path& installed, const fs::path&) { fs::remove(installed / "QuendoCSM.exe"); }},
    {"a paper changed", [](const fs::path& installed,
                           const fs::path&) { write_file(installed / "FormPaper" / "paper1.dat", "mine"); }},
    {"the empty folder deleted",
     [](const fs::path& installed, const fs::path&) { fs::remove(installed / "Report" / "empty folder"); }},
    {"the whole folder and a shortcut deleted",
     [](const fs::path& installed, const fs::path& desktop) {
         fs::remove_all(installed);
         fs::remove(desktop / "QuendoCSM试卷.lnk");
     }},
};

TEST(Reinstall, AnInstalledEditionInstallsAgainToTheSameFiles) {
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        sandbox_utility u{"QuendoCSM"};
        const fs::path installed = u.product() / "QuendoCSM";
        u.install(u"QuendoCSM");
        const auto first = tree(installed);
        const auto shortcuts = names_in(u.desktop());
        ASSERT_EQ(first.count("Report/empty folder"), 1u);

        c.make(installed, u.desktop());
        u.install(u"QuendoCSM");
        EXPECT_EQ(u.screen.messages, (std::vector<text>{u"安装完成", u"安装完成"}));
        EXPECT_EQ(tree(installed), first);
        EXPECT_EQ(names_in(u.desktop()), shortcuts);
        EXPECT_EQ(u.os.settings_read_all(text(settings_application), u"QuendoCSM")->at(0).second,
                  u"C:\\Program Files\\ZELK_NumBrel\\Quendo\\QuendoCSM\\");
    }
}

}  // namespace
}  // namespace quendo
