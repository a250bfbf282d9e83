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
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "bench/package_tree.h"
#include "bench/timed_rounds.h"
#include "platform/headless/blocking_front_end.h"
#include "platform/sandbox/services.h"

namespace fs = std::filesystem;
using namespace quendo;
using namespace quendo::bench;

namespace {

struct timings {
    double install, removal;
};

// One install from btn_go to the completion message, then the removal of that edition
// from btn_go to its message, on the utility as a user drives it.
timings install_then_remove(const fs::path& machine, const fs::path& dist, const fs::path& emulator,
                            std::pair<long, std::uintmax_t> package) {
    sandbox::sandbox_services os(machine, dist, emulator);
    blocking_front_end screen;
    forms ui(screen);
    common shared;
    define_forms(ui, os, shared);
    ui.start(startup_form_name);
    ui.click(u"Main", u"Command1", 0);
    ui.choose(u"install", u"Combo1", 0);
    // A person's click comes long after the start-up's registration has ended.
    wait_for_started_programs(machine);
    ::sync();
    auto start = std::chrono::steady_clock::now();
    ui.click(u"install", u"btn_go");
    const double install = seconds_since(start);
    if (screen.messages.empty() || screen.messages.back() != u"安装完成")
        throw std::runtime_error("the installation did not complete");
    const auto installed = sandbox::machine(machine).linux_path_of(shared.install_dir);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s WORK_FOLDER EMULATOR ROUNDS FILES BYTES\n", argv[0]);
        return 2;
    }
    const fs::path work = fs::absolute(argv[1]);
    const fs::path emulator = fs::absolute(argv[2]);
    const auto size = read_rounds_and_package(argv + 3);
    return run_in(work, "install_removal_bench", [&] {
        const auto package = fresh_distribution(work, size);
        const fs::path dist = work / "dist";
        fs::current_path(dist);  // the install list looks in the working folder

        std::vector<double> ours_install, ours_removal, cp, rm;
        const fs::path copy = work / "copy";
        const auto reference = [&] {
            ::sync();
            cp.push_back(run_and_time({"cp", "-r", (dist / edition).string(), copy.string()}));
            if (files_and_bytes(copy) != package)
                throw std::runtime_error("cp -r did not copy the whole package");
            ::sync();
            rm.push_back(run_and_time({"rm", "-rf", copy.string()}));
            if (fs::exists(copy)) throw std::runtime_error("rm -rf left the copy");
        };
        reference();  // warms the page cache with the package; not counted
        cp.clear();
        rm.clear();
        alternate_rounds(
            size.rounds,
            [&] {
                const auto t = install_then_remove(work / "machine", dist, emulator, package);
                ours_install.push_back(t.install);
                ours_removal.push_back(t.removal);
            },
            reference);
        std::printf("install %.4f %.4f %.4f\n", median(ours_install), median(cp),
                    median(ratios(ours_install, cp)));
        std::printf("removal %.4f %.4f %.4f\n", median(ours_removal), median(rm),
                    median(ratios(ours_removal, rm)));
    });
}
