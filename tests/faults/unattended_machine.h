// A fresh sandbox machine with a distribution folder holding QuendoCSS, driven by the
// unattended mode as a deployment drives it: each run one command line.
#pragma once

#include <optional>

#include "tests/sandbox/file_contents.h"
#include "tests/sandbox/temporary_machine.h"
#include "tests/unattended/unattended_host_for_tests.h"

namespace quendo::testing {

struct unattended_machine {
    sandbox::testing::temporary_machine t;
    std::optional<sandbox::sandbox_services> os;
    std::optional<host_for_tests> host;

    // The package: a program, a paper, a report in a subfolder, an empty folder.
    unattended_machine() {
        write_file(t.dist() / "QuendoCSS" / "QuendoCSS.exe", "program");
        write_file(t.dist() / "QuendoCSS" / "FormPaper" / "paper1.dat", "paper");
        write_file(t.dist() / "QuendoCSS" / "Report" / "2026" / "report.txt", "report");
        std::filesystem::create_directories(t.dist() / "QuendoCSS" / "Report" / "empty folder");
        write_file(t.dist() / "comdlg32" / "comdlg32.ocx", "control");
        write_file(t.dist() / "NumBrel48.ico", "icon");
        os.emplace(t.folder(), t.dist(), sandbox::testing::temporary_machine::emulator());
        host.emplace(*os);
    }
    // Runs one command line in the distribution folder; its exit code, its standard
    // output in host->out.
    int run(std::vector<text> arguments) {
        const sandbox::testing::working_folder in_dist(t.dist());
        host->out.lines.clear();
        host->error.lines.clear();
        return run_unattended(arguments, *host);
    }
    std::filesystem::path installed() const {
        return t.drive_c() / "Program Files" / "ZELK_NumBrel" / "Quendo" / "QuendoCSS";
    }
};

}  // namespace quendo::testing
