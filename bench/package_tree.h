// The package the install benchmarks copy, and the check that a copy holds all of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace quendo::bench {

inline constexpr const char* edition = "QuendoCSS";

// FILES files of BYTES bytes in all, spread over 16 folders wide, each with 8 below it,
// each of those with a chain up to 5 levels deep; names in Chinese. Besides them the
// program and two empty folders, as every package has.
inline void make_package(const std::filesystem::path& package, int files, std::size_t bytes) {
    std::vector<char> data(bytes / static_cast<std::size_t>(files));
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 + 7);
    for (int i = 0; i < files; ++i) {
        std::filesystem::path folder =
            package / ("部分" + std::to_string(i % 16)) / ("试卷集" + std::to_string(i / 16 % 8));
        for (int level = 0; level < i / 128 % 6; ++level) folder /= "第" + std::to_string(level) + "层";
        std::filesystem::create_directories(folder);
        if (!data.empty()) data[0] = static_cast<char>(i);
        std::ofstream(folder / ("题目" + std::to_string(i) + ".数据"), std::ios::binary)
            .write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    std::ofstream(package / (std::string(edition) + ".exe")) << "program";
    std::filesystem::create_directories(package / "FormPaper");
    std::filesystem::create_directories(package / "Report");
}

// The distribution folder around a package of the edition: the control the start-up
// step copies, and the icon of the shortcuts.
inline void make_distribution(const std::filesystem::path& dist, int files, std::size_t bytes) {
    make_package(dist / edition, files, bytes);
    std::filesystem::create_directories(dist / "comdlg32");
    std::ofstream(dist / "comdlg32" / "comdlg32.ocx") << "control";
    std::ofstream(dist / "NumBrel48.ico") << "icon";
}

// A benchmark's rounds and its package's size: ROUNDS FILES BYTES, three words of its
// command line.
struct rounds_and_package {
    int rounds;
    int files;
    std::size_t bytes;
};
inline rounds_and_package read_rounds_and_package(char** words) {
    return {std::stoi(words[0]), std::stoi(words[1]), std::stoull(words[2])};
}

// The files of a tree and their bytes.
inline std::pair<long, std::uintmax_t> files_and_bytes(const std::filesystem::path& tree) {
    long files = 0;
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
        if (entry.is_regular_file()) {
            ++files;
            bytes += entry.file_size();
        }
    return {files, bytes};
}

// `work` emptied, with a distribution folder made in it as "dist"; the package's files
// and bytes, which every copy is checked against.
inline std::pair<long, std::uintmax_t> fresh_distribution(const std::filesystem::path& work,
                                                          const rounds_and_package& size) {
    std::filesystem::remove_all(work);
    make_distribution(work / "dist", size.files, size.bytes);
    return files_and_bytes(work / "dist" / edition);
}

}  // namespace quendo::bench
