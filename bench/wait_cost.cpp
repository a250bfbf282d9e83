// The utility's own CPU time while its Qt front end waits for a started command that
// runs for a given time, the windows painted: prints "wait <cpu s> <wall s> <cpu/wall>".
// The command only sleeps: what it does is its own cost, not the utility's.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <QApplication>

#include "platform/forms.h"
#include "platform/qt/qt_front_end.h"
#include "platform/sandbox/process.h"

namespace {

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wait_cost <seconds> <scratch folder>\n");
        return 2;
    }
    QApplication application(argc, argv);
    quendo::qt::qt_front_end screen;
    const std::filesystem::path scratch = argv[2];
    auto command = quendo::sandbox::start_program("/bin/sleep", quendo::from_utf8(argv[1]),
                                                  scratch / "machine", std::nullopt);
    const double cpu_before = cpu_seconds();
    const auto wall_before = std::chrono::steady_clock::now();
    screen.wait_painting(*command);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
    const double cpu = cpu_seconds() - cpu_before;
    std::printf("wait %.4f %.4f %.5f\n", cpu, wall, cpu / wall);
    return 0;
}
