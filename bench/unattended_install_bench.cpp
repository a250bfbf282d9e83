// The unattended install end to end: `quendo-setup /install QuendoCSS` from its start to
// its exit, start-up step included, side by side with `cp -r` of the same package on the
// same disk. The utility runs from a distribution folder of its own (a copy of UTILITY
// with EMULATOR beside it) on a sandbox machine in WORK_FOLDER. Prints one line: "install",
// the median seconds of ours, of `cp -r`, and the median of the rounds' ratios. Every
// round checks the exit code and that the installed folder holds the whole package, and
// removes it again untimed with `/uninstall`; each timed step starts with the disk
// written and no program of the machine still running.
//
//   unattended_install_bench WORK_FOLDER UTILITY EMULATOR ROUNDS FILES BYTES
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/package_tree.h"
#include "bench/timed_rounds.h"
#include "model/install_record.h"
#include "platform/sandbox/machine.h"

namespace fs = std::filesystem;
using namespace quendo;
using namespace quendo::bench;

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s WORK_FOLDER UTILITY EMULATOR ROUNDS FILES BYTES\n", argv[0]);
        return 2;
    }
    const fs::path work = fs::absolute(argv[1]);
    const auto size = read_rounds_and_package(argv + 4);
    return run_in(work, "unattended_install_bench", [&] {
        const auto package = fresh_distribution(work, size);
        const fs::path dist = work / "dist";
        const fs::path utility = dist / "quendo-setup";
        fs::copy_file(argv[2], utility);
        fs::copy_file(argv[3], dist / sandbox::emulator_name);
        const fs::path machine = work / "machine";
        ::setenv("QUENDO_MACHINE", machine.c_str(), 1);
        const fs::path log = work / "unattended.log";
        // Where the edition goes with the machine's default Program Files folder.
        const text installed_folder = u"C:\\Program Files\\" + text(product_folder) + from_utf8(edition);
        const auto installed_now = [&] { return sandbox::machine(machine).linux_path_of(installed_folder); };
        const fs::path copy = work / "copy";

        std::vector<double> ours, cp;
        const auto install = [&] {
            wait_for_started_programs(machine);
            ::sync();
            int exit_code = 0;
            ours.push_back(
                run_and_time({utility.string(), "/install", edition, "/log", log.string()}, exit_code));
            if (exit_code != 0)
                throw std::runtime_error("/install ended with " + std::to_string(exit_code) + ": see " +
                                         log.string());
            const auto installed = installed_now();
            if (!installed || !fs::exists(*installed) || files_and_bytes(*installed) != package)
                throw std::runtime_error("the installed folder does not hold the whole package");
            wait_for_started_programs(machine);
            run_and_time({utility.string(), "/uninstall", edition, "/log", log.string()});
            if (fs::exists(*installed)) throw std::runtime_error("/uninstall left the installed folder");
        };
        const auto reference = [&] {
            ::sync();
            cp.push_back(run_and_time({"cp", "-r", (dist / edition).string(), copy.string()}));
            if (files_and_bytes(copy) != package)
                throw std::runtime_error("cp -r did not copy the whole package");
            fs::remove_all(copy);
        };
        // The first round makes the machine and warms the page cache; not counted.
        install();
        reference();
        ours.clear();
        cp.clear();
        alternate_rounds(size.rounds, install, reference);
        std::printf("install %.4f %.4f %.4f\n", median(ours), median(cp), median(ratios(ours, cp)));
    });
}
