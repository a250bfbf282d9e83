// Install copy and one-edition removal on a sandbox machine, driven headless through
// the forms, side by side with `cp -r` and `rm -rf` of the same tree on the same disk.
// The package has FILES files of BYTES bytes in all, over deep and wide folders with
// Chinese names. Prints one line per figure: name, median seconds of ours, median of the
// reference, and the median of the rounds' ratios of ours to the reference. Every round
// checks that the installed folder holds the whole package and that the removal left
// nothing of it, so that a copy or removal that did less is never timed as a fast one.
// Each timed step starts with everything written to disk: a tree removed before the
// kernel has written it out costs next to nothing, and which side met that depended on
// how long after its copy the removal came.
//
//   install_removal_bench WORK_FOLDER EMULATOR ROUNDS FILES BYTES
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/application.h"
#include "platform/sandbox/machine.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace quendo;

namespace {

constexpr const char* edition = "QuendoCSS";

// The files spread over 16 folders wide, each with 8 below it, each of those with a
// chain up to 5 levels deep; names in Chinese. Besides them the program and two empty
// folders, as every package has.
void make_package(const fs::path& package, int files, std::size_t bytes) {
    std::vector<char> data(bytes / static_cast<std::size_t>(files));
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 + 7);
    for (int i = 0; i < files; ++i) {
        fs::path folder = package / ("部分" + std::to_string(i % 16)) / ("试卷集" + std::to_string(i / 16 % 8));
        for (int level = 0; level < i / 128 % 6; ++level) folder /= "第" + std::to_string(level) + "层";
        fs::create_directories(folder);
        if (!data.empty()) data[0] = static_cast<char>(i);
        std::ofstream(folder / ("题目" + std::to_string(i) + ".数据"), std::ios::binary)
            .write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    std::ofstream(package / (std::string(edition) + ".exe")) << "program";
    fs::create_directories(package / "FormPaper");
    fs::create_directories(package / "Report");
}

// The files of a tree and their bytes, for the check that a copy holds everything.
std::pair<long, std::uintmax_t> files_and_bytes(const fs::path& tree) {
    long files = 0;
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        if (entry.is_regular_file()) {
            ++files;
            bytes += entry.file_size();
        }
    return {files, bytes};
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the reference in a session of its own, as the utility starts its commands: the
// kernel schedules each session as a group of its own, and on a loaded machine a new
// session's program got a share of the cores different from one in this session's.
double run_and_time(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawnattr_t own_session;
    posix_spawnattr_init(&own_session);
    posix_spawnattr_setflags(&own_session, POSIX_SPAWN_SETSID);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], nullptr, &own_session, args.data(), environ);
    posix_spawnattr_destroy(&own_session);
    if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
    return seconds_since(start);
}

// Answers every message box and keeps what it said.
struct bench_screen : front_end {
    std::vector<text> messages;
    void refresh(forms&) override {}
    void show_message(const text& message) override { messages.push_back(message); }
    int wait_painting(process& program) override { return program.wait(); }
    bool take_painting(machine_lock& lock) override {
        lock.take();
        return true;
    }
};

// Waits until every program started on the machine has ended, by the outcomes its
// commands log fills in. The start-up's registration runs detached; a person's click
// comes long after it has ended, so it is not timed as part of the install.
void wait_for_started_programs(const fs::path& machine) {
    const fs::path log = sandbox::machine(machine).commands_log();
    const std::size_t outcome_at = std::string("yyyy-mm-dd hh:mm:ss  ").size();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        std::ifstream in(log);
        std::string line;
        bool running = false;
        while (std::getline(in, line))
            running = running || (line.size() > outcome_at && line.compare(outcome_at, 8, "started ") == 0);
        if (!running) return;
        if (std::chrono::steady_clock::now() > give_up)
            throw std::runtime_error("a program started at start-up did not end");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

struct timings {
    double install, removal;
};

// One install from btn_go to the completion message, then the removal of that edition
// from btn_go to its message, on the utility as a user drives it.
timings install_then_remove(const fs::path& machine, const fs::path& dist, const fs::path& emulator,
                            std::pair<long, std::uintmax_t> package) {
    sandbox::machine_services os(machine, dist, emulator);
    bench_screen screen;
    forms ui(screen);
    common shared;
    define_forms(ui, os, shared);
    ui.start(startup_form_name);
    ui.click(u"Main", u"Command1", 0);
    ui.choose(u"install", u"Combo1", 0);
    wait_for_started_programs(machine);
    ::sync();
    auto start = std::chrono::steady_clock::now();
    ui.click(u"install", u"btn_go");
    const double install = seconds_since(start);
    if (screen.messages.empty() || screen.messages.back() != u"安装完成")
        throw std::runtime_error("the installation did not complete");
    const auto installed = sandbox::machine_paths(machine).to_linux(shared.install_dir);
    if (!installed || files_and_bytes(*installed) != package)
        throw std::runtime_error("the installed folder does not hold the whole package");

    ui.click(u"install", u"btn_quit");
    ui.click(u"Main", u"Command1", 1);
    ui.choose(u"uninstall", u"Combo1", 0);
    wait_for_started_programs(machine);
    ::sync();
    start = std::chrono::steady_clock::now();
    ui.click(u"uninstall", u"btn_go");
    const double removal = seconds_since(start);
    if (screen.messages.back() != u"         " + from_utf8(edition) + u"已经卸载")
        throw std::runtime_error("the removal did not complete");
    if (fs::exists(*installed)) throw std::runtime_error("the removal left the installed folder");
    return {install, removal};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Each round's ours against the reference run next to it: the load that changes from one
// round to the next falls on both sides of each ratio.
std::vector<double> ratios(const std::vector<double>& ours, const std::vector<double>& reference) {
    std::vector<double> out;
    for (std::size_t i = 0; i < ours.size() && i < reference.size(); ++i) out.push_back(ours[i] / reference[i]);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s WORK_FOLDER EMULATOR ROUNDS FILES BYTES\n", argv[0]);
        return 2;
    }
    const fs::path work = fs::absolute(argv[1]);
    const fs::path emulator = fs::absolute(argv[2]);
    const int rounds = std::stoi(argv[3]);
    const int files = std::stoi(argv[4]);
    const std::size_t bytes = std::stoull(argv[5]);
    try {
        fs::remove_all(work);
        const fs::path dist = work / "dist";
        make_package(dist / edition, files, bytes);
        const auto package = files_and_bytes(dist / edition);
        fs::create_directories(dist / "comdlg32");
        std::ofstream(dist / "comdlg32" / "comdlg32.ocx") << "control";
        std::ofstream(dist / "NumBrel48.ico") << "icon";
        fs::current_path(dist);  // the install list looks in the working folder

        std::vector<double> ours_install, ours_removal, cp, rm;
        const fs::path copy = work / "copy";
        const auto reference = [&] {
            ::sync();
            cp.push_back(run_and_time({"cp", "-r", (dist / edition).string(), copy.string()}));
            if (files_and_bytes(copy) != package) throw std::runtime_error("cp -r did not copy the whole package");
            ::sync();
            rm.push_back(run_and_time({"rm", "-rf", copy.string()}));
            if (fs::exists(copy)) throw std::runtime_error("rm -rf left the copy");
        };
        reference();  // warms the page cache with the package; not counted
        cp.clear();
        rm.clear();
        for (int round = 0; round < rounds; ++round) {
            // Alternate who goes first, so that neither always meets the other's writeback.
            if (round % 2) reference();
            const auto t = install_then_remove(work / "machine", dist, emulator, package);
            ours_install.push_back(t.install);
            ours_removal.push_back(t.removal);
            if (round % 2 == 0) reference();
        }
        std::printf("install %.4f %.4f %.4f\n", median(ours_install), median(cp), median(ratios(ours_install, cp)));
        std::printf("removal %.4f %.4f %.4f\n", median(ours_removal), median(rm), median(ratios(ours_removal, rm)));
        fs::current_path(work.parent_path());
        fs::remove_all(work);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "install_removal_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
