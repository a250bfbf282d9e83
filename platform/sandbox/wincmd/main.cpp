// quendo-wincmd: the sandbox machine's cmd.exe, regsvr32.exe and reg.exe in one program.
// It acts by the name it is started under, or by its first argument
// (quendo-wincmd cmd '/cxcopy /e /y "Z:\tmp\a" "C:\b\"'), and takes the rest of the
// Windows command line as one text. The machine is QUENDO_MACHINE or the default one.
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/run_time_error.h"
#include "platform/sandbox/commands_log.h"
#include "platform/sandbox/environment_file.h"
#include "platform/sandbox/machine.h"
#include "platform/sandbox/wincmd/commands.h"

namespace {

using namespace quendo;

int act(text_view program, const text& line, const sandbox::machine& m) {
    auto refuse = [](const wincmd::refused& r) {
        std::cerr << to_utf8(r.message) << "\n";
        return r.exit_code;
    };
    if (equal_ignoring_case(program, u"cmd") || equal_ignoring_case(program, u"cmd.exe"))
        return wincmd::run_cmd(m, wincmd::parse_cmd(line, sandbox::read_environment(m.environment_file())),
                               std::cout, std::cerr);
    if (equal_ignoring_case(program, u"regsvr32") || equal_ignoring_case(program, u"regsvr32.exe")) {
        auto request = wincmd::parse_regsvr32(line);
        if (auto* r = std::get_if<wincmd::refused>(&request)) return refuse(*r);
        return wincmd::run_regsvr32(m, std::get<wincmd::regsvr32_request>(request), std::cout, std::cerr);
    }
    if (equal_ignoring_case(program, u"reg") || equal_ignoring_case(program, u"reg.exe")) {
        auto request = wincmd::parse_reg(line);
        if (auto* r = std::get_if<wincmd::refused>(&request)) return refuse(*r);
        return wincmd::run_reg_query(m, std::get<wincmd::reg_query_request>(request), std::cout, std::cerr);
    }
    std::cerr << "usage: quendo-wincmd cmd|regsvr32|reg 'WINDOWS COMMAND LINE'\n";
    return 1;
}

// The command line after the program's name: one argument, or several joined by blanks.
text rest_of_line(int argc, char** argv, int first) {
    std::string line;
    for (int i = first; i < argc; ++i) {
        if (i > first) line += ' ';
        line += argv[i];
    }
    return from_utf8(line);
}

int run(int argc, char** argv) {
    try {
        const auto folder = sandbox::default_machine_folder();
        sandbox::prepare_machine(folder);
        sandbox::link_emulator(folder, std::filesystem::read_symlink("/proc/self/exe"));
        const sandbox::machine m(folder);
        std::string name = std::filesystem::path(argc > 0 ? argv[0] : "").filename().string();
        if (name == sandbox::emulator_name) {
            if (argc < 2) return act(u"", {}, m);
            return act(from_utf8(argv[1]), rest_of_line(argc, argv, 2), m);
        }
        return act(from_utf8(name), rest_of_line(argc, argv, 1), m);
    } catch (const run_time_error& e) {
        std::cerr << "quendo-wincmd: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int exit_code = run(argc, argv);
    // Started by the utility: the line it logged gets this outcome even when the utility
    // is gone by now.
    if (const char* reference = std::getenv(std::string(quendo::sandbox::log_line_variable).c_str()))
        if (const auto line = quendo::sandbox::find_log_line(
                quendo::sandbox::machine(quendo::sandbox::default_machine_folder()).commands_log(),
                reference))
            quendo::sandbox::log_outcome(*line, "exit " + std::to_string(exit_code));
    return exit_code;
}
